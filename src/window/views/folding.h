#pragma once
// Folding and unfolding a layered calculation line: its `status` says whether its
// sub-lines show (1) or are folded away (2), and each sub-line's `verborgen` hides it
// from the row filter, so no new filter is needed afterwards.

#include "platform/xbase/table.h"

namespace tarnok::views {

// Toggles the current line of `t` (the window's document table, in its order): unfolding
// shows the direct sub-lines only, each folded; folding hides every level below. The
// table's filter and current row are put back. Does nothing on a table without the
// columns `level`, `status` and `verborgen`, or at the end of the table.
void fold_line(xbase::table& t);

} // namespace tarnok::views
