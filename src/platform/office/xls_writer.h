#pragma once
// One worksheet of text and number cells as an Excel 97-2003 workbook (.xls: BIFF8 in
// a compound document), which common spreadsheet programs open. Texts are UTF-8 and
// are written as Unicode; a file is replaced only by a complete new one.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace office {

class xls_writer
{
public:
    explicit xls_writer(std::string sheet_name = "Blad1");

    // Rows and columns count from 0; at most 65536 rows and 256 columns. A cell set
    // twice keeps its last value; an empty text leaves it blank.
    void text(int row, int column, std::string_view utf8);
    void number(int row, int column, double value);

    // False when the file cannot be written or the sheet is too large; an existing file
    // is then left as it was.
    bool save(const std::filesystem::path& file) const;

private:
    struct cell
    {
        int row, column;
        bool is_text;
        std::string text;
        double number;
    };
    std::string sheet_;
    std::vector<cell> cells_;
};

} // namespace office
