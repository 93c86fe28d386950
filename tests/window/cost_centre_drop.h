#pragma once
// A cost centre dragged from the explorer's tree of cost centres onto the current row of a
// document window in the administration's cost-split view, as the user does it: the
// window's own drop writes the split row. The explorer is a stand-in that shows the one
// node; the module and view the window was in are put back afterwards.

#include "document/locals.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "tests/window/explorer_entry_double.h"
#include "window/frmbestek.h"

#include <string>

namespace window_test {

// Cost centre `node` ("<number> <name>", as the tree shows it) dropped at the caret's line
// in the cost-split view ("Beeld" > "Kostenverdeling"): the record of the split row it
// wrote, -1 when it wrote none. The table's position is kept.
inline long drop_cost_centre(tarnok::frmbestek& w, const std::string& node)
{
    tarnok::locals& l = w.window_locals();
    xbase::table& t = w.session().get(w.name());
    const long before = t.reccount();
    const std::string mode = l.fold_mode;
    const int all = l.fold_all, romp = l.fold_romp;
    l.fold_mode = "ADMI";
    l.fold_all = 3;
    l.fold_romp = 6;
    // The explorer with the cost centres chosen ("KOSTPLAATS") and the one node handed over.
    explorer_double centre;
    centre.alias = "KOSTPLAATS";
    centre.text = node;
    centre.caption_ = "Kostenplaatsen";
    w.DragDrop(centre);
    l.fold_mode = mode;
    l.fold_all = all;
    l.fold_romp = romp;
    w.scope();
    // The view's own rows may follow it; the split row is the first new one.
    const xbase::position_guard keep(t);
    for (long n = before + 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (text::right(text::rtrim(t.get("indicatief").as_string()), 2) == "FF") return n;
    }
    return -1;
}

} // namespace window_test
