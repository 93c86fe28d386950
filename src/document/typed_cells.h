#pragma once
// What the document grid's cells write into the current row when a value is typed or
// chosen, without the window: the unit of an item, its lines or a claim, the unit price
// and amount of an extra claim (part "27"), the amount of a discount (part "29") and the
// VAT code. The columns decide whether the cell may be edited, ask and redraw.

#include "document/admi.h"
#include "platform/xbase/table.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {
class calc_interface;
class master_data;
struct locals;
} // namespace tarnok

namespace tarnok::document {

// The unit as stored: a euro unit, and any unit of a tail item's head, written "EUR".
std::string typed_unit(std::string_view typed, std::string_view indicatief);
// The unit stored on the current row: an item row carries it, with its settlement code
// and quantity (none for a euro item), to its head record; a line of an item takes the
// settlement code "L" with a unit, none and no quantity without.
void store_unit(xbase::table& t, const std::string& unit);
// The unit chosen for a budget item (99): the currency, "%" or "st". Its text loses the
// amount (for "%") or the percentage the other unit kept; a text row's head row follows,
// and the head row stays current.
void store_budget_unit(xbase::table& t, const std::string& unit);

// A claim's unit price; its budget lines follow the new amount.
void store_claim_price(xbase::table& t, admi& a, double price);
// A claim's amount: the unit price that gives it at the claim's quantity, or, for a claim
// in money or without a quantity, the quantity at a price of 1; its budget lines follow.
void store_claim_amount(xbase::table& t, admi& a, double amount);
// A discount's amount, as its quantity at a price of 1.
void store_discount_amount(xbase::table& t, double amount);
// After a price or amount typed on a sub-item: its main item's build-up taken over again,
// but only where the prices follow the tariffs or the layers, as after a typed quantity;
// otherwise the recomputation from lines would wipe the amounts just typed.
void follow_typed_sub_item(calc_interface& calc, const locals& l, int row);

// A field written on the current row and, with `head_too`, on the head row (line 0)
// before it; a value as stored is not written again.
void store_with_head(xbase::table& t, std::string_view field, const xbase::value& v,
                     bool head_too);
// The VAT code chosen (1 high, 2 low, 3 none); a main item's text row gives it to its
// head row too.
void store_vat_code(xbase::table& t, double code);
// The settlement code chosen in its cell ("V", "N" ...); an item's text row gives it to
// its head row too.
void store_settlement_code(xbase::table& t, const std::string& code);
// The settlement codes the code cell offers on the current row, in list order: a head
// row's by the document's kind, year and the item's unit, a line's "L", "T" (and "I").
std::vector<std::string> settlement_choices(const xbase::table& t, const locals& l);
// The rule under a row switched on or off: "H" in its `code_hvh`, as the rule key toggles
// it.
void store_rule_switch(xbase::table& t);
// A typed date as the date input leaves it (blanks where its dashes belong), as the
// whole date it denotes; empty when it denotes none.
std::string whole_typed_date(std::string_view buffer);
// The start date typed in the schedule cell of an item's first text row, written on that
// row and on the record before it, its head row; an empty cell clears it. False, nothing
// written, for a part of a date.
bool store_schedule_start(xbase::table& t, std::string_view typed);
// A date typed in a registration form's cell `column` on the current row: "regdatum" and
// "regdatum2" (a two-digit year gets the century 20), or the groundwater form's year
// ("regjaar") and week ("regweek"), which share `jaarmaand`.
void store_registration_date(xbase::table& t, std::string_view column, std::string_view typed);
// The number typed in a registration form's entry-number cell: every row of the current
// entry renumbered within its form (first six characters, a number 0 changes nothing). The
// refusal (the text the user is told) when the form has that number already, else empty.
std::string store_entry_number(xbase::table& t, std::string_view typed);
// The days typed in the schedule's duration cell, on the row and its head row.
void store_schedule_days(xbase::table& t, std::string_view typed);
// The alternative item number typed on the current row (an item's text row), without
// trailing blanks.
void store_alternative_number(xbase::table& t, std::string_view typed);
// The discipline typed in a build-up line's discipline cell (`sapdisp`), without trailing
// blanks; an empty one is refused with the text the user is told, nothing stored. Nothing
// on a document without the column.
std::string store_line_discipline(xbase::table& t, std::string_view typed);
// The company unit (`sapbo`) chosen on the current item row: its head or text row takes it
// too, and the totals are made again; the same unit changes nothing.
void store_company_unit(xbase::table& t, calc_interface& calc, const std::string& unit);

// A text typed or chosen in an inspection point's cell `field` (its action, moment,
// frequency, report, article, deviation, check or remark), without trailing blanks;
// nothing on a document without the column.
void store_plan_text(xbase::table& t, std::string_view field, std::string_view typed);
// The amount typed in a registration form's amount cell, kept in the row's `tekst` at
// positions 51 to 60; false, nothing stored, when it does not fit (10000000,00 or more,
// below -999999,99).
bool store_form_amount(xbase::table& t, double amount);
// The refusal of a quantity typed (the text the user is told), or empty: a negative one in
// a bestek or agreement that is no calculation-only document.
std::string quantity_refusal(const locals& l, double quantity);
// A quantity typed on the current row in place of `old_quantity`, given to the engine; the
// first line of an item or calculation line loses its workbook name then. True when it
// did, so the row is drawn again.
bool store_row_quantity(xbase::table& t, calc_interface& calc, double old_quantity,
                        double quantity);

// The risk settlement's date typed on the current row (`rrdatum`, a framework document's
// column), as typed; nothing on a document without the risk columns.
void store_risk_date(xbase::table& t, std::string_view typed);
// The risk product chosen on the current row: a calculation line keeps it in its own
// `rrproduct`, an item in its administration record (`admi`; none when null).
void store_row_risk_product(xbase::table& t, xbase::table* admi, const std::string& code);
// The risk amount typed on the current row: a part-23 calculation line's first line keeps
// it in its own `rrbedrag`, an item in its administration record.
void store_row_risk_amount(xbase::table& t, xbase::table* admi, double amount);

// A production norm that is a letter (P, N, T, L): the quantity follows another figure.
bool letter_norm(const std::string& norm);
// The production typed in a build-up line's production cell (a comma read as the point):
// stored as the line's norm, the line's quantity following it. On a work package each of
// its lines with a letter norm follows instead, and with adjusted tender prices the price
// is taken over once after them. `select` selects the document table again after each step
// of the engine; the package's head is current after.
void store_line_production(xbase::table& t, calc_interface& calc, locals& l,
                           const std::string& typed, const std::function<void()>& select);
// A build-up line's norm figure typed in its calculation column ("prod_kader",
// "aant_norm" or "hvrtarief"), the line's quantity worked out again after it. The
// document's settings, read at its next opening, then show the figure's column.
void store_norm_figure(xbase::table& t, calc_interface& calc, std::string_view field,
                       double value);
// A build-up line's own surcharge typed: `field` "perc1" (purchase) or "perc2" (sale);
// the surcharge elements over the line's tariff are priced again.
void store_line_surcharge(xbase::table& t, calc_interface& calc, std::string_view field,
                          double percentage);
// A surcharge typed on a tariff of the document's list (`field` "perc1", "perc2" or
// "perc3"): the surcharge elements over the tariff are priced again and, with
// `refresh_prices`, the tender prices of the items using it.
void store_list_surcharge(xbase::table& t, calc_interface& calc, std::string_view field,
                          double percentage, bool refresh_prices);
// A price typed on a tariff of the document's list: `column` 1 its price (its own, but
// under project tariffs only the shown one), 2 the purchase price stored as its surcharge
// over `base`, 3 the sale price as the surcharge over `base` raised by the first two; then
// as `store_list_surcharge`.
void store_list_price(xbase::table& t, calc_interface& calc, int column, double price, double base,
                      bool project_tariffs, bool refresh_prices);
// The master column of the document's tariff list clicked on the tariff `t` stands on: an
// own price made to follow the master data (the master's price kept in `hoeveelhd` when
// the list takes master prices), a followed price made the tariff's own. Nullopt when an
// own price cannot follow: fixed prices, or no such element.
struct own_price_switch
{
    bool own = false; // the tariff's price is its own now
    bool from_master = false;
    double master_price = 0;
};
std::optional<own_price_switch> own_price_switch_of(xbase::table& t, const locals& l,
                                                    master_data& data, bool supplier_prices);
// The switch stored: the mark set or cleared, the surcharge elements over the tariff
// priced again and, with automatic prices, the tender prices of the items using it.
void store_own_price_switch(xbase::table& t, const locals& l, calc_interface& calc,
                            const own_price_switch& s);
// The purchase price (or, `sale`, the sale price) typed on a build-up line, stored as the
// line's surcharge over the tariff's price (the sale price over the purchase price, so
// over `tariff_price` raised by `perc1`), to three decimals; false, nothing stored, at a
// base price of 0.
bool store_line_price(xbase::table& t, bool sale, double price, double tariff_price);
// The work kind typed on the current row; a heading's or item's text row gives it to the
// head and build-up rows of every item under it, a work package's head line to the
// package's lines. True when rows besides the current one were written.
bool store_work_kind(xbase::table& t, double kind);
// The expected figure typed on an item row, stored on it and its other row; the tail items
// 92-94 take their share of the expected total of the main items at `total` (the
// administration's total; none when 0). The table's position is kept.
void store_expected(xbase::table& t, double typed, double total);
// The fixed mark flipped on the current item row (the space bar in its cell): its head
// and text row both take the opposite of the current row's mark, so that rows that
// disagree come to agree. Answers the new mark.
bool store_fixed_mark(xbase::table& t);

// The workbook's defined name chosen for the current row's quantity (F3 on a link row);
// an empty one removes the link (Ctrl+F3).
void store_link_name(xbase::table& t, const std::string& name);

// The price typed on a row of item `item` (unit `unit`) in the estimate's price column or,
// `administration`, the administration's, stored on its head record: the amount of the
// item's quantity at that price, rounded to the document's decimals; for a tail item
// without a quantity (not 96) its percentage of the total (the administration's totals in
// the administration module); a budget item not in "st" its percentage of the total with
// subtotals. The percentage is kept for 96, 99 and a tail item priced from the total, in
// the administration for 92-94, 96 and, in a call-off order or an agreement of 2015 on, 91.
// False, nothing stored, when the amount would pass 9999999,99. The table's position is kept.
bool store_item_price(xbase::table& t, const locals& l, calc_interface& calc,
                      const std::string& item, const std::string& unit, double value,
                      bool administration);

// An amount typed on an item, in the estimate's or, with `administration`, the
// administration's amount column: its percentage cleared, and a head with a price but no
// quantity given the quantity the amount buys. The table's position is kept.
void store_item_amount(xbase::table& t, calc_interface& calc, double amount,
                       bool administration);

} // namespace tarnok::document
