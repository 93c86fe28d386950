/*
 * Prices items from their build-up lines and writes the result, with a matching unit price, to
 * each item's head row. A refresh first gathers record numbers in zp1 order, because pricing moves
 * the table and writes to it. Flat documents are then totalled in one pass; layered ones, or those
 * with separately priced sub-items, take sub-items first so that main items can add them up. Main
 * totals go through store_amount, which leaves fixed rows alone and then updates tail items and
 * budget. Item-range surcharges wait on a shared counter until the outermost refresh is done.
 */
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/undo_interface.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// Both 0 and 1 count as no percentage, so a row holding either value takes its amount directly in
// write_amount.
bool has_percentage(const table& t, const char* field)
{
    const double p = numeric(t, field);
    return p != 0 && p != 1;
}

} // namespace

// A configured step above zero wins. Otherwise the step is 0.001 with three price decimals and
// 0.01 with any other number.
double calc::rounding_step() const
{
    if (l_.calc_afronding > 0) return l_.calc_afronding;
    return price_decimals() == 3 ? 0.001 : 0.01;
}

// Builds the zp1 key of a head row: item 210100 gives 23, then 21010000 padded to the width of
// indicatief, then 1 or 0 for a variation or not. That last character comes from the row t stands
// on, so t must be on a row of the same kind as the head being sought.
std::string calc::head_key(const table& t, const std::string& item) const
{
    const int width = t.field(t.field_index("indicatief")).width;
    return "23" + text::padr(item + "00", width) + (is_variation(t) ? "1" : "0");
}

void calc::setinschrijfbedrag(table& t, double amount, std::optional<double> price)
{
    store_amount(t, amount, price);
}

// Without a given price, one is derived from the quantity on the current row: 100 over 3 gives
// 33.33, and a zero quantity gives 0. write_amount may still replace it for a lump-sum variation.
void calc::store_amount(table& caller, double amount, std::optional<double> price)
{
    // Read before anything else, since caller may be the very table that the select and seek below
    // move.
    const std::string caller_item = item_of(caller);
    {
        xbase::position_guard keep(s_, {alias_});
        table& t = s_.select(alias_);
        const double row_quantity = numeric(t, "hoeveelhd");
        double unit_price = price               ? *price
                            : row_quantity != 0 ? text::round(amount / row_quantity, 2)
                                                : 0;
        // These items hold their amount as a quantity times 1, so a derived price gives way to 1.
        // An explicit price is kept.
        if (!price &&
            (starts_with_any(caller_item, {"91", "92", "93", "94", "95", "96"}) || lump_sum(t)))
            unit_price = 1;
        hide_tabs(t);
        bool found = true;
        if (!is_head_row(t)) {
            t.set_order("zp1");
            found = t.seek(value(head_key(t, caller_item)));
        }
        // A head marked vast keeps both its amount and its price, yet the recalculations below
        // still run.
        if (found && !logical_of(t, "vast")) write_amount(t, amount, unit_price);
    }
    // The percentage tail items follow even when the item's head row is missing.
    if (starts_with_any(caller_item, {"92", "93", "94", "96"})) recalcall();
    recalcbudget();
}

