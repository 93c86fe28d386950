// The tariff overview's collection: the calculation lines of the document, priced at
// the current tariffs, grouped for a breakdown.

#include "reports/bestek/calc_tariff_overview_p.h"

#include <algorithm>
#include <numeric>

namespace tarnok {

std::vector<tariff_line> group_tariff_lines(const std::vector<tariff_line>& rows,
                                            tariff_key (*key)(const tariff_line&, bool),
                                            bool by_number)
{
    std::vector<tariff_key> keys;
    keys.reserve(rows.size());
    for (const tariff_line& l : rows)
        keys.push_back(key(l, by_number));
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<tariff_line> out;
    for (std::size_t i = 0; i < order.size();) {
        double quantity = 0, level0 = 0;
        std::size_t j = i;
        for (; j < order.size() && keys[order[j]] == keys[order[i]]; ++j) {
            quantity += rows[order[j]].hoeveelhd;
            level0 += rows[order[j]].hoevlevel0;
        }
        // Stable: the group's last in sorted order is its last in record order.
        tariff_line g = rows[order[j - 1]];
        g.hoeveelhd = quantity;
        g.hoevlevel0 = level0;
        out.push_back(std::move(g));
        i = j;
    }
    return out;
}

} // namespace tarnok
