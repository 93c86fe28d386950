/*
 * Draws, opens and stores the cells of build-up lines, working on the record the document window
 * currently stands on. A `row` snapshot decides whether a cell applies, and a `record_view`
 * supplies the field values. Norm and production entries go through the `document` helpers
 * together with the calculation engine, after which the sheet is repainted. The cost figures come
 * from `shown()`, which either sums lines through `scan_costs`, prices the current line, or
 * divides amounts the sheet already holds. Scans and bare prices borrow the engine's shared
 * `geentoeslagen` flag and put its earlier value back.
 */
#include "grid/columns/calculation_columns.h"

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/typed_cells.h"
#include "grid/columns/column_rows.h"
#include "grid/document_window.h"
#include "grid/sheet.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <memory>

namespace tarnok {

using columns::row;

namespace {

// The gate shared by the norm figures, the tariff unit and the per-line prices. Package rows and
// surcharge elements fail it, so those cells take no input and show no per-line figure there.
bool element_line(const row& r)
{
    return r.calculation_line() && !r.work_package() && !r.surcharge_element();
}

// A tail item's plain line outside any package and without a tariff quantity takes no
// production.
bool production_closed(document_window& w, const row& r)
{
    const record_view v(w.document_table());
    // All four conditions must hold. A line under item 930010 with no `wpakket` and `hvrtarief` 0
    // is closed; giving it an `hvrtarief` of 2 opens it.
    return r.item_starts("91,92,93,94,95,96") && !r.work_package() && v.number("hvrtarief") == 0 &&
           text::alltrim(v.raw("wpakket")).empty();
}

// The production with its decimals; beyond the third, trailing zeros are dropped.
std::string production_text(double value, int decimals)
{
    std::string s = text::shown_number(value, decimals);
    const std::size_t comma = s.find(',');
    // The comma plus three decimals always stay. With five decimals, "12,34500" becomes "12,345"
    // and "1,50000" becomes "1,500"; with three or fewer nothing is cut.
    if (decimals > 3 && comma != std::string::npos)
        while (s.size() > comma + 4 && s.back() == '0')
            s.pop_back();
    return s;
}

// Which build-up lines a cost scan adds: from the current row on, while `same` holds.
template <class same_row> double scan_costs(document_window& w, bool bare, const same_row& same)
{
    // The scan starts where the table stands and stops at the first row that fails `same`, so the
    // caller must be on the first row of the group and the active order must keep the group
    // together.
    xbase::table& t = w.document_table();
    const xbase::position_guard keep(t);
    calc_interface& calc = w.getcalc();
    const bool layered = w.getlocals().level;
    const bool was = calc.geentoeslagen;
    calc.geentoeslagen = bare;
    // Rows hidden by a filter still belong in the sum.
    t.clear_filter();
    double sum = 0;
    try {
        for (; !t.eof(); t.skip()) {
            const record_view v(t);
            if (!same(v)) break;
            // A build-up line can span several rows; only its row with `regelnr` 1 is counted, or
            // its cost would be added more than once.
            if (document::position_code(v.indicatief()) != "CC" || v.regelnr() != 1) continue;
            // A package's head row is left out because its lines are summed themselves.
            if (text::alltrim(v.raw("aard_regel")) == "W") continue;
            // In a layered document only lines at level 0 add to the sum; deeper ones are passed
            // over.
            if (layered && v.number("level") != 0) continue;
            // `gettariefbedrag2` is given no row, so the document table has to be selected and
            // standing on this line before the call.
            w.select_table();
            sum += calc.gettariefbedrag2() * v.number("hoeveelhd");
        }
    } catch (...) {
        // The engine outlives this scan, so the flag must also go back when a price calculation
        // throws; otherwise later prices would be worked out in the wrong mode.
        calc.geentoeslagen = was;
        throw;
    }
    calc.geentoeslagen = was;
    return sum;
}

// The item scan from the item's first text row: a main item takes its sub-items in.
double item_costs(document_window& w, const row& r, bool bare)
{
    // When `main_item()` holds for 211100, the prefix "21110" also accepts 211101. Any other item
    // matches on all six characters and so counts only its own lines.
    const std::string prefix = text::left(r.item, r.main_item() ? 5 : 6);
    return scan_costs(w, bare, [&](const record_view& v) {
        return v.part() == "23" && text::left(v.item(), text::len(prefix)) == prefix;
    });
}

// The package scan from the work package's head line.
double package_costs(document_window& w, bool bare)
{
    const record_view head(w.document_table());
    // Both keys are taken from the head row before the scan moves the table. The item code is
    // compared too, so an equal package code under another item ends the scan.
    const std::string ind = head.indicatief(), package = head.raw("wpakket");
    return scan_costs(w, bare, [&](const record_view& v) {
        return v.part() == "23" && v.indicatief() == ind && v.raw("wpakket") == package;
    });
}

// The quantity of the row after the item's head row (its first text row).
double first_text_row_quantity(document_window& w, const row& r)
{
    // Searches from the top in `zp1` order, since the caller stands on a package row further down.
    // `r` was filled when it was built, so `r.item` still names the caller's item while the table
    // moves. The result is 0 when no head row is found or nothing follows it.
    xbase::table& t = w.document_table();
    const xbase::position_guard keep(t);
    t.clear_filter();
    t.set_order("zp1");
    for (t.go_top(); !t.eof(); t.skip()) {
        const record_view v(t);
        if (v.part() == "23" && v.item() == r.item && v.position() == "00" && v.regelnr() == 0) {
            t.skip();
            return t.eof() ? 0 : record_view(t).number("hoeveelhd");
        }
    }
    return 0;
}

double bare_price(document_window& w)
{
    calc_interface& calc = w.getcalc();
    const bool was = calc.geentoeslagen;
    calc.geentoeslagen = true;
    w.select_table();
    const double price = calc.gettariefbedrag2();
    calc.geentoeslagen = was;
    return price;
}

} // namespace

kolompostproductie::kolompostproductie()
{
    columns::make_numeric(*this, 11, 5);
    editextra = "PNTL";
}

std::optional<bool> kolompostproductie::wijzigbaar()
{
    if (!parent || !parent->scherm_eerste) return false;
    document_window& w = parent->window();
    const row r(w);
    // In the administration (`s_admin`) the production is read-only. Unlike the norm figures, a
    // package's head row is accepted here, because its production is passed on to its lines.
    if (!r.calculation_line() || r.surcharge_element() || w.getlocals().s_admin) return false;
    return !production_closed(w, r);
}

void kolompostproductie::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    document_window& w = parent->window();
    const row r(w);
    if (!parent->scherm_eerste || !r.calculation_line() || r.surcharge_element()) return;
    const record_view v(w.document_table());
    const std::string norm = text::alltrim(v.raw("prod_norm"));
    // A letter norm is text and is drawn as stored, even on a line closed to production; a numeric
    // norm stays hidden there.
    if (document::letter_norm(norm)) {
        parent->afdrukkenitem(norm, y, *this, 1);
    } else if (!norm.empty() && !production_closed(w, r)) {
        // A numeric norm is the production; the engine's `getproductie` would also write a
        // missing number of units, and drawing writes nothing.
        columns::draw(*this, y, production_text(text::val(norm), w.global.decimalenproductie));
    }
    if (!text::alltrim(v.raw("excelname")).empty())
        parent->afdrukkenico("formule.bmp", y + 3, *this, 1);
}