// Expects t on the head row to be written and leaves it there. The amount can be changed by
// rounding, and for percentage-driven tail items it is not written at all.
void calc::write_amount(table& t, double amount, double unit_price)
{
    const std::string item = item_of(t);
    const double q = numeric(t, "hoeveelhd");
    const int pd = price_decimals();
    // The amount is rebuilt from a rounded unit price so that price times quantity matches it.
    // With 100 over 3 and step 0.01, the price becomes 33.33 and the amount 99.99; rounding up
    // gives 33.34 and 100.02. The addend stays just under one half so that a price already on a
    // step is not pushed to the next one.
    if (q != 0 && !starts_with_any(item, {"91", "92", "93", "94", "95"}) && !lump_sum(t)) {
        const double step = rounding_step();
        const double e = l_.calc_afrondingboven ? 0.49999999 : 0;
        const double p = text::round(amount / q / step + e, 0) * step;
        amount = text::round(text::round(p, pd) * q, pd);
    }
    // An ordinary main item is left out here: its insbedrag is not overwritten when the calculated
    // amount changes.
    const bool copy = t.has_field("insbedrag") &&
                      (item.starts_with("9") || is_sub_item(item) || is_variation(t));
    if (is_variation(t)) {
        t.set("calcbedrag", amount);
        if (t.has_field("insbedrag")) t.set("insbedrag", amount);
        // A lump-sum variation carries its amount as quantity with price 1, and the row after it
        // gets the same pair. The guard brings t back before the price is written at the end.
        if (lump_sum(t)) {
            t.set("hoeveelhd", amount);
            xbase::position_guard keep(t);
            t.skip(1);
            if (!t.eof()) {
                t.set("hoeveelhd", amount);
                t.set("prijs", 1.0);
            }
            unit_price = 1;
        }
    } else {
        const double old = numeric(t, "calcbedrag");
        // An unchanged amount is not passed on to recalc, except for 96 items, which go through
        // every time.
        if (amount != old || item.starts_with("96")) {
            // A real percentage determines the amount of these tail items, so the incoming amount
            // is ignored. The setting lifts this for 92, 93 and 94 but not for 96.
            const bool percentage_driven =
                starts_with_any(item, {"92", "93", "94", "96"}) && has_percentage(t, "calcperc") &&
                !(starts_with_any(item, {"92", "93", "94"}) && l_.calc_nietdoorrekenen929394 == 1);
            if (!percentage_driven) {
                t.set("calcbedrag", amount);
                if (copy) t.set("insbedrag", amount);
                recalc(old, amount);
            }
        }
        // Read back from the row instead of using amount, because a percentage-driven item may
        // have kept its old value.
        if (is_main_item(item) && starts_with_any(item, {"91", "92", "93", "94", "95", "96"}))
            set_number(t, "hoeveelhd", numeric(t, "calcbedrag"));
    }
    set_number(t, "prijs", unit_price);
}

// A build-up line answers with its tariff amount and a row with regelnr 0 with its own calcbedrag.
// Other rows look up the head of their item, giving 0 when there is none.
double calc::retrievebedrag(table& t)
{
    xbase::position_guard keep(s_, {t.alias()});
    s_.select(t.alias());
    if (is_build_up_line(t)) return gettariefbedrag();
    if (regelnr(t) == 0) return numeric(t, "calcbedrag");
    const std::string item = item_of(t);
    t.set_order("zp1");
    return t.seek(value(head_key(t, item))) ? numeric(t, "calcbedrag") : 0;
}

// Reprices the item at the document's current row. False means the row has no full item number or
// lies outside part 23; with admi_isrisicoraam set it returns true without pricing anything.
bool calc::prijsovernemen_item(bool repaint, bool no_undo, bool after_delete)
{
    table& t = document();
    if (text::len(item_of(t)) < 6) return false;
    if (l_.admi_isrisicoraam) return true;
    std::string first = item_of(t), last = first;
    {
        xbase::position_guard keep(s_, {alias_});
        s_.select(alias_);
        if (part(t) != "23") return false;
        // In a flat document a sub-item is priced together with its main item. From 210103 the
        // walk goes back to 210100 and the range becomes 210100 to 210109. If no main item is met,
        // first stays at the current item.
        if (!l_.level && !l_.subpostafprijzen) {
            while (!t.bof() && part(t) == "23" && is_sub_item(item_of(t)))
                t.skip(-1);
            if (!t.bof() && part(t) == "23" && is_main_item(item_of(t))) first = item_of(t);
            last = text::left(first, 5) + "9";
        }
        inschrijfprijzenrefresh(first, last, no_undo, "", after_delete);
    }
    if (repaint) window_->repaint();
    return true;
}

