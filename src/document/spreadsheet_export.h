#pragma once
// `exp_excel`: the items (part "23") of the window's document as an .xls worksheet in
// the layout the user picks (frmexportxls): 1 the bid schedule, 2 the item texts, 30
// and 31 the build-ups (31 with the element-number column), 41 to 44 the materials of
// quantity codes "L", "T" and "I" together or one of them. The document table and
// `locals` are read, never changed. A cancelled choice writes nothing and leaves an
// existing file alone.

#include "document/backup.h"

#include <string>
#include <vector>

namespace tarnok {

// A cell of the sheet: a text, or a number.
struct export_cell
{
    std::string text;
    double number = 0;
    bool is_number = false;
};

// The sheet of a layout: its column names and its rows.
struct export_sheet
{
    std::vector<std::string> columns{};
    std::vector<std::vector<export_cell>> rows{};
};

// The rows of `layout` from the document table of the window (selected, filter cleared).
export_sheet spreadsheet_rows(backup_host& host, int layout);

// Asks the layout and writes `target`; false when cancelled or not written.
bool exp_excel(backup_host& host, const std::string& target);

} // namespace tarnok
