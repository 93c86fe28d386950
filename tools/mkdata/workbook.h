#pragma once
// The text form of one sample workbook (data/workbooks/<name>.txt): where it goes, its
// defined names and the texts of its one sheet. data/README describes the format.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mkdata {

struct workbook_source
{
    std::string source_name;                                // the text file's name, for messages
    std::filesystem::path file;                             // relative to the data folder, ".xlsx"
    std::vector<std::pair<std::string, std::string>> names; // name, cell ("B3")
    std::vector<std::vector<std::string>> rows; // the texts of rows 1, 2, …; "" is no cell
};

// Throws parse_error on the first fault, naming the file and line.
workbook_source parse_workbook(std::string_view text, const std::string& name);
workbook_source parse_workbook_file(const std::filesystem::path& path);

// Writes the workbook under `out_dir` through the program's own .xlsx writer. Throws
// parse_error when it cannot be written.
void write_workbook(const workbook_source& source, const std::filesystem::path& out_dir);

} // namespace mkdata