// The row number is ignored; the item is taken from the document's current row.
void calc::prijsovernemen(int, bool repaint, bool no_undo, bool after_delete)
{
    prijsovernemen_item(repaint, no_undo, after_delete);
}

// Returns false when the user declines as well as when the refresh reports nothing written.
bool calc::inschrijfprijzenrefresh()
{
    if (l_.admi_isrisicoraam) return false;
    if (!window_->ask_yes_no("Alle inschrijfprijzen aanpassen aan de tarieven?",
                             "Inschrijfprijzen"))
        return false;
    const bool wrote = refresh_items({}, {}, false, {}, false, true);
    window_->repaint();
    return wrote;
}

void calc::inschrijfprijzenrefresh(const std::string& first, const std::string& last, bool no_undo,
                                   const std::string& tariff, bool after_delete)
{
    refresh_items(first, last, no_undo, tariff, after_delete, false);
}

// The items whose build-up uses the tariff (a line's number beginning with it), with their
// main items' sub-items: the six-character numbers of their head rows, which the journal's
// before-image of the step reads.
std::vector<std::string> calc::items_using(table& t, const std::string& tariff)
{
    // Expects the zp1 order to be set already. Rows of one item then lie together, which is why
    // comparing with the last entry is enough to keep out duplicates.
    std::vector<std::string> mains;
    for (t.seek(value("23")); !t.eof() && part(t) == "23"; t.skip(1)) {
        if (!is_build_up_line(t) || !trimmed_text(t, "hoofdcode").starts_with(tariff)) continue;
        const std::string main = text::left(item_of(t), 5);
        if (mains.empty() || mains.back() != main) mains.push_back(main);
    }
    std::vector<std::string> items;
    // A second pass, because the use may sit in one sub-item only: a hit in 210103 brings in
    // 210100 and its other sub-items too.
    for (const std::string& main : mains)
        for (t.seek(value("23" + main));
             !t.eof() && part(t) == "23" && text::left(item_of(t), 5) == main; t.skip(1)) {
            const std::string item = item_of(t);
            if (is_head_row(t) && text::len(item) == 6 && (items.empty() || items.back() != item))
                items.push_back(item);
        }
    return items;
}

// Selects rows by one of three rules: everything, the items using a tariff, or the range from
// first to last. An empty tariff means the range applies unless everything is set.
bool calc::refresh_items(const std::string& first, const std::string& last, bool no_undo,
                         const std::string& tariff, bool after_delete, bool everything)
{
    if (l_.admi_isrisicoraam) return false;
    const element_memo_scope master_prices(*this);
    window_->set_busy(true);
    // Clears the busy state on every way out, including an exception during pricing.
    const struct idle_after
    {
        calc_window& w;
        ~idle_after() { w.set_busy(false); }
    } idle{*window_};
    undo_interface* undo = no_undo ? nullptr : window_->undo();
    if (undo && !undo->disabled)
        undo->nieuw("Inschrijfprijzen aanpassen");
    else
        undo = nullptr;
    bool wrote = false;
    {
        xbase::position_guard keep(s_, {alias_});
        table& t = s_.select(alias_);
        hide_tabs(t);
        t.set_order("zp1");
        std::vector<std::string> users;
        if (!tariff.empty()) {
            users = items_using(t, tariff);
            // A tariff refresh is journalled as one action listing its items, so the separate
            // action per item is switched off further down.
            if (undo) {
                std::string list;
                for (const auto& m : users)
                    list += "," + m;
                undo->nieuweactie("ALLESDOORREKENEN", "23", list);
            }
        }
        const auto selected_item = [&](const std::string& item) {
            if (everything) return true;
            if (!tariff.empty()) {
                return std::find(users.begin(), users.end(), item) != users.end();
            }
            // Each bound is compared over its own length, so 2101 to 2102 covers 210100 up to
            // 210299, and an empty bound is open.
            return text::left(item, text::len(first)) >= first &&
                   text::left(item, text::len(last)) <= last;
        };
        std::vector<priced_row> rows;
        const bool range = !everything && tariff.empty();
        // Lets the walk start at the next row when no row has the first number itself.
        xbase::seek_options near;
        near.near = true;
        for (t.seek(value("23" + (range ? text::rtrim(first) : std::string())), near);
             !t.eof() && part(t) == "23"; t.skip(1)) {
            const std::string item = item_of(t);
            // In zp1 order no later item can fall within the range again, so the walk can stop.
            if (range && !last.empty() && text::left(item, text::len(last)) > last &&
                text::len(item) == 6)
                break;
            // A variation's rows share their item's number but are priced by the
            // administration: taken in, their build-up would count in the original item.
            if (text::len(item) != 6 || is_variation(t)) continue;
            const bool head = is_head_row(t), line = is_build_up_line(t);
            if ((!head && !line) || !selected_item(item)) continue;
            rows.push_back({t.recno(), item, trimmed_text(t, "wpakket"), head, line});
        }
        const bool record = undo && tariff.empty();
        // The item-range surcharge elements follow once, after all items are priced.
        ++defer_elements_;
        // The counter has to come down on failure too; otherwise later refreshes would keep
        // postponing their surcharge elements.
        try {
            if (l_.level || l_.subpostafprijzen)
                wrote = refresh_by_item(t, rows, record, after_delete);
            else
                wrote = refresh_single_layer(t, rows, record, after_delete);
        } catch (...) {
            --defer_elements_;
            throw;
        }
        --defer_elements_;
    }
    // A nested refresh leaves its items for the outermost one. They are swapped out first, so the
    // shared list is empty before recalc_item_ranges runs.
    if (defer_elements_ == 0 && !pending_items_.empty()) {
        std::vector<std::string> items;
        items.swap(pending_items_);
        recalc_item_ranges(items);
    }
    if (undo) undo->nieuwafsluiten();
    berekenkramelopslagen();
    window_->status("");
    return wrote;
}

