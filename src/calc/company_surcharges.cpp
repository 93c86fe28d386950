/*
 * Gathers the surcharges per company unit: one walk through the part "23" rows in zp1 order sums
 * the costs of a group, and the group is booked on its unit in l_.opslagen when the next head row
 * arrives. Rows whose item starts with 900 take their amount from those sums, so the groups they
 * draw on have to come earlier in the order. The units' result columns are text, cleared at the
 * start of a run and built up from there.
 */
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// The result columns of a mode (0-based): hours, material and services surcharges and the
// fixed hours amount.
struct result_columns
{
    int hours, material, services, fixed;
};

double column(const std::array<std::string, 14>& row, int index)
{
    return text::val(row[index]);
}

// Results are written wide enough for any amount, so that a sum never reads back as 0.
void add_to(std::array<std::string, 14>& row, int index, double amount)
{
    row[index] = text::str(text::round(column(row, index) + amount, 2), 15, 2);
}

} // namespace

// Points into l_.opslagen itself, so writing through the result changes the stored unit. The first
// row with the code wins; an unknown code gives nullptr.
std::array<std::string, 14>* calc::company_unit(const std::string& code)
{
    for (auto& row : l_.opslagen)
        if (row[0] == code) return &row;
    return nullptr;
}

// Returns the summed calcbedrag of the head rows walked, with the 900 rows already filled in. With
// totals_only the units receive the base costs themselves instead of the percentages over them.
double calc::berekenkramelopslagen(bool print, const std::string& prefix, bool totals_only)
{
    if (!settings_.issap) return 0;
    const result_columns cols = print ? result_columns{8, 9, 10, 13} : result_columns{5, 6, 7, 12};
    for (auto& row : l_.opslagen)
        for (int c : {cols.hours, cols.material, cols.services, cols.fixed})
            row[c].clear();
    xbase::position_guard keep(s_, {alias_});
    table& t = print ? s_.current() : s_.select(alias_);
    t.clear_filter();
    if (!t.has_tag("zp1")) return 0;
    t.set_order("zp1");

    struct group
    {
        std::string code;
        double hours = 0, material = 0, services = 0, count = 0;
    } pending;
    // Several groups can name the same unit, hence adding and not assigning. Ten hours at 40 with
    // a fixed 2 per hour gather 420; at 5 percent that books 21.00 for hours and 20.00 as the
    // fixed amount.
    const auto close = [&] {
        auto* unit = pending.code.empty() ? nullptr : company_unit(pending.code);
        if (!unit) return;
        double h = pending.hours, m = pending.material, s = pending.services;
        if (!totals_only) {
            h = text::round(h / 100 * column(*unit, 2), 2);
            m = text::round(m / 100 * column(*unit, 3), 2);
            s = text::round(s / 100 * column(*unit, 4), 2);
        }
        add_to(*unit, cols.hours, h);
        add_to(*unit, cols.material, m);
        add_to(*unit, cols.services, s);
        add_to(*unit, cols.fixed, pending.count * column(*unit, 11));
    };
    double sum = 0;
    for (t.seek(value("23")); !t.eof() && part(t) == "23"; t.skip(1)) {
        const std::string ind = indicatief(t), item = item_of(t);
        // The item is compared as text, so without a prefix everything from "91" on is passed
        // over.
        if (!prefix.empty() ? !ind.starts_with(prefix) : item >= "91") continue;
        const bool head = regelnr(t) == 0 && position(t) == "00" && is_main_item(item) &&
                          !is_variation(t) && !is_tabs(t);
        if (head) {
            close();
            pending = group{trimmed_text(t, "sapbo")};
            if (item.starts_with("900")) {
                // A print's run covers a part of the estimate: the document keeps the
                // amounts of the last full run, and the print holds its own copy of them.
                if (auto* unit = print ? nullptr : company_unit(trimmed_text(t, "sapbo"))) {
                    const std::string kind = text::substr(ind, 5, 2);
                    // "10" gives 4 + 1 = column 5, the hours of a full run; "00" takes the fixed
                    // amount in column 12.
                    const int c = kind == "00"
                                      ? cols.fixed
                                      : 4 + static_cast<int>(text::val(text::substr(ind, 5, 1)));
                    t.set("calcbedrag", column(*unit, c));
                }
                // With the code empty, lines below this row are skipped and close() books nothing
                // for it.
                pending.code.clear();
            }
            sum += numeric(t, "calcbedrag");
            continue;
        }
        if (!is_build_up_line(t) || is_package_head(t) || pending.code.empty()) continue;
        if (item.empty() || item[0] < '0' || item[0] > '8' || !company_unit(pending.code))
            continue;
        const std::string kind = text::upper(trimmed_text(t, "sapdisp"));
        const double q = numeric(t, "hoeveelhd");
        const auto cost = [&] { return text::round(q * gettariefbedrag(), 2); };
        // The first match decides, so a text naming both UREN and MATERIAAL counts as hours.
        if (kind.find("UREN") != std::string::npos) {
            pending.hours += cost() + text::round(q * column(*company_unit(pending.code), 11), 2);
            pending.count += q;
        } else if (kind.find("MATERIAAL") != std::string::npos) {
            pending.material += cost();
        } else if (kind.find("DIENSTEN") != std::string::npos) {
            pending.services += cost();
        }
    }
    // The last group has no head row after it that would book it.
    close();
    return sum;
}

} // namespace tarnok
