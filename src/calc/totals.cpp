/*
 * Works out the totals of an estimate and of its administration, which share one algorithm and
 * differ in the ledger passed along: the fields to read and the totals to write. A full pass sums
 * the main items, goes through the items beginning with 9 in document order and ends with VAT;
 * recalc and recalcadmi instead carry one changed amount through the stored totals. Both ways take
 * their rows from a remembered list of head rows. Sums are kept as integers in whole thousandths
 * and become doubles again when stored. Calculations move the shared table, so callers hold a
 * position guard around them.
 */
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <cstdlib>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

bool has_percentage(double p)
{
    // Both 0 and 1 mean that no percentage applies; the amount on the row then stands as it is.
    return p != 0 && p != 1;
}

// ROUND(base / 100 x percentage, 2), in thousandths.
long long percentage_of(long long base, double percentage)
{
    // A base of 1234.56 at 5 % is 61.728, rounded to 61.73 and returned as 61730.
    return mills(text::round(from_mills(base) / 100 * percentage, 2));
}

// VAT in whole thousandths of a cent-rounded amount: sum x rate / 100, halves away from 0.
long long vat_of(long long sum, int rate)
{
    const long long x = sum * rate; // in 1/100 000
    // Half a cent is added to the absolute value because integer division cuts towards zero; the
    // sign is put back afterwards. A sum of 1230 at rate 21 gives x = 25830 and 26 cents, thus
    // 260; -1230 gives -260.
    const long long cents = (std::llabs(x) + 500) / 1000;
    return (x < 0 ? -cents : cents) * 10;
}

} // namespace

calc::ledger calc::estimate_ledger()
{
    // The two totals are bound by reference: what recompute and follow_change assign to work and
    // tail lands directly in l_.
    return {"calcbedrag", "calcperc", l_.s_totaal, l_.s_subtot, false};
}

calc::ledger calc::administration_ledger()
{
    return {"admibedrag", "admiperc", l_.s_totaaladmi, l_.s_subtotadmi, true};
}

bool calc::framework() const
{
    return (l_.s_overeenkomst || l_.s_deelopdracht) && l_.s_versie >= 2015;
}

namespace {

std::string_view raw_trimmed(const table& t, int f)
{
    std::string_view v = f < 0 ? std::string_view() : t.raw(f);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    return v;
}

// The first key after every key of the item (its six bytes as stored), or empty when the
// item's bytes leave no plain successor.
std::string after_item(std::string_view item)
{
    // For 123450 the result is 123451. Bytes outside 0x21 to 0x7d give no key, and the walk then
    // goes on row by row.
    if (item.size() != 6) return {};
    for (char c : item)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7d)
            return {};
    std::string next(item);
    ++next.back();
    return next;
}

} // namespace

// visit gets true for a head row that counts and false for the other rows the walk stops at;
// returning false ends the walk. It must leave the table where it is, since the walk continues
// from the current row.
void calc::walk_main_heads(table& t, const std::string& key,
                           const std::function<bool(bool head)>& visit)
{
    t.set_order("zp1");
    const int f_part = t.field_index("bestekdeel"), f_ind = t.field_index("indicatief");
    const int f_text = t.field_index("tekst");
    const bool plain_text = f_text >= 0 && t.field(f_text).type == xbase::field_type::character;
    // With item numbers of eight characters an item is left as soon as the walk is past
    // every row its head can be.
    const bool jumps = t.field(f_ind).width == 8;
    xbase::seek_options near;
    near.near = true;
    for (t.seek(value(key), near); !t.eof() && raw_trimmed(t, f_part) == "23";) {
        const std::string_view ind = raw_trimmed(t, f_ind);
        const std::string_view item = ind.substr(0, std::min<std::size_t>(6, ind.size()));
        const bool main = item.size() == 6 && item[5] == '0';
        if (main && ind.ends_with("00")) {
            if (!visit(regelnr(t) == 0 && !is_variation(t) &&
                       !(plain_text ? t.raw(f_text).starts_with("TABS") : is_tabs(t))))
                return;
        } else {
            if (!visit(false)) return;
            // On row 123450CC the key is already past 12345600, so no head of the item can follow;
            // seeking from 123451 passes over the item's remaining rows. Those rows are not shown
            // to visit.
            if (jumps && item.size() == 6 && item[5] != ' ' &&
                t.raw(f_ind) > std::string(item) + "00") {
                // No row of this item after this one ends in "00".
                if (const std::string next = after_item(item); !next.empty()) {
                    t.seek(value("23" + next), near);
                    continue;
                }
            }
        }
        t.skip(1);
    }
}

