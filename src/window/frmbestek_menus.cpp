/*
 * Gives the menus and toolbars a picture of the document window and lets them call it back. The
 * menu_face readers copy settings, current line, undo steps, copied rows and caret format into
 * plain structs on request, and put back the row or selection they had to move.
 * bind_menu_methods() registers the window's commands by name and converts their loosely typed
 * arguments. The refresh methods hand menus_ to the current protocol_, which set_menu_protocol()
 * can replace, and the protocol draws its answer from those readers.
 */
#include "app/datafolder/print_entry.h"
#include "app/settings/rawglobals.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "document/row_plain_text.h"
#include "grid/rtfedit.h"
#include "grid/schermmanager.h"
#include "grid/sheet.h"
#include "menus/context_menu.h"
#include "menus/edit_menu.h"
#include "menus/file_menus.h"
#include "menus/format_menus.h"
#include "menus/insert_menu.h"
#include "menus/kelm.h"
#include "menus/print_menus.h"
#include "menus/toolbars.h"
#include "menus/view_menu.h"
#include "platform/files/folders.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "window/frmbestek_input_p.h"
#include "window/frmbestek_menus_p.h"
#include "window/frmbestek_p.h"
#include "window/journal/undo.h"
#include "window/menu_protocol.h"
#include "window/selection/line_selection.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

// Keeps a missing column apart from an empty one, which field_text() doesn't; the menus can then
// tell a table without the column from a blank value.
std::optional<std::string> text_field(const xbase::table& t, const char* name)
{
    if (!t.has_field(name)) return std::nullopt;
    return t.get(name).as_string();
}

// In the same way, a stored 0 stays distinct from a column that the table lacks.
std::optional<double> number_field(const xbase::table& t, const char* name)
{
    if (!t.has_field(name)) return std::nullopt;
    return t.get(name).as_number();
}

} // namespace

// Returns a copy, so menu code can't change the document's settings through it. A setting added to
// menu_locals must be copied here as well, or the menus keep seeing its default. Without settings
// the defaults are returned.
menu_locals frmbestek::menu_face::menu_state() const
{
    menu_locals m;
    if (!w_.locals_) return m;
    const tarnok::locals& l = *w_.locals_;
    m.fold_mode = l.fold_mode;
    m.isreadonly = l.isreadonly;
    m.s_tari_aut = l.s_tari_aut;
    m.s_admin = l.s_admin;
    m.s_nota = l.s_nota;
    m.s_overeenkomst = l.s_overeenkomst;
    m.s_versie = l.s_versie;
    m.level = l.level;
    m.fold_all = l.fold_all;
    m.fold_romp = l.fold_romp;
    m.fold_calc = l.fold_calc;
    m.fold_vgplan = l.fold_vgplan;
    m.fold_risico = l.fold_risico;
    m.showaanwijzing = l.showaanwijzing;
    m.bestektree = l.bestektree;
    m.kantlijn = l.kantlijn;
    m.isvgplan = l.isvgplan;
    m.iskeuringsplan = l.iskeuringsplan;
    m.isregistratie = l.isregistratie;
    m.isregistratie2 = l.isregistratie2;
    m.admi_isrisico = l.admi_isrisico;
    m.admi_isrisicoraam = l.admi_isrisicoraam;
    m.ukrs_project = l.ukrs_project;
    m.s_totaal = l.s_totaal;
    m.s_subtot = l.s_subtot;
    m.s_totaaladmi = l.s_totaaladmi;
    m.s_subtotadmi = l.s_subtotadmi;
    return m;
}

menu_line menu_line_of(const xbase::table& t)
{
    menu_line line;
    // The widths belong to the table's structure and not to a row, so they are filled in even when
    // the table is empty or past its end.
    if (t.has_field("defi_inh")) line.defi_inh_width = t.field(t.field_index("defi_inh")).width;
    if (t.has_field("indicatief"))
        line.indicatief_width = t.field(t.field_index("indicatief")).width;
    // Past the last row there are no values to read; the optional fields stay unset.
    if (t.eof()) return line;
    line.bestekdeel = text_field(t, "bestekdeel");
    line.indicatief = text_field(t, "indicatief");
    line.aard_regel = text_field(t, "aard_regel");
    line.eenheid = text_field(t, "eenheid");
    line.hoofdcode = text_field(t, "hoofdcode");
    line.wpakket = text_field(t, "wpakket");
    line.versie_rb = text_field(t, "versie_rb");
    line.defi_inh = text_field(t, "defi_inh");
    line.regelnr = number_field(t, "regelnr");
    line.afgerond = number_field(t, "afgerond");
    // Tells only whether the column exists; its value isn't read.
    line.has_level = t.has_field("level");
    return line;
}

menu_line frmbestek::menu_face::current_line() const
{
    // A table that isn't open gives an empty line. Reading the current line doesn't move the
    // table.
    const xbase::table* t = w_.session().find(w_.name_);
    return t ? menu_line_of(*t) : menu_line{};
}

