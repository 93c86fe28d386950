// The estimate's amounts before printing: the cost check, the VAT bases and, when asked,
// the VAT or the tail items spread over the items of the print copy.

#include "app/procedures/questions.h"
#include "document/calc_interface.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/calculatie_line.h"
#include "reports/bestek/bestek_builder_p.h"

#include <cstdlib>
#include <unordered_map>

namespace tarnok {

namespace {

// Searching backwards from position 0 tests only the start of the text.
bool begins(const std::string& s, std::string_view start)
{
    return s.rfind(start, 0) == 0;
}

// Whole cents: a binary remainder below half a cent is no difference.
bool cents_left(double difference)
{
    // A difference of 0.004 counts as nothing, one of 0.006 as a cent.
    return text::round(difference, 2) != 0;
}

} // namespace

// Decides what enters the tender total. Items beginning "91" stay out, except 919990, unless this
// is an agreement or sub-order of version 2015 or later.
bool bestek_builder::counted_line(const print_row& r) const
{
    if (!main_item_line(r)) return false;
    const std::string n = item_number(r);
    if (!begins(n, "91") || n == "919990") return true;
    return (v_.s_overeenkomst || v_.s_deelopdracht) && v_.s_versie >= 2015;
}

// Moves the shared row cursor to `line` and leaves it there, since calculatieregel takes no row of
// its own.
double bestek_builder::item_amount(std::size_t line)
{
    job_.rawtemp.current = line;
    return calculatieregel(job_, true);
}

void bestek_builder::store_amount(std::size_t line, double amount, bool quantity_too)
{
    if (line == 0) return;
    print_row& head = job_.rawtemp.rows[line - 1];
    head.calcbedrag = amount;
    if (quantity_too) head.hoeveelhd = amount;
}

// Gives the amount that follows from a rounded unit price. With quantity 3, amount 100 and two
// decimals the price is 33.33 and the result 99.99. A zero quantity returns the amount unchanged
// and avoids the division.
double bestek_builder::rounded_to_price(std::size_t line, double amount) const
{
    const double q = line > 0 ? job_.rawtemp.rows[line - 1].hoeveelhd : 0;
    if (q == 0) return amount;
    return text::round(q * text::round(amount / q, v_.prijs_decimals), 2);
}

// Totals and VAT bases are built afresh from the counted lines. The spreading comes after, as it
// needs them, and the VAT goes first, so the tail is then spread over amounts that include it.
void bestek_builder::estimate_amounts()
{
    calccontrole(job_, doc_, true);
    const std::vector<print_row>& rows = job_.rawtemp.rows;
    tender_total_ = 0;
    vat_ = vat_bases{};
    vat_.hoog = high_rate_;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!counted_line(rows[i])) continue;
        double amount = item_amount(i);
        if (vorad_) {
            // The engine works out this item's surcharges before the list is read. Only entries
            // matching a non-empty selection add their three amounts.
            engine_of(job_).berekenkramelopslagen(true, item_number(rows[i]), false);
            if (locals_)
                for (const auto& unit : locals_->opslagen)
                    if (text::rtrim(unit[0]) == text::rtrim(selectie_) && !selectie_.empty())
                        amount += std::atof(unit[8].c_str()) + std::atof(unit[9].c_str()) +
                                  std::atof(unit[10].c_str());
        }
        tender_total_ += amount;
        const int code = rows[i].btw;
        (code == 2 ? vat_.code2 : code == 3 ? vat_.code3 : vat_.code1) += amount;
    }
    // Each base is rounded by itself, and code 3 carries no VAT. With a high rate of 21, bases of
    // 1000 and 500 give 210 + 30 = 240.
    vat_total_ =
        text::round(vat_.code1 * high_rate_ / 100, 2) + text::round(vat_.code2 * 6 / 100, 2);
    if (o_.c_btwverdelen == 1 && tender_total_ != 0) spread_vat();
    if (o_.c_staartverdelen == 1) spread_tail();
    if (v_.issap) erp_surcharges();
}

// The first pass raises the items by their VAT; the second pushes the rounding difference from
// item to item until one absorbs it.
void bestek_builder::spread_vat()
{
    const std::vector<print_row>& rows = job_.rawtemp.rows;
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (main_item_line(rows[i]) && i > 0) lines.push_back(i);
    double fresh = 0;
    for (std::size_t i : lines) {
        double amount = item_amount(i);
        const int code = rows[i - 1].btw;
        if (code == 2)
            amount += text::round(amount * 6 / 100, 2);
        else if (code != 3)
            amount += text::round(amount * high_rate_ / 100, 2);
        // Keeps amount and unit price in step, at the cost of cents: 121 for a quantity of 3
        // becomes 120.99, and the missing 0.01 goes into the difference below.
        amount = rounded_to_price(i, amount);
        store_amount(i, amount, begins(item_number(rows[i]), "95"));
        if (item_number(rows[i]) != "919990") fresh += amount;
    }
    double difference = tender_total_ + vat_total_ - fresh;
    for (std::size_t i : lines) {
        if (!cents_left(difference)) break;
        const double amount = item_amount(i);
        if (amount == 0) continue;
        const double before = amount + difference;
        const double after = rounded_to_price(i, before);
        store_amount(i, after, begins(item_number(rows[i]), "95"));
        // What this item could not take because of its unit price passes to the next one.
        difference = before - after;
    }
    if (cents_left(difference))
        xakkoord("Door het verdelen van de BTW over de begroting zijn er afrondingsverschillen.\n"
                 "Hierdoor wijkt de aannemingssom op de afdruk af van de aannemingssom op het "
                 "scherm.",
                 "", 64);
}

