#pragma once
// A workbook of one sheet "Staat" (.xlsx, written by the test itself) for the quantity link:
// the cells of its first row, and defined names each on one of those cells, in the order
// given.

#include "platform/office/spreadsheet_app.h"
#include "tests/platform/office/named_workbook.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

inline bool write_names_workbook(const std::filesystem::path& file,
                                 const std::vector<office::cell_value>& cells,
                                 const std::vector<std::pair<std::string, int>>& names)
{
    office_test::workbook_parts w;
    std::string row = "<row r=\"1\">";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string at = office::column_letters(int(i) + 1) + "1";
        if (const double* n = std::get_if<double>(&cells[i])) {
            row += "<c r=\"" + at + "\"><v>" + std::to_string(*n) + "</v></c>";
        } else if (const std::string* t = std::get_if<std::string>(&cells[i])) {
            row += "<c r=\"" + at + "\" t=\"s\"><v>" + std::to_string(w.shared.size()) +
                   "</v></c>";
            w.shared.push_back(*t);
        }
    }
    w.sheets = {{"Staat", row + "</row>"}};
    for (const auto& [name, column] : names)
        w.names.push_back({name, "Staat!$" + office::column_letters(column) + "$1"});
    return office_test::write_workbook(file, w);
}