undo_state frmbestek::menu_face::undo_steps() const
{
    undo_state u;
    u.isundo = !w_.app_.global || w_.app_.global->isundo;
    if (!w_.undo_) return u;
    u.undonummer = w_.undo_->undonummer;
    u.undolaatste = w_.undo_->undolaatste;
    // undonummer is the step that undo takes back and undolaatste the last one recorded. With 3
    // and 5 the undo caption is that of step 3 and the redo caption that of step 4; with 5 and 5
    // there is no redo caption, and with 0 no undo caption.
    if (u.undonummer > 0) u.undo_text = w_.undo_->caption(u.undonummer);
    if (u.undonummer != u.undolaatste) u.redo_text = w_.undo_->caption(u.undonummer + 1);
    return u;
}

copy_state frmbestek::menu_face::copy_paste() const
{
    copy_state c;
    c.sellength = w_.grid_->cursor.sellength;
    if (w_.selection_) c.selstart = w_.selection_->selstart;
    if (const QClipboard* clipboard = QGuiApplication::clipboard())
        c.clipboard = clipboard->text().toStdString();
    if (xbase::table* buffer = w_.session().find("_rawcopytemp")) {
        // The first copied row stands for the whole copy. The guard puts the buffer back on its
        // own row afterwards, so looking at it for a menu doesn't disturb a paste. An empty buffer
        // leaves copied unset.
        const xbase::position_guard keep(*buffer);
        buffer->go_top();
        if (!buffer->eof()) c.copied = menu_line_of(*buffer);
    }
    return c;
}

std::string frmbestek::menu_face::current_column_id() const
{
    const sheet* sh = w_.sheet_.get();
    // Column numbers start at 1, so 0 and anything past the end give an empty id, as does a column
    // that is null.
    if (!sh || sh->kolomnr < 1 || sh->kolomnr >= int(sh->kolom.size())) return {};
    const auto& column = sh->kolom[std::size_t(sh->kolomnr)];
    return column ? column->id : std::string();
}

bool frmbestek::menu_face::has_note(const std::string& code) const
{
    xbase::table* t = w_.session().find(w_.name_);
    if (!t || t->eof() || !t->has_tag(document::tag_zp1)) return false;
    const std::string key = t->get("indicatief").as_string();
    if (key.size() < 2) return false;
    // The note's key is the current row's key with the last two characters of the line code
    // replaced: part "23", line code "21010101" and code "05" give "2321010105". The size test
    // above keeps the substr length from wrapping round.
    const std::string note =
        t->get("bestekdeel").as_string() + key.substr(0, key.size() - 2) + code;
    // The search moves the table, while a menu question must leave the user's row current; the
    // guard goes back to it.
    const xbase::position_guard keep(*t);
    return document::seek_row(*t, note);
}

std::vector<part_title> frmbestek::menu_face::part_titles() const
{
    std::vector<part_title> out;
    xbase::table* t = w_.session().find(w_.name_);
    if (!t || !t->has_tag(document::tag_zp2)) return out;
    // Made before the order changes and the walk begins, so that it holds the row to return to.
    const xbase::position_guard keep(*t);
    t->set_order(document::tag_zp2);
    for (t->go_top(); !t->eof(); t->skip()) {
        out.push_back({t->get("bestekdeel").as_string(), document::row_plain_text(*t)});
    }
    return out;
}

caret_format frmbestek::menu_face::format_at_caret() const
{
    caret_format f;
    if (const schermmanager* scm = w_.scm_.get()) {
        // The forced format comes from the screen manager and is filled in even when no rich text
        // editor is open.
        f.forceopmaak = scm->forceopmaak;
        f.forceopmaakfontname = scm->forceopmaakfontname;
    }
    rtfedit* r = w_.rtfedit_.get();
    if (!r) return f;
    rtf::rich_edit& edit = r->control();
    // Read before the selection is moved below, so the font is that of the caret or selection
    // itself and not of the character before it.
    f.fontname = edit.sel_format().font.value_or("");
    // With nothing selected the style is that of the character before the caret.
    const long start = edit.sel_start(), length = edit.sel_length();
    // With the caret at 5 and nothing selected, characters 4 to 5 are selected, read and released
    // again. At position 0 there is no character before, so the caret's own format is used.
    const bool before = length == 0 && start > 0;
    if (before) edit.select(start - 1, 1);
    const auto styles = edit.sel_format();
    // A style without a single value for the selection counts as off.
    f.bold = styles.bold.value_or(false);
    f.italic = styles.italic.value_or(false);
    f.underline = styles.underline.value_or(false);
    f.strikethru = styles.strike.value_or(false);
    f.subscript = r->issubsuperscript(128);
    f.superscript = r->issubsuperscript(256);
    f.list = r->isopsomming();
    // Must stay after the last read: the subscript, superscript and list tests above also look at
    // the temporary selection.
    if (before) edit.select(start, length);
    return f;
}