void kolompostproductie::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    xbase::table& t = w.document_table();
    const record_view v(t);
    const std::string typed = text::alltrim(afdruk);
    // The comparison is by value, not by text, so retyping the same number in another notation
    // keeps the link to the formula. A different number replaces the formula's result, and the
    // name and its icon have to go.
    if (columns::buffer_value(typed) != columns::buffer_value(bewaar) &&
        !text::alltrim(v.raw("excelname")).empty())
        t.set("excelname", xbase::value(std::string()));
    // The recalculation moves through the document table; with events ignored the window does not
    // react to that movement.
    w.ignoreevent = true;
    document::store_line_production(t, w.getcalc(), w.getlocals(), typed,
                                    [&w] { w.select_table(); });
    w.ignoreevent = false;
    parent->postafdrukken(afdruky);
}

norm_figure_column::norm_figure_column(std::string field, int length, int decimals,
                                       bool empty_when_zero)
    : field_(std::move(field)), empty_when_zero_(empty_when_zero)
{
    columns::make_numeric(*this, length, decimals);
}

std::optional<bool> norm_figure_column::wijzigbaar()
{
    if (!parent || !parent->scherm_eerste) return false;
    document_window& w = parent->window();
    return element_line(row(w)) && !w.getlocals().s_admin;
}

void norm_figure_column::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    document_window& w = parent->window();
    if (!parent->scherm_eerste || !element_line(row(w))) return;
    const double value = record_view(w.document_table()).number(field_);
    // A 0 in `prod_kader` or `hvrtarief` leaves the cell empty, while a 0 in `aant_norm` is drawn
    // as a figure.
    if (value == 0 && empty_when_zero_) return;
    columns::draw(*this, y, text::shown_number(value, editdecimalen));
}

void norm_figure_column::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    w.ignoreevent = true;
    document::store_norm_figure(w.document_table(), w.getcalc(), field_,
                                columns::buffer_value(afdruk));
    w.ignoreevent = false;
    w.select_table();
    parent->postafdrukken(afdruky);
}

kolomposteenheidtari::kolomposteenheidtari()
{
    editlengte = 4;
    uitlijnen = 1;
}

