#pragma once
// The column widths a user sets by dragging a column's border in the header. On an item
// row (part 23) the width goes into the module's list of the document's settings, saved
// with the document; on other rows it sets the current layout's base column, which lasts
// as long as the sheet.

#include <string>

namespace tarnok {

class sheet;
struct locals;

// The width a border drag released at x gives the column whose screen left edge is
// `left`: at least 25 pixels, and x + 0.3 - left.
double dragged_width(int x, int left);

// The module's list of column widths in `l`; nullptr for a module that keeps none.
const std::string* width_list(const locals& l, const std::string& module);
std::string* width_list(locals& l, const std::string& module);

// The list with the column's own entry replaced by its width in whole pixels.
std::string with_width(const std::string& list, const std::string& id, double width);

// The border right of shown column `column` (1 = the first) released at x, on the
// document's current row: its width stored as above and the row's layout taken again (the
// window redraws). False, nothing stored, for a column the sheet does not show.
bool store_dragged_width(sheet& g, int column, int x);

} // namespace tarnok
