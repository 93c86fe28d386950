#pragma once
// One worksheet of text, number and formula cells as an .xlsx workbook (Office Open XML),
// which common spreadsheet programs open and calculate. Texts are written inline; a file is
// replaced only by a complete new one.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace office {

class xlsx_writer
{
public:
    // Rows and columns count from 0; a cell set twice keeps its last value.
    void text(int row, int column, std::string_view utf8);
    void number(int row, int column, double value);
    // A formula without its leading "=".
    void formula(int row, int column, std::string_view formula);
    // A defined name of the workbook over `reference` ("Blad1!$B$3"); a name given twice
    // keeps its last reference.
    void name(std::string_view name, std::string_view reference);

    // Every member stamped with this day (midnight, whatever the time zone) rather than the
    // time of saving, so that the same cells give the same bytes.
    void member_date(int year, int month, int day)
    {
        member_dosdate_ = static_cast<unsigned>(((year - 1980) << 9) | (month << 5) | day);
    }

    bool save(const std::filesystem::path& file) const;

    // "A1" for row 0, column 0; "AD300" for row 299, column 29.
    static std::string cell_name(int row, int column);

private:
    struct cell
    {
        char kind; // 't' text, 'n' number, 'f' formula
        std::string text;
        double number = 0;
    };
    std::map<std::pair<int, int>, cell> cells_;
    std::map<std::string, std::string> names_;
    std::optional<unsigned> member_dosdate_;
};

} // namespace office
