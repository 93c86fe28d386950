#pragma once
// The text form of one sample Jet 4 database (data/databases/<name>.txt): where it goes,
// its tables, their columns and rows, written by the program's own Jet 4 writer.
// data/README describes the format.

#include "platform/access/jet4_writer.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mkdata {

struct database_source
{
    std::string source_name;         // the text file's name, for messages
    std::filesystem::path file;      // relative to the data folder
    std::vector<jet4::table> tables; // in source order
};

// Throws parse_error on the first fault, naming the file and line: an unknown kind, a row
// of another number of values than its table has columns, a value its column cannot hold.
database_source parse_database(std::string_view text, const std::string& name);
database_source parse_database_file(const std::filesystem::path& path);

// Writes the database under `out_dir`. Throws parse_error when it cannot be written.
void write_database(const database_source& source, const std::filesystem::path& out_dir);

} // namespace mkdata
