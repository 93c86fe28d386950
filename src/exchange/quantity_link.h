#pragma once
// `cusexcel`'s quantity link: a document's quantities read from the defined names of one
// workbook, straight from the file (no spreadsheet program needed). The workbook's path lives in the document's part "02" rows with `indicatief`
// "excel", 65 characters a row; a linked row keeps the name in `excelname`. The workbook is
// only read, never saved.

#include <filesystem>
#include <string>

namespace xbase {
class table;
}

namespace tarnok {

class calc_interface;

// `getsheetname`: the stored path, the rows' first 65 characters joined and trimmed; empty
// without rows. The table's record stays.
std::string linked_workbook(xbase::table& document);
// `bewaarpadnaarspreadsheet`: the path stored anew in rows of 65 characters; an empty path
// keeps the stored one.
void store_linked_workbook(xbase::table& document, const std::string& path);

struct quantity_link_result
{
    // The workbook is missing: "<path>\nDeze excel-sheet bestaat niet.", nothing changed.
    std::string missing;
    // The workbook cannot be read ("Dit rekenblad kan niet worden gelezen."), nothing changed.
    std::string failure;
    // The log lines, each ended by a carriage return.
    std::string log;
};

// `updategelinktehoeveelheden`: every link row of the document (`all`, in the table's order
// and filter) or the current row: a name the workbook lacks or whose reference is broken
// loses its link, a cell without a number is logged, a number goes through
// `calc.sethoeveelheid` (a change logged with two decimals and a decimal comma); then
// `calc.recalcall`. The current record stays.
quantity_link_result update_linked_quantities(xbase::table& document, calc_interface& calc,
                                              const std::filesystem::path& workbook, bool all);

} // namespace tarnok