void frmbestek::bind_menu_methods()
{
    using commandbar::argument;
    using commandbar::number_argument;
    // The handlers capture this, so they are valid only while the window lives. Commands that have
    // no result of their own return true to the menu. Without an argument, copying uses "C" and
    // searching, further down, uses "Z".
    methods_.bind("copy", [this](const std::vector<argument>& a) {
        copy(commandbar::text_argument(a, 0, "C"));
        return argument(true);
    });
    // Unlike its neighbours this hands back the real outcome, so the menu learns when a paste was
    // refused.
    methods_.bind("paste", [this](const std::vector<argument>&) { return argument(paste()); });
    methods_.bind("zoeken", [this](const std::vector<argument>& a) {
        open_search(commandbar::text_argument(a, 0, "Z"));
        return argument(true);
    });
    methods_.bind("printbestek", [this](const std::vector<argument>& a) {
        printbestek(commandbar::text_argument(a, 0), commandbar::text_argument(a, 1));
        return argument(true);
    });
    methods_.bind("verzenden", [this](const std::vector<argument>& a) {
        verzenden(commandbar::text_argument(a, 0), commandbar::text_argument(a, 1),
                  commandbar::text_argument(a, 2));
        return argument(true);
    });
    methods_.bind("spelling", [this](const std::vector<argument>&) {
        spelling();
        return argument(true);
    });
    methods_.bind("myselect", [this](const std::vector<argument>&) {
        grid_->myselect();
        return argument(true);
    });
    methods_.bind("keypress", [this](const std::vector<argument>& a) {
        // Menu keys take the same route as typed ones, including the tests at the start of
        // KeyPress(). The numbers arrive as doubles and are cut to whole codes; number_argument()
        // deals with the argument list.
        KeyPress(int(number_argument(a, 0)), int(number_argument(a, 1)));
        return argument(true);
    });
    methods_.bind("mychangefoldmode", [this](const std::vector<argument>& a) {
        mychangefoldmode(commandbar::text_argument(a, 0));
        return argument(true);
    });
    methods_.bind("mychangeview", [this](const std::vector<argument>& a) {
        mychangeview(commandbar::text_argument(a, 0));
        return argument(true);
    });
    methods_.bind("initbestektree", [this](const std::vector<argument>& a) {
        initbestektree(commandbar::logical_argument(a, 0));
        return argument(true);
    });
    scm_methods_.bind("invoeropmaak", [this](const std::vector<argument>& a) {
        if (!scm_) return argument(false);
        // A style number or a font name: either way the method takes it as text.
        std::string extra;
        // A number goes through int first, so 3 becomes "3"; to_string on the double itself would
        // give "3.000000". With no second argument the text stays empty.
        if (a.size() > 1)
            extra = std::holds_alternative<double>(a[1])
                        ? std::to_string(int(number_argument(a, 1)))
                        : commandbar::text_argument(a, 1);
        scm_->invoeropmaak(int(number_argument(a, 0)), extra);
        return argument(true);
    });
}

const menu_window& frmbestek::menu_view() const
{
    return *menus_;
}

void frmbestek::menubeeld()
{
    // Without settings there is no document state to show, so the refresh is skipped; the edit
    // menu below follows the same rule.
    if (locals_) protocol_->menu_beeld(*menus_);
}

void frmbestek::menubewerk()
{
    if (locals_) protocol_->menu_bewerken(*menus_);
}

void frmbestek::menu_popup()
{
    // The popup also needs the document's table to be open, because it is about the row under the
    // caret.
    if (locals_ && session().used(name_)) protocol_->menu_popup(*menus_);
}

void frmbestek::set_menu_protocol(menu_protocol* protocol)
{
    // Null brings back the standard protocol, so protocol_ can be used without a test elsewhere. A
    // protocol passed in isn't copied and must live as long as the window uses it.
    protocol_ = protocol ? protocol : &kelm_protocol();
}

void frmbestek::grid_face::knoppen_kopierenplakken()
{
    if (w_.locals_) w_.protocol_->knoppen_kopierenplakken(*w_.menus_);
}

void frmbestek::edit_face::menu_bewerken_undo()
{
    if (w_.locals_) w_.protocol_->menu_bewerken_undo(*w_.menus_);
}

void frmbestek::grid_face::toolbar_opmaak(int mode, bool enabled)
{
    // Mode 1 updates only the font name and ignores enabled; without a screen manager that name is
    // empty. Any other mode refreshes the format toolbar as a whole.
    if (mode == 1)
        w_.protocol_->toolbar_opmaak_font(w_.scm_ ? w_.scm_->forceopmaakfontname : std::string());
    else
        w_.protocol_->toolbar_opmaak(enabled, *w_.menus_);
}

void frmbestek::grid_face::toolbar_calculatie()
{
    w_.protocol_->toolbar_calculatie(*w_.menus_);
}

void frmbestek::grid_face::knopaanpassen(const std::string& name)
{
    w_.protocol_->knopaanpassen(name, *w_.menus_);
}

} // namespace tarnok
