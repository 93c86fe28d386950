#pragma once
// A value typed into a column's cell of one row of the active document window, as the
// grid stores what a user typed there.

#include "grid/kolom.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/xbase/session.h"
#include "window/frmbestek.h"

#include <gtest/gtest.h>

#include <string>

namespace window_test {

// The sheet lays out the columns of the current line's part, so the row is made the
// window's current screen line first, as a click on it does.
inline void type_in_cell(tarnok::frmbestek& w, xbase::session& s, long rec,
                         const std::string& column, const std::string& typed)
{
    tarnok::schermmanager& scm = *w.grid_scm();
    scm.startpagina();
    s.get(w.name()).go(rec);
    scm.startpagina();
    scm.set_regelnummer(1);
    ASSERT_EQ(scm.regels[1].recno, rec);
    w.grid().cursor.top = scm.regels[1].y;
    w.grid().cursor.zetcursor();
    tarnok::sheet& g = *w.grid_sheet();
    tarnok::kolom* k = g.getkolom(column);
    ASSERT_NE(k, nullptr) << column;
    ASSERT_GE(k->kolomnr, 1) << column << " is not shown";
    // The caret arriving in the cell draws it for its row, as opening it does: what was
    // there before is the row's own value.
    g.kolomnr = k->kolomnr;
    // A cell that draws nothing for the row (an empty one, one the column leaves alone on
    // this screen) starts empty, not with what the column showed on another row: that
    // would make a repeated value look unchanged and store nothing.
    k->afdruk.clear();
    g.afdrukken(w.grid().cursor.top, k->kolomnr, true);
    // Only what a user may type there is typed.
    ASSERT_TRUE(g.wijzigbaar(*k)) << column << " may not be edited on row " << rec;
    k->bewaar = k->afdruk;
    k->afdruk = typed;
    k->opslaan();
}

// The quantity of a sub-item or content row, which the bestek locks, typed in the
// estimate; the window goes back to the module it was in.
inline void type_quantity_in_estimate(tarnok::frmbestek& w, xbase::session& s, long rec,
                                      const std::string& typed)
{
    const std::string module = w.window_locals().fold_mode;
    w.mychangefoldmode("CALC");
    ASSERT_EQ(w.window_locals().fold_mode, "CALC");
    type_in_cell(w, s, rec, "posthoeveelheid", typed);
    w.mychangefoldmode(module);
}

} // namespace window_test