// Each main head opens a group that runs to the next main item. Three totals are kept in whole
// mills to avoid drift: per package, per item, and for the main item including all its sub-items.
bool calc::refresh_single_layer(table& t, const std::vector<priced_row>& rows, bool record,
                                bool after_delete)
{
    bool wrote = false;
    undo_interface* undo = record ? window_->undo() : nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].head || !is_main_item(rows[i].item)) continue;
        const std::string main = rows[i].item;
        long long main_total = 0, package_total = 0, item_total = 0;
        std::size_t j = i;
        for (; j < rows.size(); ++j) {
            const priced_row& r = rows[j];
            if (j > i && is_main_item(r.item) && r.item != main) break;
            if (r.head && !r.item.starts_with("9")) {
                window_->status("Post " + r.item + " doorrekenen");
                if (undo) undo->nieuweactie("DOORREKENEN", "23", r.item);
            }
            t.go(r.recno);
            // A package head is no cost itself; its total is the sum of the lines in the package
            // and is written by close_package. Lines are rounded before adding: 3 times 1.333
            // counts as 4.00.
            if (r.line && !is_package_head(t)) {
                const long long c =
                    mills(text::round(numeric(t, "hoeveelhd") * gettariefbedrag(), 2));
                main_total += c;
                package_total += c;
                item_total += c;
            }
            const bool last_row = j + 1 >= rows.size() ||
                                  (is_main_item(rows[j + 1].item) && rows[j + 1].item != main);
            // last_row is tested first, which keeps the look at the next row inside the list here
            // and in the package test.
            const bool other_item = last_row || rows[j + 1].item != r.item;
            if (other_item || rows[j + 1].package != r.package) {
                if (!r.package.empty() && close_package(t, r.item, r.package, package_total))
                    wrote = true;
                package_total = 0;
            }
            if (other_item) {
                if (is_sub_item(r.item)) {
                    store_sub_item(t, r.item, item_total);
                    wrote = true;
                }
                item_total = 0;
            }
        }
        // A zero total leaves an amount on an item without build-up as it is. After a deletion
        // zero is stored as well, so that removing the last line clears the amount.
        if ((main_total != 0 || after_delete) && !main.starts_with("95")) {
            t.go(rows[i].recno);
            store_amount(t, from_mills(main_total), std::nullopt);
        }
        // The loop's own increment then lands on the next main item.
        i = j - 1;
    }
    return wrote;
}

