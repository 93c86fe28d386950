// The document window under its undo journal: the paste of type "U" that puts rows back,
// and what undo and redo drive of the window (cell, selections, view, clipboard, caret).

#include "app/datafolder/temp_tables.h"
#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "grid/schermmanager.h"
#include "grid/scrollbar.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/ui/clipboard/clipboard.h"
#include "window/editor/editor.h"
#include "window/frmbestek.h"
#include "window/frmbestek_input_p.h"
#include "window/frmbestek_p.h"
#include "window/journal/restore_rows.h"
#include "window/journal/undo.h"
#include "window/selection/line_selection.h"

namespace tarnok {

// The first matching reason wins, so a document that is both fixed and read-only is reported as
// fixed. An empty text means that no reason was found, which is also the answer while no settings
// are loaded; paste() therefore tests locals_ itself first.
std::string frmbestek::paste_refusal() const
{
    if (!locals_) return {};
    if (!locals_->s_tari_aut) return "Dit bestek is gefixeerd.";
    if (locals_->isreadonly) return "Dit bestek is beveiligd. U kunt dit bestek niet wijzigen.";
    if (locals_->s_admin) return "Administratie is actief. U kunt dit bestek niet wijzigen.";
    return {};
}

// Only type "U" is handled here, and for it source, new_key and spreadsheet play no part; other
// types go to paste_lines() unchanged. For "U" the result is true only after the rows have been
// replaced.
bool frmbestek::paste(const std::string& type, const std::string& source,
                      const std::string& new_key, bool spreadsheet)
{
    if (type != "U") return paste_lines(type, source, new_key, spreadsheet);
    // The rows come out of the session's _rawtemp table, so that table must be open as well as the
    // document.
    if (!locals_ || !session().used(name_) || !session().used("_rawtemp")) return false;
    if (const std::string refusal = paste_refusal(); !refusal.empty()) {
        xakkoord(refusal, "Plakken", 64);
        return false;
    }
    xbase::table& t = doc();
    journal::replace_rows(t, session().get("_rawtemp"));
    // Read after the replacement, so the part is that of the row the table stands on now. It
    // decides how much is recalculated: "80" refreshes the tender prices and then recalculates
    // everything, "23" only recalculates, and other parts do neither.
    const std::string part = text::alltrim(field_text(t, "bestekdeel"));
    calc_interface& engine = grid_->getcalc();
    if (part == "80") engine.inschrijfprijzenrefresh("", "", true, "", false);
    if (part == "23" || part == "80") engine.recalcall();
    // The ends of the row selection may refer to rows that have just been replaced, so they are
    // emptied directly instead of through myselect().
    selection_->selstart.clear();
    selection_->selend.clear();
    return true;
}

// --- the journal's window ------------------------------------------------------------

journal_window::cell_edit frmbestek::edit_face::editing_cell() const
{
    const tarnok::sheet* s = w_.sheet_.get();
    // Column 0 means that no cell takes input, and a number past the last column is treated the
    // same way. A valid number whose column is null still counts as editing, not as a new entry.
    if (!s || s->invoerkolomnr <= 0 || std::size_t(s->invoerkolomnr) >= s->kolom.size())
        return cell_edit::none;
    const tarnok::kolom* k = s->kolom[std::size_t(s->invoerkolomnr)];
    return k && k->nieuw ? cell_edit::entering_new : cell_edit::editing;
}

void frmbestek::edit_face::cell_escape()
{
    // 27 is Escape. It goes in as a typed key, so the sheet cancels the cell by the same route as
    // for the user.
    w_.input_->sheet_invoer(27);
}

void frmbestek::edit_face::cell_store()
{
    if (w_.sheet_) w_.sheet_->startedit("xx");
}

void frmbestek::content_face::clear_selection()
{
    // An empty selstart means that no rows are selected, and then there is nothing to undo or
    // redraw.
    if (!w_.selection_->selstart.empty())
        w_.selection_->myselect(w_.doc(), *w_.locals_, w_.selection_face(), true);
}

void frmbestek::edit_face::clear_selections()
{
    // Selected rows go first, then an open cell editor, and last the caret and the text selection
    // in the line. The result of testforeditobject() isn't used, so the remaining steps run
    // whatever it returns.
    if (!w_.selection_->selstart.empty())
        w_.selection_->myselect(w_.doc(), *w_.locals_, w_.selection_face(), true);
    w_.testforeditobject();
    w_.grid_->wiscursor();
    w_.input_->selecteren(1);
}

void frmbestek::edit_face::switch_module(const std::string& module)
{
    w_.mychangefoldmode(module);
}

void frmbestek::edit_face::view_changed()
{
    w_.scope(0);
    w_.mychangeview("XX", false);
}

std::string frmbestek::edit_face::paste_refusal() const
{
    return w_.paste_refusal();
}

std::string frmbestek::edit_face::work_table_path() const
{
    return _rawtemp;
}

bool frmbestek::edit_face::paste_u()
{
    // Keeps iscopyvastpostnr true for the length of this paste only. Without global settings a
    // null pointer goes along and no setting is touched.
    return w_.paste_own_rows("U", w_.app_.global ? &w_.app_.global->iscopyvastpostnr : nullptr,
                             true);
}

// Runs paste(type) with the clipboard, one optional setting and the editor's plakkeuze temporarily
// changed. The put_back guard undoes this on return and also when paste() throws, so new temporary
// state belongs in that guard and not after the paste.
bool frmbestek::paste_own_rows(const std::string& type, bool* setting, bool value)
{
    // What the user copied stays on the clipboard: its text, its rich text, the program's
    // own rows (which this paste leaves alone) and the line's own copy.
    const std::string plain = ui::clipboard::plain_text();
    // Both texts must be read before set_text() below overwrites the clipboard.
    const std::string rich = ui::clipboard::rich_text();
    const std::string cliptext = app_.cliptext;
    const bool was = setting && *setting;
    ui::clipboard::set_text("9999999999999");
    if (setting) *setting = value;
    if (edit_) edit_->plakkeuze = false;
    // Holds references to the strings above. They are declared earlier and so destroyed later,
    // which keeps them valid while the destructor runs.
    struct put_back
    {
        frmbestek& w;
        const std::string &plain, &rich, &cliptext;
        bool* setting;
        bool was;
        ~put_back()
        {
            if (w.edit_) w.edit_->plakkeuze = true;
            if (setting) *setting = was;
            ui::clipboard::empty();
            if (!plain.empty()) ui::clipboard::set_text(plain);
            // An empty clipboard stays empty and plain text alone goes back as text. When there
            // was rich text, both forms are added, with the flag false for the rich one and true
            // for the plain one.
            if (!rich.empty()) {
                ui::clipboard::add(rich, false);
                ui::clipboard::add(plain, true);
            }
            w.app_.cliptext = cliptext;
        }
    } restore{*this, plain, rich, cliptext, setting, was};
    return paste(type);
}

void frmbestek::edit_face::recalc(double old_amount, double new_amount)
{
    w_.grid_->getcalc().recalc(old_amount, new_amount);
}

void frmbestek::edit_face::recalcall()
{
    w_.grid_->getcalc().recalcall();
}

void frmbestek::edit_face::replay_done(int cursortop)
{
    // Runs before the early return, so the edit menu follows the replay even when there is no
    // sheet or screen manager to redraw.
    w_.grid_->menubewerk();
    if (!w_.sheet_ || !w_.scm_) return;
    // A negative cursortop leaves the caret on its present row. The row and the scroll bar are set
    // before the repaint, and the cell is opened after it.
    if (cursortop >= 0) w_.grid_->cursor.top = cursortop;
    if (w_.vbar_) w_.vbar_->zetpositie();
    w_.mypaint();
    tarnok::sheet& s = *w_.sheet_;
    s.kolomnr = s.tekstkolom;
    w_.grid_->cursor.xpos = 1;
    const auto column = std::size_t(s.tekstkolom);
    if (column > 0 && column < s.kolom.size() && s.kolom[column]) {
        // The flag is raised for this one startedit call and lowered right after it, so later cell
        // edits don't run under it.
        s.geenselect = true;
        s.startedit(s.kolom[column]->id);
        s.geenselect = false;
    }
    // Set once more because startedit may have moved the caret; the replay ends with the caret
    // drawn at the first position of the text column.
    w_.grid_->cursor.xpos = 1;
    w_.grid_->zetcursor();
}

void frmbestek::edit_face::zetmessage(const std::string& text)
{
    // The qualified name is needed: unqualified, the call would find this member itself and
    // recurse without end.
    tarnok::zetmessage(text);
}

} // namespace tarnok
