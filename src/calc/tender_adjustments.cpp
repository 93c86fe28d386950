// Adjusting the tender prices of a whole estimate: indexing them by one percentage, and
// bringing the estimate to a given final total through the one-off costs, profit and risk
// or the tender prices. Each adjustment is one undo step.
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/row_plain_text.h"
#include "document/undo_interface.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <cmath>
#include <set>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// Totals are compared in whole cents: doubles of equal amounts need not be equal.
long long cents(double amount)
{
    // llround gives the nearest whole cent, halves away from zero: 0.1 + 0.2 and 0.3 both become
    // 30, though the doubles differ.
    return std::llround(amount * 100);
}

// The head rows of the priced items of the subtotal in main order: main items of part 23
// whose number does not begin with "9", variations included.
std::vector<long> subtotal_items(table& t)
{
    // Record numbers are gathered before anything is written, so callers can change the rows
    // without disturbing the walk. The table is left in order zp1, away from its starting row.
    std::vector<long> rows;
    t.set_order("zp1");
    for (t.seek(value("23"), {.near = true}); !t.eof() && part(t) == "23"; t.skip(1)) {
        const std::string item = item_of(t);
        if (item.starts_with("9")) break;
        if (regelnr(t) == 0 && indicatief(t).ends_with("000")) rows.push_back(t.recno());
    }
    return rows;
}

std::string busy_with(const table& t)
{
    return text::rtrim("Bezig met bestekspost: " + item_of(t) + " " +
                       text::left(document::row_plain_text(t), 40));
}

} // namespace

bool calc::indexereninschrijfprijzen()
{
    if (!window_->close_cell_editor()) return false;
    window_->index_dialog();
    return true;
}

void calc::refresh_totals()
{
    s_.select(alias_).set_order("zp1");
    recalcall();
}

bool calc::indexereninschrijfprijzen(double change)
{
    // The change is a percentage to add: 5 gives p = 105 and -10 gives p = 90. At -100 the prices
    // would all become zero, so the call is refused before an undo step is opened.
    const double p = 100 + change;
    if (p == 0) return false;
    undo_interface* undo = window_->undo();
    {
        table& t = s_.select(alias_);
        xbase::position_guard keep(t);
        t.clear_filter();
        const std::vector<long> items = subtotal_items(t);
        l_.s_totaal = 0;
        if (undo) undo->nieuw("Indexeren inschrijfprijzen");
        const int decimals = price_decimals();
        for (const long recno : items) {
            t.go(recno);
            window_->status(busy_with(t));
            if (undo) undo->nieuweactie("DIVERSE", "23", item_of(t));
            double amount = numeric(t, "calcbedrag");
            // Without an amount there may still be a price, for instance at quantity zero; it is
            // indexed by itself and the item adds nothing to the sum.
            if (amount == 0) {
                t.set("prijs", text::round(numeric(t, "prijs") / 100 * p, decimals));
                continue;
            }
            amount = amount / 100 * p;
            if (const double q = numeric(t, "hoeveelhd"); q != 0) {
                // The unit price is rounded first and the amount is computed back from it, so that
                // quantity times price agrees with the stored amount to the cent. An item without
                // a quantity gets just its scaled amount and keeps its price.
                const double unit = step_rounded(amount / q);
                amount = text::round(q * unit, 2);
                t.set("prijs", unit);
            }
            l_.s_totaal += amount;
            t.set("calcbedrag", amount);
        }
        recalcall();
    }
    if (undo) undo->nieuwafsluiten();
    window_->repaint();
    window_->zetpositie();
    window_->refresh_toolbar();
    window_->status({});
    return true;
}

bool calc::bewerkeindprijs()
{
    if (!window_->close_cell_editor()) return false;
    if (framework()) {
        window_->inform("De aannemingssom kan in een overeenkomst niet aangepast worden.",
                        "Aannemingssom aanpassen", 64);
        return false;
    }
    window_->final_total_dialog();
    return true;
}

// One "Aanpassen": the target, the rounds and what the undo step has recorded.
struct calc::final_total_pass
{
    calc& c;
    table& t;
    const final_total_request& r;
    undo_interface* undo;
    int high;
    double target = 0;
    std::set<std::string> recorded{};

    double current() const { return c.l_.s_totaal + c.l_.s_subtot; }
    double target_from_typed() const
    {
        if (!r.including) return r.amount;
        // The gap including VAT is brought back to one without VAT at the high rate. With a rate
        // of 21, 1331 asked, 1210 reached and a current total of 1000, the gap of 121 becomes 100
        // and the target 1100. Items at another rate make this an estimate, which reached()
        // corrects from the new totals.
        return text::round((r.amount - c.l_.s_totaalincl) * 100 / (100 + high) + current(), 2);
    }
    // After a round: whether the total asked is reached; if not, the next target.
    bool reached()
    {
        if (!r.including) return cents(target) == cents(current());
        if (cents(c.l_.s_totaalincl) == cents(r.amount)) return true;
        target = target_from_typed();
        return false;
    }
    void record(const std::string& action, const std::string& item)
    {
        if (!undo) return;
        // Rounds come back to the same items, so an item gets one DIVERSE action per step; other
        // actions are passed on each time.
        if (action == "DIVERSE" && !recorded.insert(item).second) return;
        undo->nieuweactie(action, "23", item);
    }
    // The head row of an item, or 0.
    long head(const std::string& item)
    {
        t.set_order("zp1");
        // On success the table stays on the head row, where one_off_costs reads its text. Zero can
        // stand for not found because record numbers start at 1.
        return t.seek(value("23" + item + "00")) ? t.recno() : 0;
    }
    long insert(const std::string& item, const std::string& text)
    {
        long first = 0;
        for (int line : {0, 1}) {
            t.append_blank();
            t.set("bestekdeel", "23");
            t.set("indicatief", item + "00");
            t.set("regelnr", line);
            t.set("hoofdcode", "000000");
            set_if(t, "defi_inh", "00");
            set_if(t, "tekstrtf", text);
            set_if(t, "tekst", text);
            if (line == 0) first = t.recno();
        }
        return first;
    }
    void set_text(const std::string& item, const std::string& text)
    {
        t.set_order("zp1");
        for (t.seek(value("23" + item + "00")); !t.eof() && indicatief(t) == item + "00";
             t.skip(1)) {
            set_if(t, "tekstrtf", text);
            set_if(t, "tekst", text);
        }
    }

