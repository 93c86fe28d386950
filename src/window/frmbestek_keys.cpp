// The document window's key routing around the key rules, and the faces its line editor
// and journal see.
#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "document/bestek.h"
#include "document/typed_cells.h"
#include "grid/editors/cboversie.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "window/editor/editor.h"
#include "window/frmbestek.h"
#include "window/frmbestek_input_p.h"
#include "window/frmbestek_p.h"
#include "window/journal/undo.h"
#include "window/keys/key_routing.h"
#include "window/selection/line_selection.h"

#include <QLineEdit>

namespace tarnok {

namespace kr = keyrouting;

namespace {

// The moves that drop a text selection unless Shift alone is held.
bool drops_text_selection(int code)
{
    // Escape (27) isn't in this list because run_key() tests it separately: it drops the selection
    // whatever the shift state.
    return code == 4 || code == 19 || code == 5 || code == 24 || code == 1 || code == 6;
}

void inform(const std::string& text)
{
    xakkoord(text, "", 64);
}

} // namespace

// --- the editor's and journal's face -------------------------------------------------

editor_switches frmbestek::edit_face::switches() const
{
    // Built anew on each call, so a changed setting counts from the next call on. Without global
    // settings the fields copied below keep the struct's defaults.
    editor_switches s;
    if (const rawglobals* g = w_.app_.global.get()) {
        s.v_isbestek = g->v_isbestek;
        s.isbudget = g->isbudget;
        s.issap = g->issap;
        s.istarieftekstnietaanpassen = g->istarieftekstnietaanpassen;
        s.is00gelijkaan01 = g->is00gelijkaan01;
        s.regelsoort = g->regelsoort;
    }
    // The version decides the code: 2005 and later give "07", 2004 gives "11", and so does a
    // window without settings.
    s.last_paragraaf_10 = w_.locals_ && w_.locals_->s_versie >= 2005 ? "07" : "11";
    return s;
}

long frmbestek::edit_face::screen_line_record()
{
    const schermmanager* scm = w_.scm_.get();
    // Screen lines count from 1: with five entries in regels the valid numbers are 1 to 4. Outside
    // that range, or without a screen manager, the table's current record is the answer.
    if (!scm || scm->regelnummer() < 1 || scm->regelnummer() >= int(scm->regels.size()))
        return w_.doc().recno();
    return scm->regels[std::size_t(scm->regelnummer())].recno;
}

bool frmbestek::edit_face::editing_text_column() const
{
    const sheet* g = w_.sheet_.get();
    return g && g->invoerkolomnr == g->tekstkolom;
}

bool frmbestek::edit_face::editing_new_entry() const
{
    const sheet* g = w_.sheet_.get();
    // Both ends are checked before indexing, since 0 means that no column takes input.
    return g && g->invoerkolomnr > 0 && g->invoerkolomnr < int(g->kolom.size()) &&
           g->kolom[std::size_t(g->invoerkolomnr)]->nieuw;
}

text_selection frmbestek::edit_face::selection() const
{
    const tekstcursor& c = w_.grid_->cursor;
    return {c.seltop, c.selbottom, c.selleft, c.selright};
}

std::optional<std::string> frmbestek::edit_face::frmtekstplakken(const std::string& text,
                                                                 bool formatted)
{
    // The "Plakken" dialog comes with the content operations; its preselected choice is
    // the plain text.
    return formatted ? rtf::rtf2tekst(text) : text;
}

void frmbestek::edit_face::scm_afdrukken(int offset)
{
    // The offset counts from the caret's screen line: 0 reprints that line, 1 the one below it.
    if (w_.scm_) w_.scm_->afdrukken(w_.scm_->regelnummer() + offset);
}

void frmbestek::edit_face::undo_step(const std::string& caption)
{
    // Without a journal the three undo calls here do nothing, so the editor can report its steps
    // without asking whether undo exists.
    if (w_.undo_) w_.undo_->nieuw(caption);
}

void frmbestek::edit_face::undo_action(const std::string& action, const std::string& part,
                                       const std::string& key)
{
    if (w_.undo_) w_.undo_->nieuweactie(action, part, key);
}

void frmbestek::edit_face::undo_drop()
{
    if (w_.undo_) w_.undo_->nieuwwissen();
}

// The callbacks capture this, so the view must not outlive the window. They look at scm_ and
// editobject_ when they run and not when the view is built, because a cell editor can appear or go
// in between.
selection_view frmbestek::selection_face()
{
    selection_view v;
    v.drop_text_selection = [this] { input_->selecteren(1); };
    v.erase_caret = [this] { grid_->wiscursor(); };
    v.place_caret = [this] { grid_->zetcursor(); };
    v.erase_grid = [this] {
        if (scm_) scm_->wissen();
    };
    v.redraw_lines = [this] {
        if (scm_) scm_->afdrukken();
    };
    v.redraw_row = [this] { grid_->afdrukken_regel(); };
    v.refresh_edit_menu = [this] { grid_->menubewerk(); };
    v.version_chooser_open = [this] { return editobject_ && editobject_->is_open(); };
    return v;
}

void frmbestek::undo_close()
{
    if (undo_) undo_->nieuwafsluiten();
}

// --- KeyPress ------------------------------------------------------------------------

void frmbestek::KeyPress(int code, int shift)
{
    // Everything below dereferences these objects or reads the document's table, so keys that
    // arrive before all of them exist are dropped.
    if (!locals_ || !sheet_ || !edit_ || !session().used(name_)) return;
    // Alt keys leave before the screen copy is removed and the focus is taken, so they change
    // nothing in this window.
    if (kr::is_alt_key(code, shift)) return;
    if (grid_->schermkopie && scm_) scm_->bitmapweg();
    if (pane_has_input()) return;
    bestekfocus();
    xbase::table& t = doc();
    // The letter W becomes a choice that editor_step() turns into a step to the next cell. It has
    // effect only when the key gets there; in ordinary typing with no cell editor open it is just
    // a letter.
    std::string choice = code > 0 && (code == 'W' || code == 'w') ? "W" : "";
    const std::string part = text::alltrim(field_text(t, "bestekdeel"));
    // May replace the code, depending on the input column, an open cell editor and the part. The
    // tests that follow must use the new code and not the key as pressed.
    code = kr::leaving_code(code, sheet_->invoerkolomnr == sheet_->tekstkolom,
                            editobject_ != nullptr, part);
    // An open cell editor gets the key first. Tab (-9) and its backward counterpart (15) go there
    // even without one, because they move between cells.
    if ((editobject_ || code == -9 || code == 15) && !editor_step(code, shift, choice)) return;
    if (kr::row_selection_step(code, shift, !selection_->selstart.empty()))
        selection_->myselect(t, *locals_, selection_face(), true);
    if (editobject_) return;
    run_key(code, shift);
}

// Handles a key for the open cell editor or for a step between cells. Each path returns false, so
// the key is used up here and KeyPress() stops; code is a reference and is set to 0 once a step
// has been taken.
bool frmbestek::editor_step(int& code, int&, std::string& choice)
{
    xbase::table& t = doc();
    const std::string part = text::alltrim(field_text(t, "bestekdeel"));
    const std::string key = field_text(t, "indicatief");
    // Parts in which Tab moves from cell to cell even when no cell editor is open. Part "60"
    // belongs to them only when the character taken from the line code isn't blank.
    const bool moves_by_cells = part == "23" || part == "27" || part == "29" || part == "80" ||
                                (part == "60" && !text::alltrim(text::substr(key, 3, 1)).empty());
    if (choice == "W" || ((code == -9 || code == 15) && moves_by_cells && !editobject_)) {
        // 15 keeps its meaning as a step back; everything else that gets here, a typed W included,
        // is treated as Tab.
        if (code != 15) code = -9;
    } else if (editobject_) {
        // The version chooser carries no choice letter, so the choice stays.
        t.flush();
        // Escape works in two stages. With an opening value "A" changed to "B", the first Escape
        // puts "A" back and leaves the list open; the second finds the text unchanged and removes
        // the editor.
        if (code == 27) {
            const QString opening = QString::fromStdString(editobject_->currvalue);
            if (editobject_->currentText() != opening)
                editobject_->setCurrentText(opening);
            else
                remove_editobject();
            return false;
        }
        // A list box always accepts its value.
    }
    // Steps are counted from kolomnr, so it must first be set to the column that takes input. 0
    // means there is none, and then kolomnr stays as it is.
    if (sheet_->invoerkolomnr != 0) sheet_->kolomnr = sheet_->invoerkolomnr;
    const long key_record = t.recno();
    if (choice == "A") {
        remove_editobject();
    } else if (code == 5 || code == 24 || (code == -9 && on_a_day_figure())) {
        // The cell editor is dealt with before the caret leaves the cell. Code 5 goes up the
        // column, 24 and Tab on a day figure go down it.
        testforeditobject();
        input_->volgendekolom(code == 5 ? -2 : 2);
    } else if (code == 15 || (code == 19 && editobject_ && editobject_->lineEdit() &&
                              editobject_->lineEdit()->cursorPosition() == 0)) {
        // Code 19 gets here only from the very start of the text in the list box, where there is
        // nothing left to move over.
        input_->volgendekolom(-1);
    } else if (code == -9 || code == 13) {
        input_->volgendekolom(1);
    } else {
        if (key_record >= 1 && key_record <= t.reccount()) t.go(key_record);
        remove_editobject();
    }
    code = 0;
    return false;
}

// A day's figures of the administration's progress view go down the column on Tab.
bool frmbestek::on_a_day_figure() const
{
    if (locals_->fold_mode != "ADMI" || locals_->fold_all != 3 || locals_->fold_romp != 3)
        return false;
    const int n = sheet_->kolomnr;
    // A column number out of range, or a column that is null, is no day figure; Tab then takes its
    // ordinary step to the next cell.
    if (n < 1 || n >= int(sheet_->kolom.size()) || !sheet_->kolom[std::size_t(n)]) return false;
    const std::string& id = sheet_->kolom[std::size_t(n)]->id;
    return id == "postverwerkt" || id == "postverwachting" || id == "postpercdagverwerkt";
}

void frmbestek::run_key(int code, int shift)
{
    tarnok::locals& l = *locals_;
    tekstcursor& caret = grid_->cursor;
    // Done before the key is dispatched, so the move itself starts without a selection. Only a
    // shift value of exactly 1 keeps the selection on these moves; Shift combined with another key
    // drops it too.
    if (caret.sellength != 0 && ((drops_text_selection(code) && shift != 1) || code == 27))
        input_->selecteren(1);
    xbase::table& t = doc();
    // Puts the table on the record of the caret's screen line, because the fields read below must
    // describe the row the user sees. A record of 0 or beyond the table's count is skipped, and
    // the table stays where it was.
    if (scm_ && scm_->regelnummer() >= 1 && scm_->regelnummer() < int(scm_->regels.size())) {
        const long rec = scm_->regels[std::size_t(scm_->regelnummer())].recno;
        if (rec > 0 && rec <= t.reccount()) t.go(rec);
    }
    // A snapshot taken before the action runs. The cases below test k, so they still see the row
    // as it was when the key came in, even after a repaint.
    kr::key_context k;
    k.code = code;
    k.shift = shift;
    k.bestekdeel = text::alltrim(field_text(t, "bestekdeel"));
    k.indicatief = field_text(t, "indicatief");
    k.aard_regel = field_text(t, "aard_regel");
    k.regelnr = field_number(t, "regelnr");
    k.defisel = field_number(t, "defisel");
    k.fold_mode = l.fold_mode;
    k.row_selection = !selection_->selstart.empty();
    k.new_entry_open = edit_host_->editing_new_entry();
    k.caret_at_column_1 = caret.xpos <= 1;
    k.administration = l.s_admin;
    k.read_only = l.isreadonly;
    // Turned round on purpose: s_tari_aut is true while the tariffs may still change.
    k.tariffs_fixed = !l.s_tari_aut;
    const kr::action a = kr::dispatch(k);
    switch (a) {
    case kr::action::none:
        break;
    case kr::action::format_toggle:
        // The window is redrawn and marked as changed only when toggle_format() returns true.
        if (k.tariffs_fixed) {
            inform("Dit bestek is gefixeerd.");
        } else if (kr::toggle_format(t, shift)) {
            scm_verversen();
            set_ischanged(true);
        }
        break;
    case kr::action::toggle_rule: {
        document::store_rule_switch(t);
        // Only the caret's line is reprinted, unlike the format toggle above, which refreshes the
        // whole screen.
        if (scm_) scm_->afdrukken(scm_->regelnummer());
        set_ischanged(true);
        break;
    }
    case kr::action::choose_deficode:
        bestek_->selecteerdeficode();
        break;
    case kr::action::extend_selection:
        input_->selecteren(3, code);
        break;
    case kr::action::add_item_or_dblclick:
        undo_close();
        // In part "23" the key adds an item; in other parts it acts as a double click on the
        // caret's row.
        if (k.bestekdeel == "23")
            bestek_->addbestekspost();
        else
            DblClick(caret.top);
        break;
    case kr::action::add_item:
        undo_close();
        bestek_->addbestekspost();
        break;
    case kr::action::type_tab:
        // A Tab that is to be typed goes to the editor as character 9, not under the code it
        // arrived with.
        edit_->invoer(9);
        break;
    case kr::action::type:
        edit_->invoer(code);
        break;
    case kr::action::move_caret:
        // Only the routing's own constant for Ctrl+End is translated, to the 23 that the caret's
        // move takes; other codes pass unchanged.
        input_->verplaatscursor(code == kr::ctrl_end ? 23 : code, shift);
        break;
    case kr::action::toggle_insert:
        edit_->invoegen = !edit_->invoegen;
        zetstatusovr();
        break;
    case kr::action::next_view:
        undo_close();
        next_view();
        break;
    case kr::action::take_price:
        grid_->getcalc().prijsovernemen(0, true, false, false);
        break;
    case kr::action::add_free_package:
        grid_->getcalc().addvrijwerkpakket();
        break;
    case kr::action::delete_command:
        delete_command();
        break;
    case kr::action::add_command:
        add_command();
        break;
    case kr::action::add_tariff:
    case kr::action::add_work_package:
        undo_close();
        // With the calculation folded away the new row would not be in view, so it is unfolded,
        // the scope is set again and the window is repainted before the row is added.
        if (l.fold_calc == 0) {
            l.fold_calc = 1;
            scope(0);
            mypaint();
        }
        if (a == kr::action::add_tariff) {
            // On a row with regelnr 0 the caret first goes up one row: with a row height of 20 and
            // a top of 100 it moves to 80. The x of 0 keeps its column. Only the tariff needs this
            // step; a work package is added from where the caret stands.
            if (k.regelnr == 0) input_->verplaatsen(caret.top - sheet_->ypixeltorow, 0);
            grid_->getcalc().addnieuwtarief();
        } else {
            grid_->getcalc().addnieuwwerkpakket();
        }
        break;
    case kr::action::page_break: {
        undo_close();
        bool skipped = false;
        const std::string message = kr::page_break(t, l, skipped);
        // A message means the page break was turned down, so the window is neither refreshed nor
        // marked as changed.
        if (!message.empty()) {
            inform(message);
            break;
        }
        // page_break() reports through skipped that it moved on a row; the caret goes down by one
        // row height to stay with it.
        if (skipped) caret.top += sheet_->ypixeltorow;
        scm_verversen();
        set_ischanged(true);
        break;
    }
    }
    // Unless the action ends the key, the caret's column becomes the input column. The next key
    // relies on this when KeyPress() compares invoerkolomnr with the text column.
    if (!kr::ends_key(a)) sheet_->invoerkolomnr = sheet_->kolomnr;
}

void frmbestek::next_view()
{
    const bool iskeet = app_.global && app_.global->iskeet;
    const std::string view = kr::next_view(*locals_, iskeet);
    // An empty name means that there is no other view to go to, and the window stays as it is.
    if (!view.empty()) mychangeview(view);
}

void frmbestek::add_command()
{
    undo_close();
    if (sheet_) sheet_->startedit("");
    // True stops the command before any row is added. The row's fields are read after this point,
    // so they include what closing the cell may have stored.
    if (testforeditobject()) return;
    xbase::table& t = doc();
    // Only the part, the line code and the administration flag are filled in. add_command_target()
    // sees defaults for the rest, so a rule that needs another field must have it set here first.
    kr::key_context k;
    k.bestekdeel = text::alltrim(field_text(t, "bestekdeel"));
    k.indicatief = field_text(t, "indicatief");
    k.administration = locals_->s_admin;
    switch (kr::add_command_target(k, *locals_)) {
    case kr::add_target::registration_more_less:
        bestek_->addregistratiemeerminder();
        break;
    case kr::add_target::registration_transfer:
        bestek_->addregistratieoverdracht();
        break;
    case kr::add_target::registration_drawing:
        bestek_->addregistratietekening();
        break;
    case kr::add_target::daily_report:
        grid_->getadmi().nieuwdagrapport();
        break;
    case kr::add_target::variation:
        grid_->getadmi().addbestekswijziging();
        break;
    case kr::add_target::nothing:
        break;
    case kr::add_target::inspection_row:
        bestek_->addkpregel();
        break;
    case kr::add_target::plan_row:
        bestek_->addvgplanregel();
        break;
    case kr::add_target::item:
        bestek_->addbestekspost();
        break;
    case kr::add_target::dblclick:
        DblClick(grid_->cursor.top);
        break;
    }
}

} // namespace tarnok