// Raises the ordinary items in proportion to their amounts, then removes the tail rows. Items
// beginning "95" are outside both sums and keep their rows.
void bestek_builder::spread_tail()
{
    std::vector<print_row>& rows = job_.rawtemp.rows;
    double total = 0, tail = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!counted_line(rows[i])) continue;
        const std::string n = item_number(rows[i]);
        if (begins(n, "95")) continue;
        const double amount = item_amount(i);
        total += amount;
        if (begins(n, "9")) tail += amount;
    }
    // With nothing but tail items there is no base to spread over, and the division below would be
    // by zero.
    if (!cents_left(total - tail)) return;
    double fresh = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (!main_item_line(rows[i]) || begins(item_number(rows[i]), "9")) continue;
        double amount = item_amount(i);
        // With a total of 1100 of which 100 is tail, an item of 200 gets 200 * 100 / 1000 = 20
        // extra.
        amount = rounded_to_price(i, amount + text::round(amount * tail / (total - tail), 2));
        store_amount(i, amount);
        fresh += amount;
    }
    double difference = total - fresh;
    std::string highest;
    double highest_amount = 0;
    for (std::size_t i = 1; i < rows.size() && cents_left(difference); ++i) {
        const std::string n = item_number(rows[i]);
        if (!main_item_line(rows[i]) || (begins(n, "9") && !begins(n, "95"))) continue;
        const double amount = item_amount(i);
        // Only an item that stays above 50 after the correction may take the difference.
        if (amount == 0 || amount + difference <= 50) continue;
        const double before = amount + difference;
        const double after = rounded_to_price(i, before);
        store_amount(i, after, begins(n, "95"));
        difference = before - after;
        if (highest.empty() || after > highest_amount) {
            highest = n;
            highest_amount = after;
        }
    }
    // Done after the passes above, because erasing shifts the row positions they rely on.
    std::erase_if(rows, [](const print_row& p) {
        const std::string n = item_number(p);
        return p.bestekdeel == "23" && begins(n, "9") && !begins(n, "95");
    });
    if (!cents_left(difference)) return;
    xakkoord("Door het verdelen van de staartposten over de begroting is er een "
             "afrondingsverschil. Dit afrondingsverschil wordt verwerkt in het bedrag van een "
             "bestekspost. De prijzen per eenheid van de besteksposten worden hierdoor niet "
             "afgedrukt.",
             "", 64);
    // The rows moved up by the deletion: the item is found again by its number.
    // The remembered item may be a "95" one, which the deletion kept.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string n = item_number(rows[i]);
        // If no item was large enough to be remembered, the first ordinary item takes the
        // remainder.
        if (!main_item_line(rows[i]) || (highest.empty() ? begins(n, "9") : n != highest))
            continue;
        // Stored without rounding to the unit price, so price times quantity no longer gives this
        // amount; the option set below therefore leaves the unit prices out.
        store_amount(i, item_amount(i) + difference, begins(n, "95"));
        break;
    }
    o_.c_geenprijspereenheid = 1;
}

// Adds up material and surcharges over the qualifying rows. It runs last, so tail rows already
// removed are not seen.
void bestek_builder::erp_surcharges()
{
    std::unordered_map<long, const bestek_copy_row*> by_record;
    // The map points into doc_.rows, which must not change while it is in use.
    for (const bestek_copy_row& r : doc_.rows)
        by_record[r.p.recno] = &r;
    for (const print_row& p : job_.rawtemp.rows) {
        if (p.bestekdeel != "23" || position(p) != "CC" || p.aard_regel == "W") continue;
        if (begins(item_number(p), "9")) continue;
        const auto it = by_record.find(p.recno);
        if (it == by_record.end()) continue;
        const std::string& qual = it->second->sapqual;
        // Code "A" qualifies; an empty code does so only when the row has a second percentage.
        if (!(qual == "A" || (qual.empty() && p.perc2 != 0))) continue;
        const double with = ask_engine(
            job_, p.recno, [](calc_interface& e) { return e.gettariefbedrag(nullptr, nullptr); });
        // The same tariff is asked again while `bare` exists. With 12 and 10 at quantity 5,
        // material_ grows by 60 and surcharges_ by 10.
        const double without = ask_engine(job_, p.recno, [](calc_interface& e) {
            const without_surcharges bare(e);
            return e.gettariefbedrag(nullptr, nullptr);
        });
        material_ += with * p.hoeveelhd;
        surcharges_ += (with - without) * p.hoeveelhd;
    }
}

} // namespace tarnok
