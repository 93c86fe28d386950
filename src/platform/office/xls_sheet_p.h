#pragma once
// Internal: a worksheet of a BIFF5 (Excel 5.0/95) or BIFF8 (Excel 97-2003) workbook (.xls)
// read from its records. The cells are gathered as the records place them and laid out once
// the sheet's extent is known, within the bounds of the .xlsx reader; a date or time cell
// comes as the text the callers have always had ("2024-03-01", "2024-03-01 12:30:00",
// "12:30:00").

#include "platform/office/workbook_reader.h"

#include <filesystem>
#include <string>

namespace office::detail {

enum class xls_outcome {
    read,
    unreadable, // no BIFF5 or BIFF8 workbook, damaged, encrypted, or past the bounds
    no_such_sheet,
    no_sheets,
};

// The worksheet named `name` (exactly as the workbook spells it), the first one when
// `name` is empty.
xls_outcome read_xls_sheet(const std::filesystem::path& file, const std::string& name, sheet& out);

} // namespace office::detail
