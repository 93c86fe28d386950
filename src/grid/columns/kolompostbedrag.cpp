/*
 * Decides, stores and draws the amount and percentage cells, and draws the framework status. Each
 * call reads the current record afresh into a `row` and tests its kind in a fixed order in which
 * the first match decides, so cost splits, claims, discounts and form lines are dealt with before
 * the item rules. A typed figure goes from the buffer to a store function of the document, for
 * items and calculation lines together with the calculation engine and with window events ignored
 * meanwhile. Repainting comes last and reads the stored figures back.
 */
#include "app/procedures/questions.h"
#include "document/bestek.h"
#include "document/cost_split_row.h"
#include "document/document_table.h"
#include "document/head_record.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "grid/columns/column_rows.h"
#include "grid/columns/figure_columns.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok {

using columns::row;

namespace {

// Tests the position and line number itself, because `item_row` also demands part 23 while claims
// are part 27 and discounts part 29. The date is looked up only once the cheaper tests have
// passed.
bool claim_or_discount_editable(document_window& w, const row& r, bool first)
{
    return r.position == "00" && r.regelnr == 1 && first && !columns::date_locked(w, r);
}

} // namespace

kolompostbedrag::kolompostbedrag()
{
    columns::make_numeric(*this, 12, 2);
}

std::optional<bool> kolompostbedrag::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const bool first = parent->scherm_eerste;
    if (r.cost_split()) return true;
    if (r.claim() || r.discount()) return claim_or_discount_editable(w, r, first);
    if (r.heading()) return false;
    if (r.form_line()) return r.regelnr == 1;
    // This answer is final for such a row: the administration and price rules below are not
    // reached. Only the amount of a main variation item without production can still be typed.
    if (columns::definitive_administration_row(l, r))
        return r.item_row() && r.main_item() && r.variation() && !r.special_tail() &&
               columns::without_production(w, r);
    if (l.s_admin) return false;
    if (w.global.issap && r.item.starts_with("900")) return false;
    if (r.vast) return false;
    if (columns::agreement_2015(l) && r.item_starts("91,92,93,94,96")) return false;
    if (columns::priced_item_row(l, r, first)) {
        // Outside the CALC view `afdrukken` shows these amounts as 0 (95 items apart), so a typed
        // amount would not be seen.
        if (r.open_quantity() && l.fold_mode != "CALC") return false;
        // A 99 item whose unit begins with "%" gets no typed amount: "% " is refused, "st" is
        // accepted.
        if (r.item.starts_with("99")) return !text::alltrim(r.unit).starts_with("%");
        return true;
    }
    return false;
}

void kolompostbedrag::opslaan()
{
    // Leaving the cell unchanged must store nothing, or the amount rounded for the screen would be
    // written back as if it had been typed.
    if (!parent || afdruk == bewaar) return;
    document_window& w = parent->window();
    xbase::table& t = w.document_table();
    const row r(w);
    const double amount = columns::buffer_value(afdruk);
    if (r.cost_split()) {
        // An empty text means stored. On a refusal the whole window is repainted, which puts the
        // stored amount back in view.
        if (const std::string refused =
                document::store_cost_split_amount(t, amount, w.getlocals().fold_mode == "CALC");
            !refused.empty()) {
            xakkoord(refused, "", 64);
            columns::repaint_window(w);
            return;
        }
        columns::repaint_cell_line(w, *this);
        return;
    }
    if (r.form_line()) {
        columns::store_form_amount(w, *this, amount);
        return;
    }
    if (r.claim()) {
        document::store_claim_amount(t, w.getadmi(), amount);
        columns::repaint_cell_line(w, *this);
        return;
    }
    if (r.discount()) {
        document::store_discount_amount(t, amount);
        columns::repaint_cell_line(w, *this);
        return;
    }
    if (!r.item_row()) return;
    // Events stay ignored until both the amount and what follows from it are stored. A return
    // added in between would have to set the flag back itself.
    w.ignoreevent = true;
    document::store_item_amount(t, w.getcalc(), amount, id == "postadmibedrag");
    // Runs after the amount is stored, since it follows up on the sub-item's new figure.
    if (r.sub_item()) document::follow_typed_sub_item(w.getcalc(), w.getlocals(), afdruky);
    w.ignoreevent = false;
    parent->postafdrukken(afdruky);
}

