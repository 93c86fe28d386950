/*
 * Runs the item-number column of the grid: it decides whether the cell may be typed in, prepares
 * the edit, stores the result and paints the number. The same column serves item rows and
 * tariff-list rows, so most methods first build a row from the window and branch on tariff_row().
 * A new entry goes through startedit with its own word; after that either escape drops it, or
 * opslaan passes the buffer to store_item or store_tariff. Those two compare the typed afdruk with
 * bewaar and give the outcome that opslaan keeps in result.
 */
#include "app/procedures/questions.h"
#include "document/admi.h"
#include "document/locals.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/item_columns.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using columns::row;

namespace {

bool first_text_line(const row& r)
{
    return r.part == "23" && r.position == "00" && r.regelnr == 1;
}

// The fixed tail numbers and, from 2015, the discount and the tail headings: never typed.
bool locked_number(const locals& l, const row& r)
{
    const std::string n = text::rtrim(r.item);
    // These are whole-number matches after trimming: "91" is locked here, but "910010" is left to
    // special_tail().
    if (l.jaarversie >= 2015 && (n == "918870" || n == "9" || n == "91" || n == "95" || n == "96"))
        return true;
    return r.special_tail();
}

} // namespace

kolompostnr::kolompostnr()
{
    editlengte = 6;
    editkarakters = "0123456789";
    uitlijnen = 1;
}

std::optional<bool> kolompostnr::wijzigbaar()
{
    if (!parent) return false;
    // A new entry passes before any row is read, so the read-only and administration rules below
    // do not apply to it.
    if (nieuw) return true;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const bool admin_definitive = columns::administration_module(l) && l.s_admin;
    // This must precede the tariff-row rule, otherwise a read-only document would still let tariff
    // numbers be typed.
    if (l.isreadonly || (!l.s_tari_aut && l.fold_mode == "CALC"))
        return admin_definitive && first_text_line(r) && columns::admin_remark(w, r);
    if (admin_definitive &&
        ((first_text_line(r) && (r.main_item() || r.variation())) ||
         (r.calculation_line() && !r.work_package() && columns::framework_risk_view(l))))
        return columns::admin_remark(w, r);
    // Tested ahead of s_admin, so tariff rows stay editable while the administration is active. An
    // empty ind means there is no number to replace.
    if (r.tariff_row()) return r.regelnr == 1 && !text::alltrim(r.ind).empty();
    if (l.s_admin) return false;
    if (locked_number(l, r)) return false;
    return first_text_line(r);
}

void kolompostnr::startedit(std::string_view word)
{
    kolom::startedit(word);
    if (!parent) return;
    document_window& w = parent->window();
    if (word == "nieuwbestekspost") {
        columns::start_new_entry(*this, w);
        w.deficodesgeselecteerd() = "XX";
        return;
    }
    // Reset on each edit, because a tariff row edited earlier leaves a wider length and an empty
    // character list on this same object.
    editlengte = 6;
    editkarakters = "0123456789";
    const row r(w);
    if (!r.tariff_row()) return;
    const xbase::table& t = w.document_table();
    const record_view rv(t);
    // A tariff number is spread over indicatief and wpakket, so the two widths together are the
    // room for typing; store_tariff splits the typed text again after eight characters.
    editlengte = rv.field_width("indicatief") + rv.field_width("wpakket");
    editkarakters.clear();
    zetmessage(w.getlocals().level
                   ? "Voer het elementnummer in; Toets <F3> voor het elementen-overzicht"
                   : "Voer het tariefnummer in; Toets <F3> voor het tarieven-overzicht");
    // Keeps the row's calcset as text for store_tariff, which turns it back into a number: 12 is
    // padded to six places and then trimmed to "12".
    extrainfo4 = text::str(rv.number("calcset"), 6, 0);
    extrainfo4 = text::alltrim(extrainfo4);
    extrainfo5 = "00";
    afdruk = text::rtrim(afdruk);
}

