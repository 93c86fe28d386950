#pragma once
// The spreadsheet import of the element window: the first sheet of a workbook in the
// layout of the element sheet (its first row names the columns) read into `tari`. Each row
// goes to the set, level and number it names, updating the element there or adding it.
// Values are taken as data: a row whose value does not fit its field, or whose calculation
// set does not exist, is skipped and counted. Composites are not recalculated.

#include <string>

namespace office {
struct sheet;
}
namespace xbase {
class session;
}

namespace tarnok {

struct import_result
{
    long taken = 0, skipped = 0;
    std::string refusal; // a sheet that cannot address an element: nothing changed
};

import_result import_element_sheet(xbase::session& s, const office::sheet& sheet);

} // namespace tarnok