void kolompostbedrag::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const record_view rv(w.document_table());
    const bool first = parent->scherm_eerste;
    // The length is tested before the sixth character is read. A key "12" or "12345 " draws
    // nothing, "123450" goes on; claims pass whatever their key, as long as it is not blank.
    if (text::alltrim(r.ind).empty() || ((r.ind.size() < 6 || r.ind[5] == ' ') && !r.claim()))
        return;
    if (l.fold_risico == 2 && r.calculation_line()) return;
    kolom::afdrukken(y);
    if (r.cost_split()) {
        columns::draw(*this, y, text::shown_number(rv.number("hoeveelhd"), 2));
        return;
    }
    if ((r.discount() || r.claim()) && r.regelnr == 1 && first) {
        const long colour = columns::date_locked(w, r) ? parent->kleurlocked : parent->kleuredit;
        // A discount keeps its amount in the quantity field itself, while a claim's is price times
        // quantity in cents: 12.50 x 3.333 = 41.6625 gives 41.66.
        const double v = r.discount()
                             ? rv.number("hoeveelhd")
                             : text::round(rv.number("prijs") * rv.number("hoeveelhd"), 2);
        columns::draw(*this, y, text::shown_number(v, 2), colour);
        return;
    }
    if (r.form_line() && r.regelnr == 1 && first) {
        columns::draw(*this, y,
                      text::shown_number(document::number_at(rv.raw("tekst"), 51, 60), 2));
        return;
    }
    if (r.item_row() && first) {
        double v = 0;
        // A 95 item has its amount in the head record's quantity field; the other items use an
        // amount field, `insbedrag` where the table has it and `calcbedrag` otherwise.
        if (r.item.starts_with("95")) {
            v = columns::head_number(w, id == "postadmibedrag" ? "admibedrag" : "hoeveelhd");
        } else if (id == "postadmibedrag") {
            v = text::round(columns::head_number(w, "admibedrag"), 2);
        } else {
            v = text::round(
                columns::head_number(w, rv.t.has_field("insbedrag") ? "insbedrag" : "calcbedrag"),
                2);
        }
        if (r.open_quantity() && l.fold_mode != "CALC" && !r.item.starts_with("95")) v = 0;
        long colour = -1;
        if (columns::administration_module(l) && l.s_admin && r.variation() &&
            columns::without_production(w, r))
            colour = parent->kleuredit;
        // Tested after the editable colour so that locked wins when both apply.
        if (r.item == "919990" || r.vast ||
            (r.item_starts("91,92,93,94,96") && (l.s_deelopdracht || columns::agreement_2015(l))))
            colour = parent->kleurlocked;
        // A main item shows its amount even at 0; a sub-item without an amount stays blank.
        if (r.main_item() || v != 0) columns::draw(*this, y, text::shown_number(v, 2), colour);
        return;
    }
    if (r.calculation_line() && r.regelnr == 1 && first) {
        // The amount comes from the sheet and not from the record, so `tariefbedrag` must be set
        // for this line before the cell is drawn. At 0 a work package stays blank, while other
        // calculation lines show the zero.
        if (r.work_package() && parent->tariefbedrag == 0) return;
        const long colour = r.work_package() || l.s_admin ? -1 : parent->kleurtariefgeenedit;
        columns::draw(*this, y,
                      text::shown_number(parent->tariefbedrag, l.level ? l.prijs_decimals : 2),
                      colour);
    }
}

kolompostpercentage::kolompostpercentage()
{
    columns::make_numeric(*this, 9, 3);
}

// Storing and drawing both ask here, so a column shows the same field it writes. Ids not named
// fall through to `perc2`.
std::string kolompostpercentage::field() const
{
    if (id == "postperc1" || id == "tariefperc") return "perc1";
    if (id == "tariefperc3") return "perc3";
    return "perc2";
}

std::optional<bool> kolompostpercentage::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    if (w.getlocals().s_admin) return false;
    const row r(w);
    if (r.tariff_row()) return !text::alltrim(r.ind).empty();
    if (r.calculation_line() && r.regelnr == 1 && !r.work_package() && !r.surcharge_element())
        return !w.getcalc().istariefonderbouwd();
    return false;
}

void kolompostpercentage::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    const row r(w);
    if (r.tariff_row()) {
        // Typing in the sheet can leave the undo journal disabled; it is switched on before the
        // store so that the change to the list can be recorded.
        w.getundo().disabled = false;
        document::store_list_surcharge(t, w.getcalc(), field(), columns::buffer_value(afdruk),
                                       l.iscalcauto == 2);
        columns::repaint_window(w);
        return;
    }
    w.ignoreevent = true;
    document::store_line_surcharge(t, w.getcalc(), field(), columns::buffer_value(afdruk));
    // Only with `iscalcauto` at 2 does the price follow at once; otherwise just the surcharge is
    // stored and the item repainted.
    if (l.iscalcauto == 2) {
        w.getundo().disabled = false;
        w.getcalc().prijsovernemen(afdruky, false, true, true);
    }
    w.ignoreevent = false;
    parent->postafdrukken(afdruky);
}

void kolompostpercentage::afdrukken(int y)
{
    if (!parent) return;
    const row r(parent->window());
    const bool line =
        r.calculation_line() && !r.work_package() && !r.surcharge_element() && r.regelnr == 1;
    if (!line && !r.tariff_row()) return;
    kolom::afdrukken(y);
    const double v =
        text::round(record_view(parent->window().document_table()).number(field()), 3);
    // Tested after rounding, so 0.0004 counts as 0 and leaves the cell blank.
    if (v != 0) columns::draw(*this, y, text::shown_number(v, 3));
}

void kolompostuitraam::afdrukken(int y)
{
    if (!parent || !parent->scherm_eerste) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    if (!r.item_row()) return;
    kolom::afdrukken(y);
    const int inraam = int(record_view(w.document_table()).number("inraam"));
    std::string shown;
    // Here a missing status has a meaning of its own: `inraam` 0 shows "extra post". In other
    // documents it shows the default, "buiten" when `statusraam` is 2 and "binnen" otherwise.
    if (l.s_deelopdracht)
        shown = inraam == 1 ? "binnen" : inraam == 2 ? "buiten" : "extra post";
    else if (inraam == 1 || inraam == 2)
        shown = inraam == 1 ? "binnen" : "buiten";
    else
        shown = l.statusraam == 2 ? "buiten" : "binnen";
    columns::draw(*this, y, shown, parent->kleurlocked);
}

} // namespace tarnok