void kolompostnr::escape()
{
    // Dropping the entry applies to a new item only; for an existing number nothing is undone
    // here.
    if (!parent || !nieuw) return;
    document_window& w = parent->window();
    nieuw = gewijzigd = false;
    afdruk.clear();
    parent->kolomnr = parent->tekstkolom;
    w.mypaint();
    w.zetcursor();
    w.getadmi().bestekswijziging = false;
}

void kolompostnr::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    // Questions take the activation away: nothing may repaint or store meanwhile.
    struct flags
    {
        document_window& w;
        explicit flags(document_window& win) : w(win) { w.ignoreonpaint = w.noactivate = true; }
        // The destructor lowers both flags on every way out of the store. It sets them to false
        // rather than to their earlier values, so a caller cannot rely on having raised them
        // itself.
        ~flags() { w.ignoreonpaint = w.noactivate = false; }
    } during(w);
    result = row(w).tariff_row() ? store_tariff() : store_item();
}

void kolompostnr::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const record_view rv(w.document_table());
    if (r.tariff_row()) {
        if (text::alltrim(r.ind).empty()) return;
        kolom::afdrukken(y);
        columns::draw(*this, y, text::rtrim(r.ind) + text::rtrim(rv.text("wpakket")));
        return;
    }
    if (columns::part_title_row(w.document_table())) return columns::draw_part_title(*this, y);
    if (r.regelnr != 1 || r.position != "00") return;
    if (!parent->scherm_eerste) return;
    kolom::afdrukken(y);
    const std::string code = rv.text("hoofdcode");
    // The fold icon needs a full six-character main code other than "000000" whose last two
    // characters are not "99": "123456" gets one, "123499" does not.
    if (w.global.defisel && rv.field_width("defi_inh") == 2 && l.fold_mode == "BSTK" &&
        l.fold_all == 1 && r.six_characters() && text::len(text::alltrim(code)) == 6 &&
        !code.starts_with("000000") && text::substr(code, 5, 2) != "99") {
        const double sel = rv.number("defisel");
        parent->afdrukkenico(sel == 0 ? "plus.bmp" : "min.bmp", y + 3, *this, 1, -15);
    }
    const std::string number = text::rtrim(r.item);
    if (columns::administration_module(l) && l.s_admin) {
        // Read once, so that the switch before drawing and the one after it are made as a pair.
        const bool remark = columns::admin_remark(w, r);
        if (remark) parent->printex(25, true);
        columns::draw(*this, y, number);
        if (remark) parent->printex(25, false);
        if (r.variation()) {
            // The mark is drawn through this same column, so the number and its x position are
            // saved and put back; otherwise the cell could be left holding "*".
            const std::string shown = afdruk;
            const int at = afdrukx;
            parent->afdrukkenitem("*", y, *this, 3);
            afdruk = shown;
            afdrukx = at;
        }
    } else {
        columns::draw(*this, y, number);
    }
    if (l.rawacadingelezen && !text::alltrim(rv.text("postext")).empty()) {
        const std::string shown = afdruk;
        const int at = afdrukx;
        parent->printex(23, true);
        parent->printex(26, static_cast<long long>(parent->kleurlocked));
        parent->printex(22, w.fontsize - 2);
        parent->afdrukkenitem("A", y + 2, *this, 5);
        parent->printex(22, w.fontsize + 2);
        parent->printex(23, false);
        afdruk = shown;
        afdrukx = at;
    }
}

void register_item_columns()
{
    // The string is the key under which a column is created, and each call of the factory returns
    // a new object. A column class added here needs an entry of its own.
    register_kolom_class("kolompostnr", [] { return std::make_unique<kolompostnr>(); });
    register_kolom_class("kolomposthoofdcode",
                         [] { return std::make_unique<kolomposthoofdcode>(); });
    register_kolom_class("kolompostwerkpakket",
                         [] { return std::make_unique<kolompostwerkpakket>(); });
}

} // namespace tarnok
