#pragma once
// The first worksheet of a workbook read from the file itself: every cell as its text
// or number. .xls files are read from their records, .xlsx files from their XML; formulas
// come as their stored values and no macro ever runs. An .xlsx date comes as the number of days
// the file stores, an .xls date as its text year-month-day.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace office {

struct sheet_cell
{
    bool is_text = false;
    bool empty = true;
    std::string text{}; // UTF-8
    double number = 0;
    std::string formula{}; // an .xlsx cell's formula, without "="; the value is what is stored
    bool is_error = false; // an .xlsx error value ("#DIV/0!" in `text`)
};

struct sheet
{
    std::vector<std::vector<sheet_cell>> rows; // every row as wide as the widest
};

// The first worksheet; nothing (and the reason in `error`) when the file cannot be read.
std::optional<sheet> read_first_sheet(const std::filesystem::path& file, std::string* error);

// The worksheet the workbook names `name` (exactly as it spells it), hidden or not; nothing
// (and the reason in `error`) when the file cannot be read or has no such worksheet.
std::optional<sheet> read_sheet(const std::filesystem::path& file, const std::string& name,
                                std::string* error);

} // namespace office
