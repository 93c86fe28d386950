#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/layouts/statement_lines.h"
#include "reports/admin/admi_builders.h"

namespace tarnok {

namespace {

constexpr int M = 2, R = 3; // the middle and right amount columns

std::string rate_text(double rate)
{
    return text::alltrim(text::maakgetal(rate, true, 1));
}

std::string base_text(double base)
{
    return text::alltrim(text::maakgetal(base, true, 2));
}

} // namespace

void admi_eindafrekening(admi_report_run& run)
{
    print_job& job = run.job;
    const settings& o = job.options;
    const report_context& c = job.context;
    vsview& s = job.printcontrol;
    rawprint& r = job.raw;
    auto down = [&](double lines) { s.currenty(s.currenty() + lines * s.textheight()); };
    auto line = [&](const std::string& caption, const bedrag_of_streep& amount, int column,
                    double after = 1) {
        afrekenbedragregel(job, caption, amount, column, true);
        down(after);
    };
    auto rule = [&](int column) { line("", "-----", column); };

    job.rawtemp.current = 0;
    voorblad(run, 1);
    r.reportdeel = "eindafrekening";
    r.settabs();
    r.kopregels("00");
    down(1);

    line("Aannemingssom", c.naanneemsom, R, 2);
    const double items = c.nvmeerwerk + c.nvminderwerk + c.nnmeerwerk + c.nnminderwerk;
    line(items < 0 ? "Minderwerk afrekenstaat" : "Meerwerk afrekenstaat", items, M);
    if (c.nopen != 0) line("Open posten", c.nopen, M);
    line("Bestekswijzigingen", c.nwijzigingen, M);
    line("Extra declaraties", c.nextradeclaraties, M);
    rule(M);

    const double total = c.nmmtotaal;
    double tien = 0;
    if (total < 0 && o.a_afrekengeen10procent != 1) {
        tien = text::round(-total * 0.1, 2);
        line("Minderwerk", total, M);
        line("Minderwerk 10%-regeling", tien, M);
        rule(M);
    }
    line(total < 0 ? "Totaal minderwerk" : "Totaal meerwerk", total + tien, R);
    if (c.noverige != 0) line("Overige", c.noverige, R);
    if (c.nkortingen != 0) line("Kortingen", c.nkortingen, R);
    if (c.nrisico != 0) line("Risicoregeling", c.nrisico, R);
    rule(R);

    const double kosten = c.naanneemsom + c.noverige + total + c.nkortingen + c.nrisico + tien;
    line("Totale kosten verricht werk", kosten, R, 2);
    line("Totaal betaald in termijnen", c.nafrtermijnen, R);
    if (c.pninhoudingbedrag != 0) line("Bedrag van de inhouding", c.pninhoudingbedrag, R);
    rule(R);
    const double exclusief = kosten + c.pninhoudingbedrag + c.nafrtermijnen;
    line("Te declareren exclusief omzetbelasting", exclusief, R, 2);

    if (o.a_btw == 1) {
        const double hoog = text::round(c.tmbtwhoog * c.btwhoog / 100, 2);
        const double laag = text::round(c.tmbtwlaag * c.btwlaag / 100, 2);
        line("Omzetbelasting " + rate_text(c.btwhoog) + "% over " + base_text(c.tmbtwhoog), hoog,
             M);
        line("Omzetbelasting " + rate_text(c.btwlaag) + "% over " + base_text(c.tmbtwlaag), laag,
             M);
        if (c.tmbtwnul != 0)
            line("Omzetbelasting " + rate_text(c.btwnul) + "% over " + base_text(c.tmbtwnul), 0.0,
                 M);
        line("Omzetbelasting afgerekend in termijnen", c.nbtwafrtermijnen, M);
        rule(M);
        const double btw = hoog + laag + c.nbtwafrtermijnen;
        line("Te declareren omzetbelasting", btw, R);
        rule(R);
        line("Totaal te declareren inclusief omzetbelasting", exclusief + btw, R);
    }

    ondertekening(run, job.document_values().admi_ondertekeningeindafrekening, {});
}

} // namespace tarnok
