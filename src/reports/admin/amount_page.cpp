/*
 * Draws the amount blocks of a statement from the top down, starting at the job's current print
 * position. Each printed line moves that position, so the order of calls is the order on the page.
 * The figures come ready-made from the job's context; only the 10 % amount and the VAT are worked
 * out here.
 */
#include "reports/admin/amount_page_p.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/layouts/line_helpers.h"

namespace tarnok::detail {

namespace {

std::string vat_caption(double rate, double base)
{
    return "Omzetbelasting " + text::alltrim(text::maakgetal(rate, true, 1)) + "% over " +
           text::alltrim(text::maakgetal(base, true, 2));
}

} // namespace

void amount_page::down(double lines)
{
    vsview& s = job_.printcontrol;
    s.currenty(s.currenty() + lines * s.textheight());
}

void amount_page::line(const std::string& caption, const bedrag_of_streep& amount, int column,
                       double after)
{
    afrekenbedragregel(job_, caption, amount, column, true);
    down(after);
}

double amount_page::more_and_less_work(const std::string& caption)
{
    const report_context& c = job_.context;
    line("Bestekswijzigingen", c.nwijzigingen, M);
    line("Extra declaraties", c.nextradeclaraties, M);
    rule(M);
    // Taken from the context, not summed from the two lines above, so the three must already
    // agree.
    const double total = c.nmmtotaal;
    double tien = 0;
    // A total of -1000.00 gives 100.00 here, and "Totaal minderwerk" becomes -900.00.
    if (total < 0 && job_.options.a_afrekengeen10procent != 1) {
        tien = text::round(-total * 0.1, 2);
        line(caption, total, M);
        line("Minderwerk 10%-regeling", tien, M);
        rule(M);
    }
    line(total < 0 ? "Totaal minderwerk" : "Totaal meerwerk", total + tien, R);
    return tien;
}

void amount_page::vat(double exclusief, bool zero_amount)
{
    const report_context& c = job_.context;
    if (job_.options.a_btw != 1) return;
    // Each rate is rounded to cents before adding, so the printed lines add up to the printed
    // total.
    const double hoog = text::round(c.tmbtwhoog * c.btwhoog / 100, 2);
    const double laag = text::round(c.tmbtwlaag * c.btwlaag / 100, 2);
    line(vat_caption(c.btwhoog, c.tmbtwhoog), hoog, M);
    line(vat_caption(c.btwlaag, c.tmbtwlaag), laag, M);
    if (c.tmbtwnul != 0) {
        if (zero_amount) {
            line(vat_caption(c.btwnul, c.tmbtwnul), 0.0, M);
        } else {
            // Caption without an amount; the step down is then made here, as `line` is not called.
            text_at_stop(job_, 1, vat_caption(c.btwnul, c.tmbtwnul));
            down(1);
        }
    }
    line("Omzetbelasting afgerekend in termijnen", c.nbtwafrtermijnen, M);
    rule(M);
    // The periods' VAT is added with its own sign, so a deduction must arrive negative.
    const double btw = hoog + laag + c.nbtwafrtermijnen;
    line("Te declareren omzetbelasting", btw, R);
    rule(R);
    line("Totaal te declareren inclusief omzetbelasting", exclusief + btw, R);
}

} // namespace tarnok::detail