// Writes the total to the package's head line and returns false if there is none. The row found is
// checked again for kind and package before it is written.
bool calc::close_package(table& t, const std::string& item, const std::string& package,
                         long long total)
{
    xbase::position_guard keep(t);
    const int width = t.field(t.field_index("indicatief")).width;
    if (!t.seek(value("23" + text::padr(item + "CC", width) + "0" + text::padr(package, 12))))
        return false;
    if (trimmed_text(t, "aard_regel") != "W" || trimmed_text(t, "wpakket") != package)
        return false;
    set_number(t, "calcbedrag", from_mills(total));
    return true;
}

// The amount is made to fit a two-decimal price: 100 over quantity 3 is stored as 99.99. With
// quantity 0 the sum is stored as it is.
void calc::store_sub_item(table& t, const std::string& sub, long long total)
{
    const double sum = from_mills(total);
    const double q = gethvhsubpost(sub);
    const double amount = q != 0 ? text::round(text::round(sum / q, 2) * q, 2) : sum;
    xbase::position_guard keep(t);
    if (!t.seek(value(head_key(t, sub)))) return;
    set_number(t, "calcbedrag", amount);
    set_number_if(t, "insbedrag", amount);
}

// Sub-items must be stored before the second loop, which reads their calcbedrag from the table.
// Unless iscalcauto is 2, it only records the undo actions and changes no amounts.
bool calc::refresh_by_item(table& t, const std::vector<priced_row>& rows, bool record,
                           bool after_delete)
{
    undo_interface* undo = record ? window_->undo() : nullptr;
    bool wrote = false;
    std::vector<std::string> mains;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const priced_row& r = rows[i];
        const std::string main = text::left(r.item, 5) + "0";
        if (mains.empty() || mains.back() != main) {
            if (is_main_item(r.item) ? r.head : true) mains.push_back(main);
        }
        if (!r.head || !is_sub_item(r.item)) continue;
        window_->status("Post " + r.item + " doorrekenen");
        if (undo) undo->nieuweactie("DOORREKENEN", "23", r.item);
        // Relies on the collected order, in which an item's lines directly follow its head.
        const bool has_lines = i + 1 < rows.size() && rows[i + 1].line;
        if (l_.iscalcauto == 2 && (has_lines || after_delete)) {
            t.go(r.recno);
            const double amount = doorrekenen();
            t.go(r.recno);
            store_amount(t, amount, std::nullopt);
            wrote = true;
        }
    }
    if (l_.iscalcauto != 2) return wrote;
    for (const std::string& main : mains) {
        xbase::position_guard keep(t);
        if (!t.seek(value(head_key(t, main)))) continue;
        const long head = t.recno();
        window_->status("Post " + main + " doorrekenen");
        if (undo) undo->nieuweactie("DOORREKENEN", "23", main);
        // doorrekenen covers just the main item's own lines, so the stored sub-item amounts are
        // added to it: 200 of its own plus sub-items of 50 and 30 gives 280.
        long long sum = mills(doorrekenen());
        bool has_rows = false;
        for (t.skip(1);
             !t.eof() && part(t) == "23" && text::left(item_of(t), 5) == text::left(main, 5);
             t.skip(1)) {
            if (is_build_up_line(t)) has_rows = true;
            if (is_head_row(t) && is_sub_item(item_of(t))) {
                sum += mills(text::round(numeric(t, "calcbedrag"), 3));
                has_rows = true;
            }
        }
        // A main item with neither lines nor sub-items keeps the amount it has.
        if (has_rows) {
            t.go(head);
            store_amount(t, from_mills(sum), std::nullopt);
        }
    }
    return wrote;
}

} // namespace tarnok
