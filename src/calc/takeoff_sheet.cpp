// The take-off sheet's entry and what it stores on its line.

#include "calc/calc.h"
#include "calc/rows_p.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

namespace tarnok {

using namespace calc_rows;

// An open cell editor that refuses to close stops the sheet from opening. The guard covers the
// whole time the sheet is up.
void calc::meetstaat()
{
    if (!window_->close_cell_editor()) return;
    xbase::position_guard keep(s_, {alias_});
    s_.select(alias_);
    window_->takeoff_sheet();
}

void calc::bewaarmeetstaat(const takeoff_store& store)
{
    xbase::table& t = document();
    xbase::position_guard keep(s_, {alias_});
    s_.select(alias_);
    // Each of the three fields is optional in the table; one that is absent is skipped and the
    // others are still stored.
    for (const auto& [field, v] : {std::pair<const char*, xbase::value>{"meetstaat", store.sheet},
                                   {"meetkolom", double(store.choice)},
                                   {"meetform", store.formula}})
        if (t.has_field(field)) t.set(field, v);
    // The first row of position "00" hands its old and new quantity to `sethoeveelheid` instead of
    // having the field set here.
    if (position(t) == "00" && regelnr(t) == 1) {
        sethoeveelheid(t, numeric(t, "hoeveelhd"), store.quantity, store.shown);
        return;
    }
    t.set("hoeveelhd", store.quantity);
    // A quantity code already on the line is kept.
    if (trimmed_text(t, "code_hvh").empty()) t.set("code_hvh", "L");
    t.set("excelname", "");
    window_->repaint();
}

} // namespace tarnok
