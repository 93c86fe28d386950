#pragma once
// A value typed into a column's cell of one row of the active document window, as the
// grid stores what a user typed there, or as a user clicks the cell and types the keys.

#include "grid/kolom.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/xbase/session.h"
#include "window/frmbestek.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cctype>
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

// The screen left edge of column i.
inline int column_left(const tarnok::frmbestek& w, int i)
{
    const tarnok::sheet& g = *w.grid_sheet();
    return g.kantlijn + static_cast<int>(g.kolom[std::size_t(i)]->x) - g.margelinks;
}

// The pixel row inside the screen line of the row; -1 when it is not on the screen.
inline int line_y(tarnok::frmbestek& w, long rec)
{
    const tarnok::schermmanager& scm = *w.grid_scm();
    for (int i = 1; i <= scm.regelaantal(); ++i)
        if (scm.regels[std::size_t(i)].recno == rec) return scm.regels[std::size_t(i)].y + 2;
    ADD_FAILURE() << "row " << rec << " is not on the screen";
    return -1;
}

// A left click at (x, y) of the view control: press and release.
inline void click_view(tarnok::frmbestek& w, int x, int y, Qt::KeyboardModifiers mods = {})
{
    const QPointF at(x, y);
    QMouseEvent down(QEvent::MouseButtonPress, at, w.view_widget()->mapToGlobal(at),
                     Qt::LeftButton, Qt::LeftButton, mods);
    QApplication::sendEvent(w.view_widget(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w.view_widget()->mapToGlobal(at),
                   Qt::LeftButton, Qt::NoButton, mods);
    QApplication::sendEvent(w.view_widget(), &up);
}

// A key sent to the view control. Keys whose text is a control character are sent
// without it: the control reports that character (Backspace's, a Ctrl letter's) a second
// time, which is its own behaviour and not the routing's.
inline void press_key(tarnok::frmbestek& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                      const QString& text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w.view_widget(), &e);
}

// Keys of a text, as the keyboard sends them.
inline void type_keys(tarnok::frmbestek& w, const std::string& s)
{
    for (char c : s) {
        const char u = char(std::toupper(static_cast<unsigned char>(c)));
        int key = Qt::Key_Space;
        if (u >= '0' && u <= '9') key = Qt::Key_0 + (u - '0');
        if (u >= 'A' && u <= 'Z') key = Qt::Key_A + (u - 'A');
        if (u == ',') key = Qt::Key_Comma;
        if (u == '.') key = Qt::Key_Period;
        if (u == '-') key = Qt::Key_Minus;
        press_key(w, key, Qt::NoModifier, QString(QChar(c)));
    }
}

// A click in the middle of the column's cell on the row's screen line, as a user opens
// the cell; answers the column, nullptr (a failure) when the sheet has none.
inline tarnok::kolom* click_cell(tarnok::frmbestek& w, long rec, const std::string& column)
{
    tarnok::kolom* k = w.grid_sheet()->getkolom(column);
    if (!k) {
        ADD_FAILURE() << "no " << column << " column";
        return nullptr;
    }
    click_view(w, column_left(w, k->kolomnr) + int(k->width) / 2, line_y(w, rec));
    return k;
}

// The cell clicked open, `typed` typed into it key by key and the cell left with `leave`.
inline void click_and_type(tarnok::frmbestek& w, long rec, const std::string& column,
                           const std::string& typed, int leave = Qt::Key_Return)
{
    if (!click_cell(w, rec, column)) return;
    type_keys(w, typed);
    press_key(w, leave);
}

} // namespace window_test
