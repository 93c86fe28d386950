// Search, replace and go to of the document window: from the caret's row and selection,
// in the window's order and view.

#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "window/editor/editor.h"
#include "window/frmbestek.h"
#include "window/frmbestek_p.h"
#include "window/frmzoek.h"
#include "window/journal/undo.h"
#include "window/search/search_rows.h"

#include <QPointer>

namespace tarnok {

namespace {

// At most one search dialog exists in the program.
QPointer<frmzoek> search_dialog;

} // namespace

// A dialog that is already open is closed before testforeditobject() is asked, so a refusal there
// leaves no dialog at all. An empty action becomes "Z", and the last replacement text is offered
// again from the program globals when they exist.
void frmbestek::open_search(const std::string& action)
{
    if (search_dialog) search_dialog->close();
    if (testforeditobject()) return;
    const std::string replacement = app_.global ? app_.global->zoek_vervang : std::string();
    auto* d = new frmzoek(*this, action.empty() ? "Z" : action, replacement, window());
    // The dialog deletes itself on closing. `search_dialog` is a QPointer and then turns null by
    // itself, so the test at the top of this method never meets a dangling pointer.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowFlag(Qt::Tool);
    search_dialog = d;
    d->show();
    d->raise();
    d->activateWindow();
}

// Looks first in the rest of the current row, then row by row. A hit in another row clears
// `from_beginning`, so the caller's next call goes on from there instead of starting over. The
// result is false for an empty text as well as after the message that the search is finished.
bool frmbestek::zoeken(const std::string& text_in, bool& from_beginning)
{
    const std::string wanted = text::alltrim(text_in);
    if (wanted.empty() || !locals_ || !scm_ || !session().used(name_)) return false;
    xbase::table& t = doc();
    if (app_.global) app_.global->zoek_zoek = wanted;
    const int line = scm_->regelnummer();
    const long start = line >= 1 && std::size_t(line) < scm_->regels.size()
                           ? scm_->regels[std::size_t(line)].recno
                           : t.recno();
    if (start > 0 && start <= t.reccount()) t.go(start);
    tekstcursor& c = grid_->cursor;
    auto select = [&](long row, long at) {
        c.selstart = at;
        c.sellength = long(text::len(wanted));
        c.selrecno = row;
    };
    bool next_row = false;
    // Only a selection in this same row marks an earlier hit. When the row holds no further one,
    // `next_row` makes the search skip it, otherwise find_row would start in the row just
    // finished. Without such a selection the current row itself is still searched.
    if (!from_beginning && c.selrecno > 0 && c.selrecno == t.recno()) {
        if (const long at = search::occurrence(search::plain_text(t), wanted, c.selstart);
            at >= 0) {
            select(t.recno(), at);
            scm_->afdrukkenselectie();
            return true;
        }
        next_row = true;
    }
    if (from_beginning)
        search::go_start(t);
    else if (next_row)
        t.skip();
    const long found = search::find_row(t, wanted);
    if (!found) {
        t.go(start);
        scm_->verversen();
        xakkoord("Het doorzoeken is voltooid.", "Zoeken", 64);
        return false;
    }
    from_beginning = false;
    // The row shown can differ from the row found, depending on the window's view. The text is
    // therefore looked up again in the shown row below, and if it isn't there the method still
    // returns true, with nothing selected.
    const long shown = search::shown_row(t, found, *locals_);
    t.go(shown);
    // The old selection is dropped before the redraw, so that it isn't drawn on the new page. The
    // second go() restores the row whatever record the redraw ended on.
    c.sellength = 0;
    c.selrecno = 0;
    scm_verversen();
    t.go(shown);
    if (const long at = search::occurrence(search::plain_text(t), wanted); at >= 0) {
        rtfedit_->zetrtf(shown);
        select(shown, at);
        scm_->afdrukkenselectie();
    }
    return true;
}

// Replaces the current selection, if there is one, and then moves on to the next hit. A first call
// without a selection, or one with an empty replacement, therefore only searches.
bool frmbestek::vervangen(const std::string& replacement_in, const std::string& text,
                          bool& from_beginning)
{
    if (!locals_ || !session().used(name_)) return false;
    const std::string replacement = text::alltrim(replacement_in);
    tekstcursor& c = grid_->cursor;
    if (!replacement.empty() && c.selrecno > 0 && c.sellength > 0 && edit_) {
        xbase::table& t = doc();
        t.go(c.selrecno);
        undo_interface& journal = grid_->getundo();
        // The undo step is opened and described from the row before the paste changes that row.
        journal.nieuw("Tekst vervangen");
        journal.nieuweactie("DIVERSE", text::alltrim(t.get("bestekdeel").as_string()),
                            text::left(t.get("indicatief").as_string(), 6));
        journal.nieuwafsluiten();
        if (app_.global) app_.global->zoek_vervang = replacement;
        sheet_->kolomnr = sheet_->invoerkolomnr = sheet_->tekstkolom;
        edit_->plakkeuze = false;
        edit_->selectieplakken(replacement, true);
        edit_->plakkeuze = true;
    }
    return zoeken(text, from_beginning);
}

void frmbestek::ganaar_key(const std::string& prefix, const std::string& number)
{
    if (!locals_ || !scm_ || !session().used(name_)) return;
    // A number whose value is 0, such as "0" or an empty text, is no target, and the caret stays
    // where it is.
    if (text::val(number) == 0) return;
    const std::string key = prefix + number;
    xbase::table& t = doc();
    t.set_order("zp1");
    xbase::seek_options near;
    near.near = true;
    // A near seek stops at the next higher key when the exact one is missing, and only a key
    // beyond the last row ends at eof. The row after the one reached is then shown, or the last
    // row when there is none after it.
    t.seek(xbase::value(key), near);
    if (t.eof()) return;
    t.skip();
    if (t.eof()) t.go_bottom();
    grid_->cursor.top = grid_->bestektop + 5 * ypixeltorow;
    scm_verversen();
    Activate();
}

} // namespace tarnok
