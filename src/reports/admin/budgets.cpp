/*
 * Prints the budget report from the print rows in memory. After an optional cover and the headings
 * of part 23 it walks the rows, passes over headings and rows with a line number other than 0, and
 * derives a unit price from each budget. The two totals build up in that same loop and are printed
 * in bold below it. The loop moves `rows.current` itself because the current row is state shared
 * with the print code.
 */
#include "app/procedures/amounts.h"
#include "app/procedures/progress.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/layouts/line_helpers.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/document_items_p.h"

namespace tarnok {

void admi_budgetten(admi_report_run& run)
{
    print_job& job = run.job;
    const settings& o = job.options;
    print_rows& rows = job.rawtemp;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;

    if (o.a_voorblad) voorblad(run, 1);
    r.settabs();
    r.kopregels("23");
    r.lijnen("23");
    // A period has a column of its own for the quantity up to its end.
    const bool period = o.nc_termijn == 1;
    const int price_column = period ? 5 : 4, amount_column = period ? 6 : 5;
    // Right-aligned at the end of column k.
    auto at_end = [&](int k, const std::string& t) { algemeneregel(job, t, k + 1, 3); };
    double budgets = 0, used = 0;
    const std::size_t count = rows.rows.size();
    for (rows.current = 0; rows.current < count; ++rows.current) {
        const print_row& row = rows.rows[rows.current];
        progress(double(rows.current + 1), double(count), "Afdruk voorbereiden");
        if (s.currenty() >= r.paginalengte) r.newpage("23");
        if (row.regelnr != 0 || detail::is_heading(row)) continue;
        const std::string plain =
            text::chrtran(rtf::rtf2tekst(row.tekstrtf), "\r\n", "");
        algemeneregel(job, text::left(plain, 50), 1);
        const double budget = row.admibedrag;
        // The price per unit is the budget spread over the quantity: 1000 over 40 gives 25, so 12
        // units come to 300. A zero quantity cannot be divided by and takes price 1, which makes
        // the amount equal to admitot.
        const double price = row.hoeveelhd == 0 ? 1 : budget / row.hoeveelhd;
        const double amount = price * row.admitot;
        at_end(2, maakgetal(budget, true, 2));
        if (period) {
            at_end(3, maakgetal(row.admihvh, false, 2));
            at_end(4, maakgetal(row.admitot, false, 2));
        } else {
            at_end(3, maakgetal(o.nc_termijn == 2 ? row.admihvh : row.admitot, false, 2));
        }
        at_end(price_column, maakgetal(price, true, 2));
        at_end(amount_column, maakgetal(amount, true, 2));
        s.currenty(s.currenty() + s.textheight());
        budgets += budget;
        // Rounded per row before adding, so that the total follows the amounts in cents: three
        // rows of 0.334 give 0.99, not 1.00.
        used += text::round(amount, 2);
    }
    algemeneregel(job, "-----", 2);
    algemeneregel(job, "-----", amount_column);
    s.currenty(s.currenty() + 0.7 * s.textheight());
    s.fontbold(true);
    algemeneregel(job, "Totaal", 1);
    at_end(2, maakgetal(budgets, true, 2));
    at_end(amount_column, maakgetal(used, true, 2));
    s.fontbold(false);
}

} // namespace tarnok
