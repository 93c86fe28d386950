#pragma once
// Rows of the work report (wrap.bwk) as the report window stores them: the entries of
// each week typed into the grid built for that week and stored by the grid's writer. A
// person or machine is stored for all seven days, its price for the week; costs are
// stored on the Monday.

#include "admin/work_report.h"
#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <map>
#include <string>
#include <vector>

namespace typed_work_report {

// What is typed for one day (persons, machines, day texts) or one week (costs).
struct work_entry
{
    text::date datum;
    std::string type, naam, omschrijf;
    double hoeveelhd = 0, prijs = 0;
};

inline text::date monday_of(text::date d)
{
    return d - (d.dow() + 5) % 7;
}

inline void type_weeks(xbase::table& wrap, const std::vector<work_entry>& entries)
{
    std::map<text::date, std::vector<const work_entry*>> weeks;
    for (const work_entry& e : entries)
        weeks[monday_of(e.datum)].push_back(&e);
    for (const auto& [monday, typed] : weeks) {
        std::vector<tarnok::wrap_section> grid = tarnok::getwrap(wrap, monday);
        for (const work_entry* e : typed) {
            tarnok::wrap_section* s = nullptr;
            for (auto& section : grid)
                if (section.type == e->type) s = &section;
            if (!s) continue;
            const auto day = std::size_t(e->datum - monday);
            if (e->type == "WD") {
                s->rows[day][3] = tarnok::wrap_number(e->hoeveelhd, 1, true);
                s->rows[day][4] = tarnok::wrap_number(e->prijs, 1, true);
                s->rows[day][5] = e->omschrijf;
            } else if (tarnok::wrap_is_remark(e->type)) {
                s->rows[day][3] = e->omschrijf;
            } else if (tarnok::wrap_is_person(e->type)) {
                tarnok::wrap_cells* row = nullptr;
                for (auto& r : s->rows)
                    if (r[2] == e->naam) row = &r;
                if (!row) {
                    row = &s->rows.emplace_back();
                    (*row)[2] = e->naam;
                }
                (*row)[5 + day] = tarnok::wrap_number(e->hoeveelhd, 2);
                (*row)[12] = tarnok::wrap_number(e->prijs, 3);
            } else {
                tarnok::wrap_cells& row = s->rows.emplace_back();
                row[2] = e->naam;
                row[3] = e->omschrijf;
                row[8] = tarnok::wrap_number(e->prijs, 2);
            }
        }
        tarnok::setwrap(wrap, monday, grid);
    }
}

} // namespace typed_work_report