std::optional<bool> kolomposteenheidtari::wijzigbaar()
{
    // There is no `s_admin` check, unlike the norm figures: the unit is a label and changes no
    // amount.
    return parent && parent->scherm_eerste && element_line(row(parent->window()));
}

void kolomposteenheidtari::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    document_window& w = parent->window();
    if (!parent->scherm_eerste || !element_line(row(w))) return;
    columns::draw(*this, y, text::rtrim(record_view(w.document_table()).raw("eenheidtar")));
}

void kolomposteenheidtari::opslaan()
{
    if (!parent) return;
    document_window& w = parent->window();
    w.select_table();
    w.document_table().set("eenheidtar", xbase::value(text::rtrim(afdruk)));
    // Nothing is recalculated, so repainting this one line is enough.
    w.afdrukken_regel();
}

std::optional<std::string> cost_figure_column::shown()
{
    document_window& w = parent->window();
    const row r(w);
    const record_view v(w.document_table());
    const int price_decimals = w.getlocals().prijs_decimals;
    // Headings with a shorter code get no item figure. At most one of `item`, `line` and `package`
    // is meant to lead to a figure; with none the result is nullopt and the cell stays empty,
    // which differs from a drawn zero.
    const bool item = r.item_row() && r.six_characters();
    const bool line = element_line(r);
    const bool package = r.work_package();
    const double q = v.number("hoeveelhd");
    auto money = [](double x) { return text::shown_number(x, 2); };
    switch (figure_) {
    case figure::kostprijs:
        if (!item) return std::nullopt;
        return money(item_costs(w, r, false));
    case figure::kalekostprijs: {
        if (line) return money(bare_price(w) * q);
        if (!item && !package) return std::nullopt;
        const double s = item ? item_costs(w, r, true) : package_costs(w, true);
        // The unit price is rounded before it is multiplied, so the total agrees with the price a
        // reader sees. Costs of 100 over a quantity of 3 give 33,33 and then 99,99. Without a
        // quantity the plain sum is shown.
        return money(q != 0 ? text::round(s / q, 2) * q : s);
    }
    case figure::kaleprijs: {
        if (line) return money(bare_price(w));
        if (item) {
            const double s = item_costs(w, r, true);
            return money(q != 0 ? s / q : 0);
        }
        if (!package) return std::nullopt;
        const double s = package_costs(w, true);
        // A package without its own quantity is priced per unit of the item: costs of 500 with 20
        // on the item's first text row give 25,00.
        const double base = q != 0 ? q : first_text_row_quantity(w, r);
        return money(base != 0 ? s / base : 0);
    }
    case figure::deelprijs:
        if (!line) return std::nullopt;
        // The sheet holds this figure for the row being drawn, so it must have been worked out
        // before the column is painted.
        return text::shown_number(parent->tariefdeelprijs, price_decimals);
    case figure::deelprijs2: {
        const double hvr = v.number("hvrtarief");
        // A zero tariff quantity also leaves here, which keeps the division below defined. An
        // amount of 60 over 8 gives 7,5 before formatting.
        if (!line || hvr == 0) return std::nullopt;
        return text::shown_number(parent->tariefbedrag / hvr, price_decimals);
    }
    }
    return std::nullopt;
}

void cost_figure_column::afdrukken(int y)
{
    if (!parent) return;
    kolom::afdrukken(y);
    if (!parent->scherm_eerste) return;
    if (const std::optional<std::string> s = shown())
        columns::draw(*this, y, *s, parent->kleurlocked);
}

void register_calculation_columns()
{
    register_kolom_class("kolompostproductie",
                         [] { return std::make_unique<kolompostproductie>(); });
    register_kolom_class("kolompostprodkader",
                         [] { return std::make_unique<kolompostprodkader>(); });
    register_kolom_class("kolompostaantaltarief",
                         [] { return std::make_unique<kolompostaantaltarief>(); });
    register_kolom_class("kolomposthvrtarief",
                         [] { return std::make_unique<kolomposthvrtarief>(); });
    register_kolom_class("kolomposteenheidtari",
                         [] { return std::make_unique<kolomposteenheidtari>(); });
    register_kolom_class("kolompostkostprijs",
                         [] { return std::make_unique<kolompostkostprijs>(); });
    register_kolom_class("kolompostkostprijs2",
                         [] { return std::make_unique<kolompostkostprijs2>(); });
    register_kolom_class("kolompostprijs2", [] { return std::make_unique<kolompostprijs2>(); });
    register_kolom_class("kolompostdeelprijs",
                         [] { return std::make_unique<kolompostdeelprijs>(); });
    register_kolom_class("kolompostdeelprijs2",
                         [] { return std::make_unique<kolompostdeelprijs2>(); });
}

} // namespace tarnok
