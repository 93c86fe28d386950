/*
 * Runs the price column for the kinds of row the grid shows: items, calculation lines, tariff
 * rows, cost splits, claims and form lines. Its methods each build a row from the window and test
 * these kinds in a fixed order, where the first match decides, so moving a test changes the
 * outcome for rows that fit several. One class serves several columns, told apart by id: purchase,
 * sale, administration and the tariff prices. startedit can leave a proposal, which opslaan stores
 * even when nothing was typed. Prices of items are derived from amounts in the head record when
 * painted, not read from the row itself.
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

bool purchase_or_sale(const kolom& k)
{
    return k.id == "postinkoopprijs" || k.id == "postverkoopprijs";
}

bool element_in_master_data(document_window& w)
{
    const record_view rv(w.document_table());
    return w.getdata().zoekelement(rv.number("calcset"), rv.text("nivo"), rv.text("hoofdcode"));
}

// The base price of a tariff-list row: its own price, else its quantity field.
double tariff_base(const record_view& rv)
{
    const double p = rv.number("prijs");
    // A price of exactly 0 counts as not filled in.
    return p != 0 ? p : rv.number("hoeveelhd");
}

// The shown price of an item row, from its head record.
double item_price(document_window& w, const kolom& k, const row& r)
{
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    // Items in the 95 range have the fixed price 1, so the head record is not needed.
    if (r.item.starts_with("95")) return 1;
    xbase::position_guard keep(t);
    // Amount, quantity and percentage are read from the head record; the guard above puts the
    // table back on the painted row.
    go_head_record(t);
    const record_view head(t);
    const bool admi_column = k.id == "postadmiprijs";
    const int dec = l.prijs_decimals;
    // The administration column reads its own amount; the others prefer insbedrag and fall back on
    // calcbedrag in tables without that field.
    const double amount = text::round(head.number(admi_column                ? "admibedrag"
                                                  : t.has_field("insbedrag") ? "insbedrag"
                                                                             : "calcbedrag"),
                                      dec);
    const double q = head.number("hoeveelhd");
    const double calcperc = head.number("calcperc");
    double price = 0;
    // The first matching case wins. The order matters for tail items, whose price is a percentage:
    // they must be caught before the division at the end.
    if (admi_column && r.tail()) {
        price = head.number("admiperc") != 0 ? head.number("admiperc") : 1;
    } else if (r.tail() && text::alltrim(r.unit).starts_with("%")) {
        price = calcperc;
    } else if (q == 0 && calcperc == 0) {
        price = head.number("prijs");
    } else if (r.item.starts_with("91") && (l.s_deelopdracht || columns::agreement_2015(l))) {
        price = calcperc;
    } else if ((w.global.issap && r.item.starts_with("900")) ||
               (r.item >= "92" && calcperc != 0)) {
        // This is a text comparison, so it covers everything from "92" up to the end of the 99
        // range.
        price = calcperc;
    } else {
        // Amount 1250 with quantity 50 gives 25. A zero quantity gives 0 here, which also prevents
        // a division by zero.
        price = q != 0 && amount != 0 ? amount / q : 0;
    }
    price = text::round(price, dec);
    // Applied last, as it overrides the price found above for currency units. "123450" sorts below
    // "9" and shows 1 in the administration module; other rows show 0 when their percentage is 0
    // and otherwise keep the price.
    if (!text::alltrim(r.unit).empty() && r.unit_in("EUR#,GLD#")) {
        const double pct = head.number(admi_column ? "admiperc" : "calcperc");
        if (r.item < "9" && columns::administration_module(l))
            price = 1;
        else if (pct == 0)
            price = 0;
    }
    return price;
}

} // namespace

kolompostprijs::kolompostprijs()
{
    columns::make_numeric(*this, 12, 2);
}

std::optional<bool> kolompostprijs::wijzigbaar()
{
    if (!parent) return false;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const bool first = parent->scherm_eerste;
    if (r.tariff_row())
        return !l.s_admin && (l.fold_mode == "BSTK" || l.fold_mode == "CALC") &&
               !text::alltrim(r.ind).empty();
    // Comes before the administration tests, so a cost split stays editable while the
    // administration is active.
    if (r.cost_split()) return true;
    if (r.form_line()) return r.regelnr == 1;
    if (r.claim()) return columns::claim_editable(w, r, first);
    // Must stand before the heading and vast tests, which could otherwise refuse such a row.
    if (r.item_row() && r.item.starts_with("99") && text::lower(text::alltrim(r.unit)) == "st" &&
        !purchase_or_sale(*this))
        return true;
    if (r.heading()) return false;
    if (w.global.issap && r.item.starts_with("900")) return false;
    // Settles the purchase and sale columns completely; none of the item rules below applies to
    // them. A built-up tariff is refused, since its price follows from its parts.
    if (purchase_or_sale(*this))
        return r.calculation_line() && r.regelnr == 1 && !r.work_package() &&
               !r.surcharge_element() && !w.getcalc().istariefonderbouwd();
    if (r.vast) return false;
    // Has to precede the s_admin refusal: a variation's main item without production is the
    // exception that may still be priced.
    if (columns::definitive_administration_row(l, r))
        return r.item_row() && r.main_item() && r.variation() && !r.special_tail() &&
               !r.currency_unit() && columns::without_production(w, r);
    if (l.s_admin) return false;
    if (columns::priced_item_row(l, r, first)) {
        if (r.item.starts_with("91")) return l.s_deelopdracht || columns::agreement_2015(l);
        // For currency units only the 92, 93, 94 and 96 ranges take input: "930010" in EUR may be
        // typed, "950010" may not.
        if (!text::alltrim(r.unit).empty() && r.unit_in("EUR#,GLD#"))
            return r.item_starts("92,93,94,96");
        if (r.item.starts_with("99")) return text::alltrim(r.unit).starts_with("%");
        return true;
    }
    if (r.ind.find("CC") != std::string::npos) {
        if (!first || r.surcharge_element() || r.work_package()) return false;
        const bool in_master = element_in_master_data(w);
        // The global switch protects only elements found in the master data; an element that
        // exists just in this document can still be priced.
        if (w.global.istariefbedragnietaanpassen && in_master) return false;
        const std::string element = text::rtrim(record_view(w.document_table()).text("hoofdcode"));
        // One of these is enough: a code ending in "99", no master record, tarieveninbestek 1 or
        // 2, or a filled s_projekt. With level on, a built-up tariff still cancels it.
        bool yes = element.ends_with("99") || !in_master || l.tarieveninbestek == 1 ||
                   l.tarieveninbestek == 2 || !text::alltrim(l.s_projekt).empty();
        if (yes && l.level && w.getcalc().istariefonderbouwd()) yes = false;
        return yes;
    }
    return false;
}

void kolompostprijs::startedit(std::string_view word)
{
    kolom::startedit(word);
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    // Both are reset for each edit, because the object is reused and a previous row may have left
    // other decimals or a pending proposal. Claims and form lines keep these 2 decimals.
    editdecimalen = 2;
    proposal_ = false;
    if (r.item_row()) {
        editdecimalen = l.prijs_decimals;
        // A currency or 9-range item that has no amount yet opens with a proposal. Only the 96
        // range gets a value filled in; the others keep the text already in the buffer.
        if ((r.unit_in("EUR#,GLD#") || r.item.starts_with("9")) &&
            w.getcalc().retrievebedrag(w.document_table()) == 0) {
            // The proposal is stored when the cell is left, in that store's undo step.
            if (r.item.starts_with("96")) afdruk = "0,15";
            // Clearing the old value and marking the cell changed makes leaving it count as an
            // edit. proposal_ is needed as well, since opslaan compares values and would otherwise
            // skip one that equals the old.
            bewaar.clear();
            gewijzigd = true;
            proposal_ = true;
        }
    } else if (r.calculation_line() || r.tariff_row()) {
        editdecimalen = l.prijs_decimals;
    } else if (r.cost_split()) {
        editdecimalen = 3;
    }
}

void kolompostprijs::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    xbase::table& t = w.document_table();
    const row r(w);
    const double value = columns::buffer_value(afdruk);
    const bool proposal = proposal_;
    // Used up at once, before any return, so that a later store on this object does not take it
    // for a new proposal.
    proposal_ = false;
    // Compares numbers, not texts, so another notation of the same value stores nothing and the
    // line is only repainted.
    if (!proposal && value == columns::buffer_value(bewaar)) {
        w.afdrukken_regel();
        return;
    }
    if (proposal) {
        // A proposal taken on entering: its own step, since no key opened one.
        w.getundo().nieuw("Intypen");
        w.getundo().nieuweactie("DIVERSE", r.part, text::left(r.ind, 6));
    }
    if (r.cost_split()) {
        // A non-empty text is the reason for refusal; the window is then repainted to show the
        // stored value again.
        if (const std::string refused = document::store_cost_split_percentage(t, value);
            !refused.empty()) {
            xakkoord(refused, "", 64);
            columns::repaint_window(w);
            return;
        }
        columns::repaint_cell_line(w, *this);
        return;
    }
    if (r.tariff_row()) {
        if (l.fold_mode != "BSTK" && l.fold_mode != "CALC") return;
        // An id other than the two named ones is taken as price column 1.
        const int column = id == "tariefprijs3" ? 3 : id == "tariefprijs2" ? 2 : 1;
        w.getundo().disabled = false;
        document::store_list_price(t, w.getcalc(), column, value, tariff_base(record_view(t)),
                                   l.tarieveninbestek == 3, l.iscalcauto == 2);
        columns::repaint_window(w);
        return;
    }
    if (r.claim()) {
        document::store_claim_price(t, w.getadmi(), value);
        columns::repaint_cell_line(w, *this);
        return;
    }
    if (r.form_line()) {
        // A form line stores its amount, not its price: 12.50 typed with quantity 4 is stored as
        // 50. afdrukken divides by the quantity again to show 12.50.
        columns::store_form_amount(w, *this, value * record_view(t).number("hoeveelhd"));
        return;
    }
    if (purchase_or_sale(*this)) {
        // When this returns false the method stops before ignoreevent is raised, so there is
        // nothing to lower.
        if (!document::store_line_price(t, id == "postverkoopprijs", value, parent->tariefprijs))
            return;
        w.ignoreevent = true;
        if (l.iscalcauto == 2) {
            w.getundo().disabled = false;
            w.getcalc().prijsovernemen(afdruky, false, true, true);
        }
        w.ignoreevent = false;
        parent->postafdrukken(afdruky);
        return;
    }
    if (r.calculation_line()) {
        // Raised for the whole recalculation and lowered before repainting; a return added in
        // between must lower it too.
        w.ignoreevent = true;
        w.getundo().disabled = false;
        w.getcalc().settariefbedrag(t, value, true);
        if (l.iscalcauto == 2 || l.level) {
            const std::string element = text::rtrim(record_view(t).text("hoofdcode"));
            // A code ending in "99", or a 99 item, has its price taken over on this row alone.
            // Another element may occur in more items, so its prices are refreshed over the range
            // 000000 to 999999.
            if (element.ends_with("99") || r.item.starts_with("99"))
                w.getcalc().prijsovernemen(afdruky, false, true, true);
            else
                w.getcalc().inschrijfprijzenrefresh("000000", "999999", true, element, true);
        }
        w.ignoreevent = false;
        parent->postafdrukken(afdruky);
        return;
    }
    if (!r.item_row()) return;
    w.ignoreevent = true;
    // False means the amount would be too large: the message is shown, ignoreevent is lowered and
    // the buffer gets its old text back.
    if (!document::store_item_price(t, l, w.getcalc(), r.item, r.unit, value,
                                    id == "postadmiprijs")) {
        xakkoord("Het bedrag mag niet groter zijn dan 9999999,99.", "", 64);
        w.ignoreevent = false;
        afdruk = bewaar;
        return;
    }
    w.ignoreevent = false;
    // Done after the price is stored and before the repaint, so that the repaint shows its
    // outcome.
    if (r.sub_item()) document::follow_typed_sub_item(w.getcalc(), w.getlocals(), afdruky);
    parent->postafdrukken(afdruky);
}

void kolompostprijs::afdrukken(int y)
{
    if (!parent) return;
    document_window& w = parent->window();
    const locals& l = w.getlocals();
    const row r(w);
    const record_view rv(w.document_table());
    const bool first = parent->scherm_eerste;
    const int dec = l.prijs_decimals;
    // A row needs a sixth character in ind to have a price; claims and tariff rows are exempt. The
    // size test stands first so that ind[5] is not read beyond the end.
    if (text::alltrim(r.ind).empty() ||
        ((r.ind.size() < 6 || r.ind[5] == ' ') && !r.claim() && !r.tariff_row()))
        return;
    const bool plain_line =
        r.calculation_line() && r.regelnr == 1 && !r.work_package() && !r.surcharge_element();
    if (purchase_or_sale(*this)) {
        kolom::afdrukken(y);
        if (!plain_line) return;
        // The percentages stack: a tariff price of 100 with perc1 10 and perc2 5 shows 110 as
        // purchase price and 115.50 as sale price.
        double v = parent->tariefprijs * (1 + rv.number("perc1") / 100);
        if (id == "postverkoopprijs") v *= 1 + rv.number("perc2") / 100;
        columns::draw(*this, y, text::shown_number(v, dec));
        return;
    }
    kolom::afdrukken(y);
    if (r.cost_split()) {
        columns::draw(*this, y, text::shown_number(rv.number("prijs"), 3));
        return;
    }
    if (r.claim()) {
        if (r.regelnr == 1 && first)
            columns::draw(*this, y, text::shown_number(rv.number("prijs"), 3),
                          columns::date_locked(w, r) ? parent->kleurlocked : parent->kleuredit);
        return;
    }
    if (r.tariff_row()) {
        double v = tariff_base(rv);
        // Column 2 adds perc1, and column 3 adds perc2 and perc3 on top of that: base 100 with 10,
        // 5 and 2 percent gives 110 and 117.81.
        if (id == "tariefprijs2" || id == "tariefprijs3") v *= 1 + rv.number("perc1") / 100;
        if (id == "tariefprijs3")
            v *= (1 + rv.number("perc2") / 100) * (1 + rv.number("perc3") / 100);
        columns::draw(*this, y, text::shown_number(v, dec));
        return;
    }
    if (r.form_line()) {
        const double q = rv.number("hoeveelhd");
        // The quantity is the divisor of the amount held in the text, so a zero quantity leaves
        // the cell without a price.
        if (r.regelnr == 1 && first && q != 0)
            columns::draw(
                *this, y,
                text::shown_number(
                    text::round(text::round(document::number_at(rv.raw("tekst"), 51, 60), 2) / q,
                                2),
                    2));
        return;
    }
    if (r.item_row() && first) {
        const double price = item_price(w, *this, r);
        long colour = -1;
        if (columns::administration_module(l) && l.s_admin && r.variation() &&
            columns::without_production(w, r))
            colour = parent->kleuredit;
        // Tested after the edit colour and so overrides it. The 91 condition mirrors wijzigbaar,
        // which refuses those items in the same case.
        if (r.item.starts_with("95") || r.vast ||
            (r.item.starts_with("91") && !(l.s_deelopdracht || columns::agreement_2015(l))))
            colour = parent->kleurlocked;
        if (price != 0)
            columns::draw(*this, y, text::shown_number(price, r.item.starts_with("95") ? 2 : dec),
                          colour);
        return;
    }
    if (r.calculation_line() && r.regelnr == 1 && !r.surcharge_element() && first) {
        // A work package line shows a price only when it is not zero; ordinary lines are drawn
        // with zero as well.
        if (r.work_package() && parent->tariefprijs == 0) return;
        const long colour =
            !parent->tariefeditbedrag && !l.level && !l.s_admin ? parent->kleurtariefgeenedit : -1;
        columns::draw(*this, y, text::shown_number(parent->tariefprijs, dec), colour);
    }
}

void register_figure_columns()
{
    // Each class is made under the name given here, so the string must match the one used when a
    // column is requested.
    register_kolom_class("kolomposthoeveelheid",
                         [] { return std::make_unique<kolomposthoeveelheid>(); });
    register_kolom_class("kolompostbedrag", [] { return std::make_unique<kolompostbedrag>(); });
    register_kolom_class("kolompostpercentage",
                         [] { return std::make_unique<kolompostpercentage>(); });
    register_kolom_class("kolompostuitraam", [] { return std::make_unique<kolompostuitraam>(); });
    register_kolom_class("kolompostprijs", [] { return std::make_unique<kolompostprijs>(); });
}

} // namespace tarnok
