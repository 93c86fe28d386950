#pragma once
// A cost centre dragged from the explorer's tree of cost centres onto the current row of a
// document window in the administration's cost-split view, as the user does it: the
// window switched into the administration, "Beeld" > "Kostenverdeling" chosen and the
// window's own drop writing the split row. The explorer is a stand-in that shows the one
// node.

#include "document/locals.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "tests/window/explorer_entry_double.h"
#include "window/frmbestek.h"

#include <string>

namespace window_test {

// Cost centre `node` ("<number> <name>", as the tree shows it) dropped at the caret's line,
// which must be a row the cost-split view shows (a main item): the record of the split row
// it wrote, -1 when it wrote none. A window in another module goes back to it afterwards;
// one in the administration stays in the cost-split view. Where the switch opens the
// administration's properties, the caller's fixture answers them. The table's position is
// kept.
inline long drop_cost_centre(tarnok::frmbestek& w, const std::string& node)
{
    tarnok::locals& l = w.window_locals();
    xbase::table& t = w.session().get(w.name());
    const long before = t.reccount();
    const long caret = t.recno();
    const std::string mode = l.fold_mode;
    if (mode != "ADMI") w.mychangefoldmode("ADMI");
    w.mychangeview("budgetten administratie");
    if (l.fold_mode != "ADMI" || l.fold_romp != 6) return -1;
    // The user on the row again, where the view's new filter sought another of its key.
    t.go(caret);
    if (t.has_filter() && !t.filter()()) return -1;
    // The explorer with the cost centres chosen ("KOSTPLAATS") and the one node handed over.
    explorer_double centre;
    centre.alias = "KOSTPLAATS";
    centre.text = node;
    centre.caption_ = "Kostenplaatsen";
    w.DragDrop(centre);
    if (mode != "ADMI") w.mychangefoldmode(mode);
    // The view's own rows may follow it; the split row is the first new one.
    const xbase::position_guard keep(t);
    for (long n = before + 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (text::right(text::rtrim(t.get("indicatief").as_string()), 2) == "FF") return n;
    }
    return -1;
}

} // namespace window_test