// The head rows of the main items in document order.
std::vector<calc::head_row> calc::main_heads(table& t, bool tail_only)
{
    std::vector<head_row> heads;
    if (!t.has_tag("zp1")) return heads;
    walk_main_heads(t, tail_only ? "239" : "23", [&](bool head) {
        if (head) heads.push_back({t.recno(), item_of(t)});
        return true;
    });
    return heads;
}

std::vector<calc::head_row> calc::document_heads(table& t, bool tail_only)
{
    // A filter hides rows, so a filtered list is made fresh and not remembered.
    if (t.has_filter() || !t.has_tag("zp1")) return main_heads(t, tail_only);
    // The stamp covers the fields that decide which rows are heads and in which order. Amount
    // fields are left out of the list, so that writing amounts need not cost a new walk.
    std::uint64_t stamp = t.field_stamp(-1);
    for (const char* name : {"bestekdeel", "indicatief", "regelnr", "versie_rb", "tekst"})
        if (const int f = t.field_index(name); f >= 0) stamp = std::max(stamp, t.field_stamp(f));
    // In shared use the stamp never repeats: the walk is made every time.
    if (heads_.table != &t || heads_.stamp != stamp) {
        heads_ = {&t, main_heads(t), stamp};
    }
    if (!tail_only) return heads_.heads;
    // The walk from the tail's key finds the heads the whole walk finds there.
    const auto tail = std::find_if(heads_.heads.begin(), heads_.heads.end(),
                                   [](const head_row& h) { return h.item >= "9"; });
    return {tail, heads_.heads.end()};
}

// An item's amount in the totals: two decimals, a provisional sum its quantity; in the
// administration the amount as stored.
long long calc::amount_of(const table& t, const ledger& L) const
{
    if (L.admin) return mills(numeric(t, L.amount));
    if (item_of(t).starts_with("95")) return mills(text::round(numeric(t, "hoeveelhd"), 2));
    return mills(text::round(numeric(t, L.amount), 2));
}

void calc::set_amount(table& t, const ledger& L, long long amount)
{
    set_number(t, L.amount, from_mills(amount));
    if (!L.admin) set_number_if(t, "insbedrag", from_mills(amount));
}

calc::framework_split calc::split_work(table& t, const std::vector<head_row>& heads,
                                       const ledger& L)
{
    framework_split s;
    for (const head_row& h : heads) {
        if (h.item.starts_with("9")) continue;
        t.go(h.recno);
        const long long a = amount_of(t, L);
        // Kinds 3 and 2 go to their own sums; any other value counts as within the framework.
        const int kind = static_cast<int>(numeric(t, "inraam"));
        (kind == 3 ? s.extra : kind == 2 ? s.outside : s.within) += a;
    }
    return s;
}

long long calc::framework_amount(const std::string& item, const framework_split& s, double perc)
{
    // With 1000 within, 200 outside and 50 extra, 5 % gives 50 for an item beginning with 91 and
    // 60 for the others; the extra work is in neither base.
    return item.starts_with("91") ? percentage_of(s.within, perc)
                                  : percentage_of(s.within + s.outside, perc);
}

