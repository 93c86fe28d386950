/*
 * Lays out the rows of a print job on pages through printcontrol: page starts, section titles,
 * item numbers and rich text. The methods that draw a row take the current row of job_.rawtemp and
 * draw nothing while marges_ontoereikend is set. Those that print rich text call zetrtf first and
 * then go line by line: take the height, let breek start a page if needed, draw, and move currenty
 * down by that height.
 */
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/engine/rawprint.h"

namespace tarnok {

namespace {

const print_row& current_row(const print_job& job)
{
    // Stands in when there is no row; it is static so that the returned reference stays valid.
    static const print_row none;
    const print_row* r = job.rawtemp.row();
    return r ? *r : none;
}

// "07" gives "7", "00" gives "".
std::string without_zeros(const std::string& digits)
{
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

} // namespace

double rawprint::printable_width() const
{
    return printcontrol->pagewidth() - printcontrol->marginleft() - printcontrol->marginright();
}

bool rawprint::nota_inline() const
{
    return job_.rawtemp.indicatief_width == 9 && settings_->nota_achterelkaar == 1;
}

void rawprint::draw_at(double x, const std::string& text)
{
    // Callers here pass x without the left margin, whereas the rich text calls add marginleft()
    // themselves.
    printcontrol->currentx(x);
    printcontrol->text(text);
}

void rawprint::newpage()
{
    // Without an open table or a current row the page gets an empty part.
    newpage(job_.rawtemp.open && job_.rawtemp.row() ? job_.rawtemp.row()->bestekdeel
                                                    : std::string());
}

void rawprint::newpage(const std::string& part)
{
    printcontrol->newpage();
    printcontrol->currenty(0);
    kopregels(part);
    lijnen(part);
}

void rawprint::breek(bool first_line_flag)
{
    // The test is on where the next line starts, not where it ends: with paginalengte 100, a line
    // at 99 still goes on this page.
    if (printcontrol->currenty() < paginalengte) return;
    newpage();
    if (first_line_flag) eerstelijn = true;
}

void rawprint::emptyindicatief()
{
    if (marges_ontoereikend) return;
    vsview& s = *printcontrol;
    const std::string part = current_row(job_).bestekdeel;
    const double y0 = s.currenty();
    if (part != "05") {
        const double size = s.fontsize();
        s.fontbold(true);
        s.fontsize(11);
        // Measured after the switch to bold 11, so the spacing below follows the title font.
        const double h = s.textheight();
        std::string title;
        if (part == "10")
            title = job_.document_values().s_versie >= 2005 ? "0.  TOTSTANDKOMING OVEREENKOMST"
                                                            : "1.  ALGEMEEN";
        else if (part == "11")
            title = "1.  ALGEMEEN";
        else if (part == "21")
            title = "2.  BESCHRIJVING";
        else if (part == "30")
            title = "3.  BEPALINGEN";
        const bool in_line = nota_inline();
        double x = 0;
        if (!title.empty()) {
            if (in_line) {
                s.currenty(s.currenty() + h);
            } else {
                // With a page height of 16000 and h of 300 the title lands at 3700, centred
                // between the margins.
                s.currenty(s.pageheight() * 0.25 - h);
                x = (s.pagewidth() - s.marginleft() - s.marginright() - s.gettextw(title)) / 2;
            }
            draw_at(x, title);
        }
        std::string subtitle;
        if (part == "21") {
            subtitle = "2.1  ALGEMENE GEGEVENS";
        } else if (part == "22" || (part == "23" && job_.rawtemp.indicatief_width == 9)) {
            subtitle = "2.2  NADERE BESCHRIJVING";
            if (in_line) {
                x = 0;
            } else {
                // This part has no title, so the position is set as if one had been drawn; the
                // step of 2 * h below then puts the subtitle at the same height as in part 21.
                s.currenty(s.pageheight() * 0.25 - h);
                x = s.pagewidth() / 2 - s.gettextw("2.  BESCHRIJVING");
            }
        }
        if (!subtitle.empty()) {
            s.currenty(s.currenty() + 2 * h);
            draw_at(x, subtitle);
        }
        // Outside the inline layout the position goes past the page bottom, so the next breek
        // starts a new page as long as paginalengte is no greater than the page height. Parts
        // without a title, such as 40, get this too.
        s.currenty(in_line ? s.currenty() + 2 * h : s.pageheight() + 1);
        s.fontbold(false);
        s.fontsize(size);
    }
    if (settings_->printrawlogo == 1 && (part == "05" || part == "10" || part == "11")) {
        // Cleared at once, so the logo page is recorded only once until the setting is turned on
        // again.
        settings_->printrawlogo = 0;
        rawlogopagina = s.currentpage();
        s.currenty(part == "05" ? y0 : s.pageheight());
    }
}

void rawprint::titels()
{
    if (marges_ontoereikend) return;
    const print_row& row = current_row(job_);
    const std::string& part = row.bestekdeel;
    const std::string& ind = row.indicatief;
    auto digits = [&](long at) { return text::substr(ind, at, 2); };
    std::string number;
    const std::string& kind = settings_->afdruk;
    if (kind == "vgplan" || kind.rfind("keuringsplan", 0) == 0) {
        const bool later = part == "48" || part == "68";
        // Parts 48 and 68 leave out the first pair of digits: "010203" gives 2.3 there and 1.2.3
        // in other parts. In those other parts an empty second pair ends the number, so "010003"
        // gives just 1.
        number = without_zeros(digits(later ? 3 : 1));
        const std::string second = without_zeros(digits(later ? 5 : 3));
        if (!second.empty()) {
            number += "." + second;
            if (!later) {
                const std::string third = without_zeros(digits(5));
                if (!third.empty()) number += "." + third;
            }
        }
    } else {
        if (part == "40" || part == "05" || part == "32" || part == "38" || digits(1) == "00")
            return;
        const bool since_2005 = job_.document_values().s_versie >= 2005;
        // Leading zeros stay here: "07" in part 10 prints as 0.07 from version 2005 on, and as 07
        // before.
        number = digits(1);
        if (since_2005 && part == "10") number = "0." + number;
        if (since_2005 && part == "11") number = "1." + number;
    }
    printcontrol->fontbold(true);
    draw_at(calcx(0), number);
    printcontrol->fontbold(false);
}

void rawprint::aanwijzingen()
{
    if (marges_ontoereikend) return;
    vsview& s = *printcontrol;
    rtfprint& r = job_.rtfprint;
    const std::string part = current_row(job_).bestekdeel;
    r.zetrtf();
    const double stop = part == "30" ? tabs30(5) : part == "23" ? tabs23(i23tekst) : tabs10(2);
    for (int n = 0; n < r.aantalregels(); ++n) {
        const double h = regelhoogte(n);
        // Blank lines are dropped and take no height, unlike in the other text loops.
        if (text::alltrim(r.regel(n)).empty()) continue;
        breek(true);
        r.afdrukken(n, calcx(stop) + s.marginleft());
        s.currenty(s.currenty() + h);
    }
}

void rawprint::paragraaf()
{
    if (marges_ontoereikend) return;
    vsview& s = *printcontrol;
    rtfprint& r = job_.rtfprint;
    r.zetrtf();
    // Empty text on a row numbered 0 or 1 still goes through the loop and takes its height; on
    // later rows it takes none.
    if (text::alltrim(r.text()).empty() && current_row(job_).regelnr > 1) return;
    for (int n = 0; n < r.aantalregels(); ++n) {
        const double h = regelhoogte(n);
        breek(true);
        tekstafdrukken(n, calcx(tabs10(2)) + s.marginleft());
        s.currenty(s.currenty() + h);
    }
}

void rawprint::bepalingen()
{
    if (marges_ontoereikend) return;
    vsview& s = *printcontrol;
    const print_row row = current_row(job_);
    const std::string& ind = row.indicatief;
    auto digits = [&](long at) { return text::substr(ind, at, 2); };
    s.fontbold(false);
    if (row.regelnr == 0 || row.regelnr == 1) {
        s.fontbold(true);
        const bool clause = digits(7) != "00", article = digits(5) != "00",
                   paragraph = digits(3) != "00";
        // "01020304" has a clause and draws only 04, not in bold. "01000300" draws 01, 00 and 03,
        // since an article brings its paragraph pair along even when that is zero.
        if (clause) {
            s.fontbold(false);
            draw_at(calcx(tabs30(4)), digits(7));
        } else {
            draw_at(calcx(tabs30(1)), digits(1));
            if (paragraph || article) draw_at(calcx(tabs30(2)), digits(3));
            if (article) draw_at(calcx(tabs30(3)), digits(5));
        }
    } else if (const print_row* before = job_.rawtemp.previous()) {
        // A later row shows its last pair only if the row before it is numbered 0 or ends in
        // another pair, so the number is not repeated on each row of one clause.
        if (before->regelnr == 0 || text::right(before->indicatief, 2) != text::right(ind, 2)) {
            s.currenty(s.currenty() + s.textheight());
            draw_at(calcx(tabs30(4)), digits(7));
        }
    }
    s.fontbold(false);
    s.fontitalic(false);
    if (row.aard_regel == "1" && settings_->isconcept == 1)
        draw_at(printable_width() - s.gettextw("*"), "*");
    rtfprint& r = job_.rtfprint;
    r.zetrtf();
    for (int n = 0; n < r.aantalregels(); ++n) {
        const double h = regelhoogte(n);
        // Passing false leaves eerstelijn as it is when a page starts here.
        breek(false);
        tekstafdrukken(n, calcx(tabs30(5)) + s.marginleft());
        s.currenty(s.currenty() + h);
    }
}

void rawprint::inschrijfbiljet()
{
    if (marges_ontoereikend) return;
    vsview& s = *printcontrol;
    rtfprint& r = job_.rtfprint;
    const std::string unit = text::rtrim(current_row(job_).eenheid);
    r.zetrtf();
    for (int n = 0; n < r.aantalregels(); ++n) {
        const double h = regelhoogte(n);
        breek(true);
        r.afdrukken(n, calcx(tabs10(1)) + s.marginleft());
        // Drawn after breek, so the unit stands on the same page as the first line.
        if (n == 0 && !unit.empty()) draw_at(printable_width() - 250, unit);
        s.currenty(s.currenty() + h);
    }
}

} // namespace tarnok
