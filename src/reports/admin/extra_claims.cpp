/*
 * Prints the statement of part "27": the other print rows are dropped, those that remain go
 * through the shared heading and line layouts, and a closing line gives their sum. The loop steps
 * `rawtemp.current` itself, because `termijnregel` is handed the job and no row.
 */
#include "app/procedures/progress.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/week_sheets_p.h"

#include <algorithm>

namespace tarnok {

void admi_declaraties(admi_report_run& run)
{
    print_job& job = run.job;
    settings& o = job.options;
    print_rows& rows = job.rawtemp;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    voorblad(run, 0);
    std::erase_if(rows.rows, [](const print_row& row) { return row.bestekdeel != "27"; });
    rows.current = 0;
    if (o.a_samenvatting != 1) detail::week_currency(job);
    converttekst(rows);
    o.afdruk = "extradeclaraties";
    r.settabs();
    r.kopregels("27");
    r.lijnen("27");
    auto full = [&] { return s.currenty() >= r.paginalengte; };
    double total = 0;
    const std::size_t count = rows.rows.size();
    for (rows.current = 0; rows.current < count; ++rows.current) {
        const print_row& row = rows.rows[rows.current];
        progress(double(rows.current + 1), double(count), "Afdruk voorbereiden");
        if (full()) r.newpage("27");
        termijnregel(job);
        s.currenty(s.currenty() + s.textheight());
        if (row.regelnr == 0) total += row.bedrag;
    }
    if (full()) r.newpage("27");
    termijnregeltotaal(job, "", "---", "27");
    s.currenty(s.currenty() + s.textheight());
    termijnregeltotaal(job, "Extra declaraties", total, "27");
}

} // namespace tarnok