void calc::contributions(table& t, const std::vector<head_row>& heads, const ledger& L,
                         long long work, long long& tail)
{
    // A contribution is a percentage of the final sum, which includes the contribution itself.
    // With 980 before contributions and p = 2, 980 / 98 x 2 gives 20, which is 2 % of 1000. An
    // item with a fixed amount adds its share of the work to p and keeps its amount.
    double p = 0;
    long long sum = 0;
    for (const head_row& h : heads) {
        if (!h.item.starts_with("96")) continue;
        t.go(h.recno);
        const double perc = numeric(t, L.perc);
        const long long a = amount_of(t, L);
        if (has_percentage(perc))
            p += perc;
        else if (a != 0 && work != 0)
            p += static_cast<double>(a) / static_cast<double>(work) * 100;
        sum += a;
    }
    // At 100 % or more the share of the final sum has no value: the amounts stay.
    if (p == 0 || p >= 100) return;
    // The tail already contains the stored contributions; they are taken out so that the new ones
    // rest on the sum without them, and the new ones are added below.
    tail -= sum;
    long long fresh = 0;
    for (const head_row& h : heads) {
        if (!h.item.starts_with("96")) continue;
        t.go(h.recno);
        const double perc = numeric(t, L.perc);
        if (has_percentage(perc))
            set_amount(t, L, mills(text::round(from_mills(work + tail) / (100 - p) * perc, 2)));
        fresh += amount_of(t, L);
    }
    tail += fresh;
}

int high_vat_rate(bool d831, int yyyymmdd)
{
    // The field d831 outweighs the date. A date written as yyyymmdd compares as a plain number:
    // 20120930 gives 19, 20121001 gives 21.
    if (d831) return 16;
    return yyyymmdd >= 20121001 ? 21 : 19;
}

int calc::high_rate(const table& t) const
{
    return high_vat_rate(t.has_field("d831"), window_->today_yyyymmdd());
}

void calc::recalcall()
{
    recalcall(true);
}

void calc::recalcall(bool refresh)
{
    std::vector<head_row> heads;
    {
        xbase::position_guard keep(s_, {alias_});
        table& t = s_.select(alias_);
        recompute(t, estimate_ledger(), heads);
    }
    if (refresh) window_->refresh_toolbar();
    // The list filled by the first pass is handed on, which spares the administration a second
    // walk.
    administration_pass(refresh, heads);
}

void calc::recalcalladmi(bool refresh)
{
    std::vector<head_row> heads;
    administration_pass(refresh, heads);
}

void calc::administration_pass(bool refresh, std::vector<head_row>& heads)
{
    {
        xbase::position_guard keep(s_, {alias_});
        table& t = s_.select(alias_);
        if (!t.has_field("admibedrag")) return;
        recompute(t, administration_ledger(), heads);
    }
    if (refresh) window_->refresh_toolbar();
}