    void one_off_costs()
    {
        std::string text = "Afronding eenmalige kosten";
        long row = head("918870");
        if (row) {
            if (text::left(document::row_plain_text(t), 7) == "Korting") text = "Korting";
        } else {
            row = insert("918870", text);
            record("NIEUWPOST", "918870");
        }
        // The new amount may feed percentages further down. If it counts in the base of a 5 %
        // item, a gap of 100 moves the total by 105; the next round corrects by -5 and leaves
        // 0.25. Ten rounds bound the loop if the cents never meet.
        for (int round = 0; round < 10; ++round) {
            record("DIVERSE", "918870");
            const double d = target - current();
            // set_text leaves the table past the item, so each round returns to the head row.
            t.go(row);
            const double amount = numeric(t, "calcbedrag") + d;
            t.set("calcbedrag", amount);
            // Price 1 and a quantity equal to the amount keep quantity times price in agreement
            // with it.
            t.set("prijs", 1.0);
            t.set("hoeveelhd", amount);
            set_text("918870", text);
            c.recalcall();
            if (reached()) break;
        }
        // The total row repeats the one-off costs and recompute leaves it out of the tail, so
        // adding it after the rounds does not move the total; recalcall fills in its amount.
        if (!head("919990")) {
            insert("919990", "Totaal eenmalige kosten");
            c.recalcall();
            record("NIEUWPOST", "919990");
        }
        if (c.window_->add_heading("91")) record("NIEUWPOST", "91");
    }

    void profit_and_risk()
    {
        long row = head("949990");
        if (!row) {
            row = insert("949990", "Winst en risico");
            record("NIEUWPOST", "949990");
        }
        for (int round = 0; round < 10; ++round) {
            record("DIVERSE", "949990");
            const double d = target - current();
            t.go(row);
            t.set("calcbedrag", numeric(t, "calcbedrag") + d);
            // A percentage left on the row could make recalcall overwrite the amount just set.
            t.set("calcperc", 0.0);
            if (t.has_field("insbedrag")) t.set("insbedrag", numeric(t, "insbedrag") + d);
            c.l_.s_subtot += d;
            if (d != 0) c.recalcall();
            if (cents(target) == cents(current())) break;
        }
    }

    void tender_prices()
    {
        for (int round = 0; round < 10; ++round) {
            // The factor is a percentage over the whole total, while just the subtotal items are
            // scaled. With 800 of items, a fixed 200 in the tail and a target of 1100 it is 110:
            // the items become 880 and the total 1080, so further rounds close the rest.
            const double factor = target / (current() / 100);
            for (const long recno : subtotal_items(t)) {
                t.go(recno);
                c.window_->status(busy_with(t));
                record("DIVERSE", item_of(t));
                double amount = numeric(t, "calcbedrag") / 100 * factor;
                // Rounding goes through the unit price: 100 for quantity 3 gives 33.33 and so
                // 99.99.
                if (const double q = numeric(t, "hoeveelhd"); q != 0)
                    amount = text::round(q * text::round(amount / q, 2), 2);
                t.set("calcbedrag", amount);
            }
            c.recalcall();
            if (reached()) break;
        }
    }
};

bool calc::eindtotaalaanpassen(const final_total_request& request)
{
    table& t = s_.select(alias_);
    final_total_pass pass{*this, t, request, window_->undo(), high_rate(t)};
    pass.target = pass.target_from_typed();
    if (cents(pass.target) == 0 || cents(pass.target) == cents(pass.current())) return false;
    // Nothing to scale: the tender prices of an empty estimate stay as they are.
    if (request.method == 3 && cents(pass.current()) == 0) return false;
    // Opened after the refusals, so a request that changes nothing leaves no empty step.
    if (pass.undo) pass.undo->nieuw("Aanpassen eindtotaal");
    {
        xbase::position_guard keep(t);
        t.clear_filter();
        switch (request.method) {
        case 2:
            pass.profit_and_risk();
            break;
        case 3:
            pass.tender_prices();
            break;
        default:
            pass.one_off_costs();
        }
    }
    if (pass.undo) pass.undo->nieuwafsluiten();
    window_->repaint();
    window_->zetpositie();
    window_->refresh_toolbar();
    window_->status({});
    return true;
}

} // namespace tarnok
