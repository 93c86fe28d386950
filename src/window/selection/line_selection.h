#pragma once
// The selection of whole document lines that copy, cut, delete and drag work on: a group
// of rows marked in their logical field `selected`, always within one part, chosen by
// the kind of row it starts from (paragraph, item with its sub-items, heading with the
// items beneath it, provision with its clauses, calculation line, element, work package,
// inspection-plan entry, tariff). `selstart` and `selend` keep the bounds of the last
// group as keys, which the content operations and the mouse routing read.

#include "document/locals.h"
#include "platform/xbase/table.h"

#include <functional>
#include <string>

namespace tarnok {

// What selecting asks of the window and its grid; each member may be empty.
struct selection_view
{
    std::function<bool()> version_chooser_open; // selecting does nothing while it is open
    std::function<void()> drop_text_selection;  // a text selection inside a line
    std::function<void()> erase_caret;
    std::function<void()> place_caret;
    std::function<void()> erase_grid;
    std::function<void()> redraw_lines;
    std::function<void()> redraw_row; // the current row's screen line only
    std::function<void(bool)> busy;   // the busy pointer on or off
    std::function<void()> refresh_edit_menu;
};

// Who selects: the user (the grid is redrawn), the copy operation, or the cut or delete
// operation (which asks for confirmation first).
enum class selecting_for { user = 0, copy = 1, cut = 2 };

class line_selection
{
public:
    // `myselect`: with `tlclear` clears the selection; otherwise toggles the selection of
    // the group at the current row of `t` (the window's document table). `tlvraag` false
    // leaves out the question about underlying provisions. The table's current row and
    // filter are put back; hidden rows of a group are marked with it.
    void myselect(xbase::table& t, const locals& l, const selection_view& view,
                  bool tlclear = false, bool tlvraag = true,
                  selecting_for purpose = selecting_for::user);

    std::string selstart, selend;
};

} // namespace tarnok