// `heads`, when not empty, are the main items' head rows as a walk of this table found
// them with nothing written since; the walk is made again only after rows came in.
void calc::recompute(table& t, const ledger& L, std::vector<head_row>& heads)
{
    t.clear_filter();
    if (heads.empty()) heads = document_heads(t);
    const long rows = t.reccount();
    long long work = 0;
    for (const head_row& h : heads) {
        if (h.item.starts_with("9")) continue;
        t.go(h.recno);
        work += amount_of(t, L);
    }
    const bool split = framework();
    const framework_split within = split ? split_work(t, heads, L) : framework_split{};
    berekenkramelopslagen();
    if (!L.admin && !geenrecalcopslagelementen) recalcopslagelemententarief("");
    // Rows appended by the surcharge calculations above show in the record count; the head rows
    // are then looked up again.
    if (t.reccount() != rows) heads = document_heads(t);

    long long base = work, one_off = 0, tail = 0;
    for (const head_row& h : heads) {
        if (!h.item.starts_with("9") || h.item.starts_with("99")) continue;
        t.go(h.recno);
        if (h.item == "919990") {
            // This row shows the one-off costs summed so far and is left out of tail, as they are
            // in it already.
            set_amount(t, L, one_off);
            continue;
        }
        const double perc = numeric(t, L.perc);
        if (split && starts_with_any(h.item, {"91", "92", "93", "94"})) {
            set_amount(t, L, framework_amount(h.item, within, perc));
        } else if (h.item >= "92" && has_percentage(perc) && !h.item.starts_with("96") &&
                   !(starts_with_any(h.item, {"92", "93", "94"}) &&
                     l_.calc_nietdoorrekenen929394 == 1)) {
            // Reached by percentage items from 92 on. Items beginning with 96 wait for
            // contributions(), which needs the finished tail, and 92 to 94 keep their stored
            // amounts when calc_nietdoorrekenen929394 is 1.
            set_amount(t, L, percentage_of(base, perc));
        }
        const long long a = amount_of(t, L);
        tail += a;
        if (h.item.starts_with("91")) one_off += a;
        // With issap, one-off costs and 92 items raise the base of later percentages. Work of
        // 1000, 100 one-off, 10 % on a 92 item and 5 % on a 94 item give 110 and 60.50; without it
        // they give 100 and 50.
        if (settings_.issap && starts_with_any(h.item, {"91", "92"})) base += a;
    }
    contributions(t, heads, L, work, tail);
    // Percentage rows beginning with 99 are taken over the finished sum and do not enter work or
    // tail.
    for (const head_row& h : heads) {
        if (!h.item.starts_with("99")) continue;
        t.go(h.recno);
        if (text::upper(trimmed_text(t, "eenheid")) == "%")
            set_amount(t, L, percentage_of(work + tail, numeric(t, L.perc)));
    }
    long long high = 0, low = 0;
    for (const head_row& h : heads) {
        // Its amount repeats the one-off items and would be taxed twice.
        if (h.item == "919990") continue;
        t.go(h.recno);
        const long long a = mills(numeric(t, L.amount));
        // Code 2 is the low rate and code 3 is untaxed; any other code, 0 included, falls under
        // the high rate.
        const int code = static_cast<int>(numeric(t, "btw"));
        if (code == 2)
            low += a;
        else if (code != 3)
            high += a;
    }
    const long long vat_high = vat_of(high, high_rate(t)), vat_low = vat_of(low, 6);
    const long long work_2 = mills(text::round(from_mills(work), 2));
    const long long tail_2 = mills(text::round(from_mills(tail), 2));
    L.work = from_mills(work_2);
    L.tail = from_mills(tail_2);
    // Work and tail are rounded before adding, so the total equals the sum of the stored figures.
    const double incl = from_mills(work_2 + tail_2 + vat_high + vat_low);
    if (L.admin) {
        l_.s_totaalincladmi = incl;
    } else {
        l_.s_btwhoog = from_mills(vat_high);
        l_.s_btwlaag = from_mills(vat_low);
        l_.s_totaalincl = incl;
    }
}

void calc::recalc(double old_amount, double new_amount)
{
    // The row has to hold the new amount already, because split_work and contributions read the
    // stored rows and not the two arguments.
    table& t = document();
    if (t.eof()) return;
    const std::string item = item_of(t);
    if (l_.admi_isrisicoraam || is_variation(t) || item.starts_with("99")) return;
    const ledger L = estimate_ledger();
    if (is_main_item(item)) {
        xbase::position_guard keep(s_, {alias_});
        s_.select(alias_);
        follow_change(t, L, item, mills(text::round(old_amount, 2)),
                      mills(text::round(new_amount, 2)));
    }
    if (l_.iscalcback >= 1 && l_.iscalcback <= 3 && typed_in_sheet) {
        back_calculate(t, old_amount - new_amount);
        window_->redraw_item();
    }
    window_->refresh_toolbar();
    recalcopslagelementen(item);
}

