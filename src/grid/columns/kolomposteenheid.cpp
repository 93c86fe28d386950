/*
 * Decides when the unit cell of a row may be edited, stores a typed unit and draws it in the
 * colour that fits the row. The methods read the window's current record and go through the kinds
 * of row in turn, so the order of the tests matters: an early match settles the matter. Storing
 * may also split a free item, set a tariff again or level forms, and then redraws. Drawing can
 * take the unit from the head record or the sheet instead of the row.
 */
#include "app/procedures/questions.h"
#include "document/bestek.h"
#include "document/head_record.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/kolomposttekst.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using columns::row;

namespace {

using columns::grey;
using columns::notice_row;

// Judged by the width of the field defi_inh, not by its content, so the answer holds for the table
// as a whole.
bool calculation_only(const xbase::table& t)
{
    return record_view(t).field_width("defi_inh") == 3;
}

// The current screen line drawn again, empty cells included.
void redraw_forced(document_window& w, sheet& sh)
{
    // Columns read this flag while they draw: kolompostinlichting wipes a cell with a zero
    // quantity when it is set. Cleared straight after, so that ordinary redraws stay unforced.
    sh.forceerafdrukken = true;
    w.afdrukken_regel();
    sh.forceerafdrukken = false;
}

} // namespace

std::optional<bool> kolomposteenheid::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const record_view rv(w.document_table());
    const bool first = parent->scherm_eerste;
    for (const char* p : {"QQ", "ZZ", "OA", "OB", "OC", "FF"})
        if (r.position == p) return false;
    if (r.tariff_row())
        return !l.s_admin && (l.fold_mode == "BSTK" || l.fold_mode == "CALC") &&
               !text::alltrim(r.ind).empty();
    if (r.form_line()) return r.regelnr == 1;
    if (r.claim())
        return r.position == "00" && r.regelnr == 1 && first && !columns::date_locked(w, r);
    if (text::len(text::rtrim(r.item)) < 5) return false;
    // Has to come before the refusal of s_admin below, which would close these rows too whenever
    // that flag is set.
    if (columns::definitive_administration_row(l, r))
        return r.variation() && columns::without_production(w, r);
    if (l.s_admin) return false;
    if (r.calculation_line()) {
        if (!first || r.regelnr > 1 || r.surcharge_element()) return false;
        if (r.work_package()) return true;
        const bool in_master =
            w.getdata().zoekelement(rv.number("calcset"), rv.text("nivo"), rv.text("hoofdcode"));
        if (w.global.istarieftekstnietaanpassen && in_master) return false;
        // Once the test above has passed, a code such as 610199 is editable even when the master
        // data holds it; another code found there is editable only with tarieveninbestek at 2 or
        // lower.
        return rv.text("hoofdcode").ends_with("99") || !in_master || l.tarieveninbestek <= 2;
    }
    if (r.item_row() && r.item.starts_with("99")) return true;
    if (r.item_row() && r.main_item() && r.tail()) return notice_row(r);
    // Positions are compared as text, so this covers 00 to 99 but lets letter codes such as KP
    // pass on to the tests below.
    if (notice_row(r) && r.position <= "99") return false;
    const bool calc_only = calculation_only(w.document_table());
    if ((r.aard_regel != "0" && r.aard_regel != "4") ||
        (r.item_row() && r.main_item() && r.aard_regel == "1") || calc_only ||
        (!first && r.position <= "99")) {
        if (!(w.global.v_isbestek || r.item_row() || calc_only)) return false;
        if (rv.number("defisel") == 2) return false;
        return !r.vast;
    }
    return false;
}

