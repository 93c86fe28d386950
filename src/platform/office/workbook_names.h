#pragma once
// A workbook's sheets and defined names with the value each name refers to, read from the
// file itself: .xlsx and .xlsm from their XML, .xls from the records of the workbook
// stream. The file is only read, no macro runs and no formula is calculated.

#include "platform/office/spreadsheet_app.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace office {

struct workbook_name
{
    std::string name; // as the workbook spells it
    // As "Blad1!$B$2", "'Mijn blad'!$B$2:$C$3"; a broken one holds "#REF!"; empty for a name
    // whose formula is no reference the reader knows.
    std::string reference;
    // The top-left cell it refers to: a number, a text or empty (also for a broken
    // reference, another workbook's cell or a constant); a formula cell by the value the
    // file stores.
    cell_value value;
    // A formula cell saved without a value, or with an error as its value: `value` is then
    // the text "niet geldig".
    bool not_valid = false;
};

struct workbook_names
{
    std::vector<sheet_entry> sheets; // in the workbook's order; hidden ones not visible
    std::vector<workbook_name> names; // in the workbook's order
};

// The message for a workbook that cannot be read.
inline constexpr const char* unreadable_workbook = "Dit rekenblad kan niet worden gelezen.";

// The sheets and names of `workbook`; nothing (and `unreadable_workbook` in `error`) for an
// .xlsb, a damaged or encrypted workbook or any other file.
std::optional<workbook_names> read_workbook_names(const std::filesystem::path& workbook,
                                                  std::string* error = nullptr);

// The name equal to `name` without regard to case; none when the workbook lacks it.
const workbook_name* find_name(const workbook_names& workbook, std::string_view name);

} // namespace office