void calc::recalcadmi(double old_amount, double new_amount)
{
    table& t = document();
    if (t.eof() || !t.has_field("admibedrag")) return;
    const std::string item = item_of(t);
    if (l_.admi_isrisicoraam || is_variation(t) || item.starts_with("99")) return;
    if (is_main_item(item)) {
        xbase::position_guard keep(s_, {alias_});
        s_.select(alias_);
        follow_change(t, administration_ledger(), item, mills(old_amount), mills(new_amount));
    }
    window_->refresh_toolbar();
}

void calc::follow_change(table& t, const ledger& L, const std::string& item, long long old,
                         long long fresh)
{
    // Starts from the totals of the last calculation and moves them by the difference, so these
    // have to be up to date.
    long long work = mills(L.work), tail = mills(L.tail);
    const long long d = fresh - old;
    t.clear_filter();
    // Only the tail follows one changed amount, unless the framework split needs the work.
    const std::vector<head_row> heads = document_heads(t, !framework());
    if (!item.starts_with("9")) {
        work += d;
    } else {
        if (item.starts_with("91"))
            for (const head_row& h : heads)
                if (h.item == "919990") {
                    t.go(h.recno);
                    // The total row of the one-off costs moves by the same difference, but stays
                    // outside tail.
                    set_amount(t, L, mills(numeric(t, L.amount)) + d);
                }
        if (!item.starts_with("96")) tail += d;
    }
    if (l_.calc_nietdoorrekenen929394 == 0) {
        long long base = work;
        if (settings_.issap)
            for (const head_row& h : heads)
                if (h.item.starts_with("91") && h.item != "919990") {
                    t.go(h.recno);
                    base += amount_of(t, L);
                }
        const auto replace = [&](const head_row& h, long long amount) {
            t.go(h.recno);
            // The old amount is read from the row, so tail must be adjusted before set_amount
            // overwrites it.
            tail += amount - amount_of(t, L);
            set_amount(t, L, amount);
        };
        if (framework()) {
            const framework_split s = split_work(t, heads, L);
            for (const head_row& h : heads) {
                if (!starts_with_any(h.item, {"91", "92", "93", "94"}) || h.item == "919990")
                    continue;
                t.go(h.recno);
                if (const double perc = numeric(t, L.perc); perc != 0)
                    replace(h, framework_amount(h.item, s, perc));
            }
        } else {
            for (const head_row& h : heads) {
                if (h.item < "929990" || !starts_with_any(h.item, {"92", "93", "94"})) continue;
                t.go(h.recno);
                const double perc = numeric(t, L.perc);
                if (!has_percentage(perc)) continue;
                replace(h, percentage_of(base, perc));
                if (settings_.issap && h.item.starts_with("92")) base += amount_of(t, L);
            }
        }
    }
    contributions(t, heads, L, work, tail);
    // Work and tail are stored here; VAT and the total including VAT are left to recompute.
    L.work = from_mills(work);
    L.tail = from_mills(tail);
}

void calc::back_calculate(table& t, double d)
{
    xbase::position_guard keep(s_, {alias_});
    s_.select(alias_);
    const std::string item = item_of(t);
    const int width = t.field(t.field_index("indicatief")).width;
    t.clear_filter();
    t.set_order("zp1");
    std::vector<std::pair<long, int>> lines; // record and element type
    double labour = 0, equipment = 0;
    for (t.seek(value("23" + text::padr(item + "CC", width)));
         !t.eof() && item_of(t) == item && position(t) == "CC"; t.skip(1)) {
        if (!is_build_up_line(t) || is_package_head(t)) continue;
        int type = 0;
        if (data_.zoekelement(numeric(t, "calcset"), level_of(t), trimmed_text(t, "hoofdcode"),
                              settings_.extelementnr))
            if (table* tari = data_.master_table("tari"))
                type = static_cast<int>(numeric(*tari, "type"));
        const double cost = numeric(t, "hoeveelhd") * gettariefbedrag();
        if (type == 1) labour += cost;
        if (type == 2) equipment += cost;
        lines.push_back({t.recno(), type});
    }
    const int setting = l_.iscalcback;
    // Setting 1 scales labour, 2 equipment and 3 both; lines of another type keep their quantity.
    const double base = setting == 1 ? labour : setting == 2 ? equipment : labour + equipment;
    // d is old minus new. Going from 1000 to 1100 with 400 of labour gives d = -100 and f = 500 /
    // 400 = 1.25, so each labour quantity grows by a quarter and the cost by 100. Without a base
    // the factor is 1 and quantities keep their value.
    const double f = base != 0 ? (base - d) / base : 1;
    // Factor 0 would clear the quantities, and from a base of 0 a later change could not bring
    // them back.
    if (f == 0) return;
    for (const auto& [recno, type] : lines) {
        const bool adjusted = (type == 1 && setting != 2) || (type == 2 && setting != 1);
        if (!adjusted) continue;
        t.go(recno);
        t.set("hoeveelhd", numeric(t, "hoeveelhd") * f);
    }
}