void kolomposteenheid::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    const row r(w);
    const std::string unit = document::typed_unit(afdruk, r.ind);
    // Checked before anything is written, so a refused EUR leaves the record with the unit it had.
    if (r.part == "23" && r.position == "00" && r.regelnr <= 1 && unit == "EUR" &&
        columns::agreement_2015(l)) {
        xakkoord("Euro-posten zijn niet toegestaan in een raamovereenkomst of deelopdracht",
                 "Eenheid wijzigen", 64);
        redraw_forced(w, *parent);
        return;
    }
    if (r.part == "23" && !parent->scherm_eerste) {
        bestek* b = w.getbestek();
        // The free item must be split before the unit is written. Without a document, or when the
        // split fails, the old text goes back into the cell and the record is not changed.
        if (!b || !b->splitsvrijepost()) {
            afdruk = bewaar;
            redraw_forced(w, *parent);
            return;
        }
        t.set("eenheid", unit);
        huidigerecordgezet = true;
        w.mypaint();
        return;
    }
    document::store_unit(t, unit);
    if (r.calculation_line() && !r.work_package()) {
        w.getcalc().settariefbedrag(t, w.getcalc().gettariefbedrag2(), true);
        parent->postafdrukken(afdruky);
        return;
    }
    const std::string form = text::left(r.ind, 2);
    if (r.form_line() && (form == "10" || form == "15" || form == "20")) {
        columns::make_forms_equal(w);
        columns::repaint_window(w);
        return;
    }
    redraw_forced(w, *parent);
}

void kolomposteenheid::afdrukken(int y)
{
    if (!parent || !parent->scherm_eerste) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const record_view rv(w.document_table());
    if (!((!text::alltrim(r.position).empty() && r.regelnr >= 1) || r.claim() || r.tariff_row()))
        return;
    kolom::afdrukken(y);
    std::string unit = r.unit;
    const bool sixth = r.ind.size() >= 6 && r.ind[5] != ' ';
    if (r.calculation_line()) {
        unit = parent->tariefeenheid;
    } else if (r.item_row()) {
        xbase::table& t = w.document_table();
        // Reading the head record moves the table. The guard puts it back at the end of this
        // block, and the colour tests further down need the row's own record.
        xbase::position_guard keep(t);
        if (go_head_record(t)) unit = record_view(t).text("eenheid");
        if (sixth && r.tail() && (l.s_overeenkomst || l.s_inschr_raamovereenkomst) &&
            l.jaarversie >= 2015)
            unit = "%";
        if (sixth && r.item_starts("91,92,93,94,96") && l.s_deelopdracht) unit = "%";
    }
    // Either currency code is shown in the document's own currency: a stored GLD appears as EUR
    // unless valuta_short is GLD, and then a stored EUR appears as gld.
    const std::string u = text::upper(text::alltrim(unit));
    if (u == "EUR" || u == "GLD")
        unit = text::upper(text::alltrim(l.valuta_short)) == "GLD" ? "gld" : "EUR";
    if (edit) unit = afdruk;
    if (text::alltrim(unit).empty()) return;
    if (r.calculation_line() && l.fold_risico == 2) return;
    if (r.claim()) {
        if (!text::alltrim(r.ind).empty() && r.regelnr == 1)
            columns::draw(*this, y, unit,
                          columns::date_locked(w, r) ? parent->kleurlocked : parent->kleuredit);
        return;
    }
    if (r.tariff_row() || r.form_line()) {
        if (!text::alltrim(r.ind).empty() && r.regelnr == 1) columns::draw(*this, y, unit);
        return;
    }
    if (r.calculation_line()) {
        if (r.regelnr != 1) return;
        const bool locked = !parent->tariefedittekst && !l.level && !l.s_admin;
        columns::draw(*this, y, unit, locked ? parent->kleurtariefgeenedit : -1);
        return;
    }
    // Later tests override earlier ones. In the administration module a row locked because of
    // s_admin turns to kleuredit when it is a variation without production, then to grey when
    // afgerond is 1; defisel 2 has the last word.
    long colour = -1;
    if (r.aard_regel == "0" || r.aard_regel == "4" || l.isreadonly || l.s_admin || !l.s_tari_aut ||
        (r.tail() && !r.item.starts_with("99")))
        colour = parent->kleurlocked;
    if (!w.global.v_isbestek && !r.item_row() && !calculation_only(w.document_table()))
        colour = parent->kleurlocked;
    if (r.vast) colour = parent->kleurlocked;
    if (columns::administration_module(l) && l.s_admin) {
        if (r.variation() && columns::without_production(w, r)) colour = parent->kleuredit;
        if (rv.number("afgerond") == 1) colour = grey;
    }
    if (rv.number("defisel") == 2) colour = grey;
    columns::draw(*this, y, unit, colour);
}

} // namespace tarnok
