#pragma once
// Small Jet 4 (Access 2000) files for tests: user tables of text, memo, long, double and
// date columns, no indexes, and the catalogue MSysObjects that a reader needs to find them.
// Only what a reading library takes; Access itself may want more.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace jet4 {

enum class kind { text, memo, long_integer, real, date_time };

struct column
{
    std::string name;
    kind type = kind::text;
    int length = 255; // characters, for text
};

// Values as text (UTF-8; numbers as the C locale writes them, dates as yyyy-mm-dd); none
// is a null.
using value = std::optional<std::string>;

struct table
{
    std::string name;
    std::vector<column> columns;
    std::vector<std::vector<value>> rows;
};

// The file's bytes. Throws std::invalid_argument for a table the maker cannot lay out
// (a row wider than a page, too many columns, a number that is no number).
std::string make(const std::vector<table>& tables);
void write(const std::filesystem::path& file, const std::vector<table>& tables);

} // namespace jet4