void calc::storepercentage(table& t, double percentage)
{
    {
        xbase::position_guard keep(s_, {t.alias()});
        s_.select(t.alias());
        if (regelnr(t) != 0) {
            t.set_order("zp1");
            if (!t.seek(value("23" + item_of(t)))) return;
        }
        t.set("calcperc", percentage);
    }
    recalcall();
}

double calc::retrievepercentage()
{
    return text::round(numeric(document(), "calcperc"), 2);
}

void calc::setinschrijfbedragadmi(table& caller, double amount)
{
    xbase::position_guard keep(s_, {alias_});
    table& t = s_.select(alias_);
    const std::string item = item_of(caller);
    if (!t.has_field("admibedrag")) return;
    hide_tabs(t);
    if (!is_head_row(t)) {
        t.set_order("zp1");
        if (!t.seek(value(head_key(t, item)))) {
            // The position goes back before recalcbudget runs; the budget is recalculated even if
            // no head row exists.
            keep.restore();
            recalcbudget();
            return;
        }
    }
    const double q = numeric(t, "hoeveelhd");
    const std::string unit = text::upper(trimmed_text(t, "eenheid"));
    if (q != 0 && !starts_with_any(item, {"91", "92", "93", "94", "95"}) && unit != "GLD" &&
        unit != "EUR") {
        const int pd = price_decimals();
        // The amount is made to fit a rounded unit price: with two decimals, 100 for quantity 3
        // becomes 99.99. Items beginning with 91 to 95 and the units GLD and EUR keep the amount
        // as given.
        amount = text::round(text::round(amount / q, pd) * q, pd);
    }
    if (is_variation(t)) {
        t.set("admibedrag", amount);
    } else {
        const double old = numeric(t, "admibedrag");
        if (amount != old || item.starts_with("96")) t.set("admibedrag", amount);
        recalcadmi(old, amount);
    }
    keep.restore();
    recalcbudget();
}

void calc::invoegenbudget(bool no_paint)
{
    {
        xbase::position_guard keep(s_, {alias_});
        table& t = s_.select(alias_);
        t.set_order("zp1");
        // Earlier budget rows are removed first, so repeated calls leave one pair. The item is 99
        // padded with spaces to six characters, and each removal is followed by a new seek.
        for (t.seek(value("2399    ")); !t.eof() && part(t) == "23" &&
                                        text::left(t.get("indicatief").as_string(), 6) == "99    ";
             t.seek(value("2399    ")))
            t.remove();
        for (int line : {0, 1}) {
            t.append_blank();
            t.set("bestekdeel", "23");
            t.set("indicatief", "99    00");
            t.set("regelnr", line);
            set_if(t, "tekstrtf", "Budgetten");
            t.set("hoofdcode", "000000");
            set_if(t, "defi_inh", "00");
        }
    }
    if (!no_paint) window_->repaint();
}

} // namespace tarnok
