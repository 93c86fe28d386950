#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/admi_report_lines.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/document_items_p.h"

namespace tarnok {

using detail::is_heading;

namespace {

// A row of layout code "1" stays on a full page, but a row of up to two lines that would
// pass the bottom margin would be drawn off the paper and lost.
bool passes_bottom_margin(vsview& s)
{
    // `pageheight` counts the top margin in, as the print control has it.
    return s.currenty() + 2 * s.textheight() > s.pageheight() - s.margintop() - s.marginbottom();
}

} // namespace

void admi_verschilanalyse(admi_report_run& run)
{
    print_job& job = run.job;
    const settings& o = job.options;
    print_rows& rows = job.rawtemp;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;

    voorblad(run, 1);
    detail::fill_item_rows(run);
    r.del_empty(rows);
    std::erase_if(rows.rows,
                  [](const print_row& row) { return text::left(row.indicatief, 2) == "99"; });
    detail::take_heads(rows);
    converttekst(rows);

    s.currenty(0);
    r.kopregels("23");
    r.lijnen("23");
    bool first = true;
    double admitotaal = 0, calctotaal = 0;
    for (rows.current = 0; rows.current < rows.rows.size(); ++rows.current) {
        const print_row& row = rows.rows[rows.current];
        if (row.regelnr != 1 || rows.current == 0) continue;
        const std::string number = text::left(row.indicatief, 2);
        if (!first && (o.a_legeregel == 1 || is_heading(row) || number == "92" || number == "93" ||
                       number == "94"))
            s.currenty(s.currenty() + s.textheight());
        if (s.currenty() >= r.paginalengte &&
            (text::alltrim(row.opmaakcode) != "1" || passes_bottom_margin(s))) {
            r.newpage("23");
            first = true;
        }
        verschilanalyseregel(job, 1, admitotaal, calctotaal);
        s.currenty(s.currenty() + s.textheight());
        first = false;
    }
    s.currenty(s.currenty() + 0.7 * s.textheight());
    verschilanalyseregel(job, 2, admitotaal, calctotaal);
}

} // namespace tarnok
