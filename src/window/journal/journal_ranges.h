#pragma once
// Which rows of the document table an action of the undo journal images, by its kind:
// the item rule, the range rule, the whole-part kinds and the selection. Rows with an
// empty key never count; the table's filter is lifted while the rows are read.

#include "platform/xbase/table.h"

#include <string>
#include <string_view>

namespace tarnok::journal {

// The free-text parts 05, 10, 11, 21, 32 and 38; the fixed tail items of part 23.
bool is_free_text_part(std::string_view part);
bool is_tail_post(std::string_view item);

// How many rows directly before the current one also carry a calculation-line key.
int preceding_calculation_lines(xbase::table& doc);

// Whether an action of the kind carries a before-image (the others carry a key text).
bool has_before_image(std::string_view kind);

// The before-image of the kind's rows for the part and key. `current_part` is the part
// of the document's current row when the action is recorded (it chooses the rule).
// Leaves the table where it was.
std::string before_image(xbase::table& doc, std::string_view kind, std::string_view part,
                         std::string_view key, std::string_view current_part);

} // namespace tarnok::journal
