/*
 * Prints the final account as a run of caption and amount lines on an `amount_page`, then the
 * signature block. The contract sum and its corrections lead to the total costs; `inhouding` and
 * payments turn that into the amount still to be claimed, over which VAT is worked out.
 */
#include "reports/admin/admi_builders.h"
#include "reports/admin/amount_page_p.h"

namespace tarnok {

using detail::M;
using detail::R;

void admi_eindafrekening(admi_report_run& run)
{
    print_job& job = run.job;
    const report_context& c = job.context;
    rawprint& r = job.raw;
    detail::amount_page page(job);

    job.rawtemp.current = 0;
    voorblad(run, 1);
    r.reportdeel = "eindafrekening";
    r.settabs();
    r.kopregels("00");
    page.down(1);

    page.line("Aannemingssom", c.naanneemsom, R, 2);
    const double items = c.nvmeerwerk + c.nvminderwerk + c.nnmeerwerk + c.nnminderwerk;
    page.line(items < 0 ? "Minderwerk afrekenstaat" : "Meerwerk afrekenstaat", items, M);
    if (c.nopen != 0) page.line("Open posten", c.nopen, M);
    const double total = c.nmmtotaal;
    const double tien = page.more_and_less_work("Minderwerk");
    if (c.noverige != 0) page.line("Overige", c.noverige, R);
    if (c.nkortingen != 0) page.line("Kortingen", c.nkortingen, R);
    if (c.nrisico != 0) page.line("Risicoregeling", c.nrisico, R);
    page.rule(R);

    // More and less work enters through `nmmtotaal` and `tien`; `items` and `nopen` have lines of
    // their own but are not added here.
    const double kosten = c.naanneemsom + c.noverige + total + c.nkortingen + c.nrisico + tien;
    page.line("Totale kosten verricht werk", kosten, R, 2);
    page.line("Totaal betaald in termijnen", c.nafrtermijnen, R);
    if (c.pninhoudingbedrag != 0) page.line("Bedrag van de inhouding", c.pninhoudingbedrag, R);
    page.rule(R);
    // A plain addition, so payments lower the claim when they arrive negative: costs 1000,
    // `inhouding` 0 and payments -800 leave 200.
    const double exclusief = kosten + c.pninhoudingbedrag + c.nafrtermijnen;
    page.line("Te declareren exclusief omzetbelasting", exclusief, R, 2);
    page.vat(exclusief, true);

    ondertekening(run, job.document_values().admi_ondertekeningeindafrekening, {});
}

} // namespace tarnok
