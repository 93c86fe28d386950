#pragma once
// A work report (`wrap`) as its page stores it: each week's grid read by `getwrap`, the
// entries typed into their sections' cells, the week stored by `setwrap`.

#include "admin/work_report.h"
#include "app/procedures/weeks.h"
#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnok {

// What is typed on a day into a section of the work-report grid: a day's workable and
// unworkable parts (WD) or remark, a person's or machine's hours at a price, or a cost line's
// amount.
struct wrap_entry
{
    text::date datum;
    std::string type, naam, omschrijf;
    double hoeveelhd = 0, prijs = 0;
};

// An entry typed into its section of the week's grid: a day row's cells, a person's hours
// in the day's column of the person's row, a cost line of its own.
inline void type_wrap_entry(std::vector<wrap_section>& grid, text::date monday,
                            const wrap_entry& e)
{
    const auto sec = std::find_if(grid.begin(), grid.end(),
                                  [&](const wrap_section& s) { return s.type == e.type; });
    if (sec == grid.end()) throw std::logic_error("no section " + e.type);
    const auto d = std::size_t(e.datum - monday);
    if (e.type == "WD") {
        sec->rows[d][3] = wrap_number(e.hoeveelhd, 1, true);
        sec->rows[d][4] = wrap_number(e.prijs, 1, true);
        sec->rows[d][5] = e.omschrijf;
    } else if (wrap_is_remark(e.type)) {
        sec->rows[d][3] = e.omschrijf;
    } else if (wrap_is_person(e.type)) {
        auto row = std::find_if(sec->rows.begin(), sec->rows.end(),
                                [&](const wrap_cells& c) { return c[2] == e.naam; });
        if (row == sec->rows.end()) {
            row = sec->rows.insert(sec->rows.end(), wrap_cells{});
            (*row)[2] = e.naam;
            (*row)[12] = wrap_number(e.prijs, 3);
        }
        (*row)[5 + d] = wrap_number(e.hoeveelhd, 2);
    } else {
        if (d != 0) throw std::logic_error("a cost line is the week's, stored on its Monday");
        wrap_cells c;
        c[2] = e.naam;
        c[3] = e.omschrijf;
        c[8] = wrap_number(e.prijs, 2);
        sec->rows.push_back(c);
    }
}

// The entries stored week by week into the work report table.
inline void store_work_report(xbase::table& wrap, const std::vector<wrap_entry>& rows)
{
    std::map<text::date, std::vector<wrap_entry>> by_week;
    for (const wrap_entry& e : rows)
        by_week[tdstart(e.datum)].push_back(e);
    for (const auto& [monday, entries] : by_week) {
        std::vector<wrap_section> grid = getwrap(wrap, monday);
        for (const wrap_entry& e : entries)
            type_wrap_entry(grid, monday, e);
        setwrap(wrap, monday, grid);
    }
}

} // namespace tarnok
