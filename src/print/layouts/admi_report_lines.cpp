/*
 * Prints single record lines of the administration's reports, taking the values from the job's
 * current row or from the arguments. A line consists of a number, a styled description and amounts
 * set against the column stops. The description may wrap and move y down, so where it can, the
 * amounts are drawn before it. No function steps on to the next record or the next line; the
 * caller does that. Font styles are switched off again after use, so that they don't run into the
 * next line.
 */
#include "print/layouts/admi_report_lines.h"

#include "app/procedures/amounts.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/admi_line_rules.h"
#include "print/layouts/line_helpers.h"

#include <cmath>

namespace tarnok {

using namespace admi_rules;

namespace {


void plain(vsview& s)
{
    s.fontbold(false);
    s.fontunderline(false);
    s.fontitalic(false);
}

// Items whose quantity column shows an amount: 91, and 92 and up; 95 only where the
// report says so.
bool amount_as_quantity(const std::string& number, bool with_95)
{
    // The answer decides whether a quantity column shows the converted amount or the row's own
    // quantity. "95" is settled before the general test, which would otherwise accept it as "92"
    // or higher.
    const std::string two = text::left(number, 2);
    if (two == "95") return with_95;
    return two == "91" || (two.size() == 2 && two >= "92");
}

std::string styled(print_job& job, const print_row& row, const std::string& text)
{
    // Sets the font as a side effect, so the returned text has to be drawn before plain() is
    // called.
    return heading_style(job, text::left(row.indicatief, 6)) ? text::upper(text) : text;
}

} // namespace

void dagrapportregel(print_job& job)
{
    const print_row* row = job.rawtemp.row();
    if (!row) return;
    const print_row& R = *row;
    const print_document_values v = job.document_values();
    vsview& s = job.printcontrol;
    // The number is drawn before styled() runs and so stays plain, even on a heading.
    number_column(job, R, R.versie_rb == "*" && R.bestekdeel == "23");
    text_at_stop(job, 2, prepared(styled(job, R, R.tekst), 50));
    plain(s);
    // A blank sixth character marks a heading, which has no quantities.
    if (blank_at(R.indicatief, 6)) return;
    const double q = amount_as_quantity(text::left(R.indicatief, 6), false)
                         ? job.raw.getbedragvaluta(text::round(R.admibedrag, 2))
                         : R.hoeveelhd;
    text_at_stop(job, 3, R.eenheid);
    right_in(job, 4, maakgetal(q));
    text_at_stop(job, 5, R.code_hvh);
    if (R.gereed && job.gereedmelden) text_at_stop(job, 6, "G");
    right_in(job, 7, maakgetal(R.admihvh, false, v.admi_hoevdecimalen));
    right_in(job, 8, maakgetal(R.admitot, false, v.admi_hoevdecimalen));
    // Column 9 shows only what was booked beyond the quantity: 12 against 10 prints 2. Absolute
    // values make this work for negative items too: -12 against -10 prints -2.
    if (std::abs(R.admitot) > std::abs(q)) right_in(job, 9, maakgetal(R.admitot - q));
}

void invullijstregel(print_job& job)
{
    const print_row* row = job.rawtemp.row();
    if (!row) return;
    const print_row& R = *row;
    const print_document_values v = job.document_values();
    vsview& s = job.printcontrol;
    const rawprint& r = job.raw;
    const std::string number = text::left(R.indicatief, 6);
    // The placeholder is replaced before the text is cut to 50 characters and put in capitals.
    const std::string text = currency_placeholder(R.tekst, number, v.valuta_short);
    number_column(job, R, R.versie_rb == "*");
    if (!blank_at(R.indicatief, 6)) {
        const double q = amount_as_quantity(number, true) ? r.getbedragvaluta(R.admibedrag)
                                                          : R.hoeveelhd;
        text_at_stop(job, 3, R.eenheid);
        right_in(job, 4, maakgetal(q));
        text_at_stop(job, 5, R.code_hvh);
        right_in(job, 6, maakgetal(R.admitot, false, v.admi_hoevdecimalen));
        // The writing line of this week's quantity and the remark.
        s.vsprint.pen_colour = 0xC0C0C0;
        // The grey is set on the pen alone, because forecolor() would colour the texts as well.
        // Style and colour go back to 0 below, or later rules would come out grey too.
        s.penstyle(2);
        rule(job, r.calcx(r.tabs23(7) + 0.1), r.calcx(r.tabs23(9) - 0.15),
             s.currenty() + 1.1 * s.textheight());
        s.penstyle(0);
        s.vsprint.pen_colour = 0;
    }
    // Comes after the columns, since a second line moves y down and the amounts belong on the
    // first.
    two_line_fit(job, prepared(styled(job, R, text), 50));
    plain(s);
}

void postenboekregel(print_job& job, int type, const std::string& nummer,
                     const std::string& tekst, const std::string& eenheid, double hoeveelheid,
                     const std::string& code, const std::string& gereed,
                     const std::string& week, double verwerkt)
{
    vsview& s = job.printcontrol;
    // Type 1 prints an item, 2 a week with its processed quantity, 3 the total; other types print
    // nothing.
    if (type == 1) {
        const print_row* row = job.rawtemp.row();
        // The placeholder test uses the number of the current row, not `nummer`; without a row the
        // text stays as it is.
        const std::string text = currency_placeholder(
            tekst, row ? text::left(row->indicatief, 6) : std::string(),
            job.document_values().valuta_short);
        text_at_stop(job, 1, nummer);
        // Shorter numbers are headings and get no quantity columns.
        if (text::len(text::alltrim(nummer)) >= 6) {
            text_at_stop(job, 3, eenheid);
            right_in(job, 4, maakgetal(hoeveelheid));
            text_at_stop(job, 5, code);
            text_at_stop(job, 6, gereed);
        }
        // The style is set only now, so that it affects the description and not the number and
        // columns already drawn.
        const bool main = heading_style(job, nummer);
        two_line_fit(job, prepared(main ? text::upper(text) : text, 50));
    } else if (type == 2) {
        text_at_stop(job, 7, week);
        right_in(job, 8, maakgetal(verwerkt));
    } else if (type == 3) {
        right_in(job, 2, "Totaal");
        rule_over_column(job, 8, 0, 0.15);
        right_in(job, 8, maakgetal(verwerkt));
    }
    plain(s);
}

void verschilanalyseregel(print_job& job, int actie, double& admitotaal, double& calctotaal)
{
    vsview& s = job.printcontrol;
    rawprint& r = job.raw;
    // Action 1 prints an item and adds it to the two totals, action 2 prints those totals. The
    // caller keeps them between calls and has to start them at zero.
    if (actie == 2) {
        // The price columns 6 and 8 have no total and therefore no rule.
        for (int k : {7, 9, 10, 11})
            rule_over_column(job, k, 0.3, 0.15);
        s.fontbold(true);
        text_at_stop(job, 2, "Totaal");
        right_in(job, 7, maakgetal(admitotaal));
        right_in(job, 9, maakgetal(calctotaal));
        right_in(job, 10, maakgetal(admitotaal - calctotaal));
        // The percentage is worked out from the totals, not added up from the lines, and is left
        // out when there is nothing to divide by.
        if (calctotaal != 0)
            right_in(job, 11, maakgetal((admitotaal - calctotaal) / calctotaal * 100));
        plain(s);
        return;
    }
    if (actie != 1) return;
    print_rows& rows = job.rawtemp;
    const print_row* text_row = rows.row();
    const print_row* head = rows.previous();
    // An item takes two adjacent rows: the current one gives number, unit and code, the one before
    // it the description and the amounts. Without both, nothing is printed or added.
    if (!text_row || !head) return;
    const print_row& T = *text_row;
    const std::string number = text::left(T.indicatief, 6);
    const std::string text =
        currency_placeholder(head->tekst, number, job.document_values().valuta_short);
    number_column(job, T, T.versie_rb == "*");
    if (!blank_at(T.indicatief, 6)) {
        const double A = head->admibedrag, C = head->calcbedrag;
        double q = head->hoeveelhd;
        if (amount_as_quantity(number, true)) {
            // The conversion reads the head row, as the amounts do.
            --rows.current;
            q = r.getbedragvaluta(A);
            ++rows.current;
        }
        // Numbers starting with 9 get a unit price of 1. For the others the price is amount over
        // quantity, so 150 over 10 gives 15, and a zero quantity gives 0.
        const bool tail = number.rfind('9', 0) == 0;
        const double admi_price = tail ? 1 : q != 0 ? A / q : 0;
        const double calc_price = tail ? 1 : q != 0 ? C / q : 0;
        text_at_stop(job, 3, T.eenheid);
        right_in(job, 4, maakgetal(q));
        text_at_stop(job, 5, T.code_hvh);
        right_in(job, 6, maakgetal(admi_price));
        right_in(job, 7, maakgetal(A));
        right_in(job, 8, maakgetal(calc_price));
        right_in(job, 9, maakgetal(C));
        right_in(job, 10, maakgetal(A - C));
        // The deviation is relative to the calculated amount: 110 against 100 prints 10.
        if (C != 0) right_in(job, 11, maakgetal((A - C) / C * 100));
        // Item 919990 is printed like the others but kept out of both totals.
        if (number != "919990") {
            admitotaal += A;
            calctotaal += C;
        }
    }
    two_line_fit(job, prepared(styled(job, T, text), 50));
    plain(s);
}

void risicobasisregel(print_job& job, const std::string& nummer, const std::string& tekst,
                      const std::string& datum, double inschrijving, double product,
                      double percentage, int type)
{
    vsview& s = job.printcontrol;
    const rawprint& r = job.raw;
    const double stop1 = r.tabs23(1);
    // The dashes are removed first, so a date of only dashes and blanks counts as empty.
    const bool dated = job.document_values().admi_isrisicoraam &&
                       !text::alltrim(text::chrtran(datum, "-", "")).empty();
    auto at = [&](double cm, const std::string& t) { job.raw.printtekst(cm, text::rtrim(t)); };
    auto amounts = [&] {
        // Zeros are printed in these columns.
        right_in(job, 3, maakgetal(inschrijving, true));
        right_in(job, 4, maakgetal(product, true));
        right_in(job, 5, maakgetal(percentage, true));
    };
    // Types 1 and 3 are the bold ones; types 2 and 4 are indented further and carry the amounts.
    s.fontbold(type == 1 || type == 3);
    switch (type) {
    case 1:
        at(stop1, nummer);
        at(stop1 + 0.8, tekst);
        break;
    case 2:
        at(stop1 + 0.8, nummer);
        at(stop1 + 2.1, tekst);
        if (dated) text_at_stop(job, 2, datum);
        amounts();
        break;
    case 3:
        at(stop1, nummer);
        at(stop1 + 1.3, tekst);
        // Bold ends here so that the date is printed plain.
        s.fontbold(false);
        if (dated) text_at_stop(job, 2, datum);
        break;
    case 4:
        at(stop1 + 1.3, nummer);
        at(stop1 + 2.1, tekst);
        amounts();
        break;
    default:
        break;
    }
    s.fontbold(false);
}

void admibudgetregel(print_job& job, int niveau, const std::string& nummer,
                     const std::string& tekst, double bedrag, double bedrag2, bool totaalregel,
                     double bedrag3)
{
    vsview& s = job.printcontrol;
    const rawprint& r = job.raw;
    const settings& o = job.options;
    const int layout = o.a_budgetuitdraai;
    // The style must be set before the description is measured below, because the width of a text
    // depends on the font.
    s.fontbold(niveau == 1);
    s.fontitalic(niveau == 2);
    if (totaalregel) {
        rule_over_column(job, 3, 0.2, 0.15);
        if (layout == 3 || layout == 4)
            for (int k = 4; k <= (layout == 3 ? 5 : 6); ++k)
                rule_over_column(job, k, 0.2, 0.15);
    }
    text_at_stop(job, 1, text::rtrim(nummer));
    if (layout == 3) {
        right_in(job, 3, maakgetal(bedrag));
        right_in(job, 4, maakgetal(bedrag2));
        right_in(job, 5, maakgetal(bedrag3));
    } else if (layout == 4) {
        // This layout puts the second amount first and compares the first with it: 120 against 100
        // gives a difference of 20 and 20.0 percent. A zero base gives 0 instead of a division.
        const double verschil = bedrag - bedrag2;
        right_in(job, 3, maakgetal(bedrag2));
        right_in(job, 4, maakgetal(bedrag));
        right_in(job, 5, maakgetal(verschil));
        right_in(job, 6, maakgetal(bedrag2 != 0 ? verschil / bedrag2 * 100 : 0, false, 1));
    } else {
        right_in(job, 3, maakgetal(bedrag));
        if (layout == 1 && o.a_budgetbesteksposten == 1) {
            right_in(job, 4, maakgetal(bedrag2, false, 3));
            right_in(job, 5, maakgetal(bedrag3, false, 3));
        }
    }
    // The description over as many lines as it needs, each piece at least one character.
    const double W = r.calcx(r.tabs23(3) - r.tabs23(2));
    // Line feeds go, while carriage returns stay as forced line breaks.
    std::string rest = text::chrtran(tekst, "\n", "");
    while (s.gettextw(rest) > W || text::at("\r", rest) > 0) {
        const long length = long(text::len(rest));
        long n = 1;
        while (n < length && s.gettextw(text::left(rest, n + 1)) <= W)
            ++n;
        // A forced break within the fitting piece wins over a blank. Either one is dropped at the
        // cut, hence skip 1. Without them the cut falls after the n fitting characters and nothing
        // is skipped. Each pass thus removes at least one character, which is what ends the loop.
        long cut = text::at("\r", text::left(rest, n));
        long skip = 1;
        if (cut == 0) {
            const long blank = text::rat(" ", text::left(rest, n));
            cut = blank > 0 ? blank : n + 1;
            skip = blank > 0 ? 1 : 0;
        }
        text_at_stop(job, 2, text::chrtran(text::left(rest, cut - 1), "\r", ""));
        s.currenty(s.currenty() + s.textheight());
        rest = text::rtrim(text::substr(rest, cut + skip));
    }
    // The last piece is drawn without a further step down, so y stands on the last line of the
    // description.
    text_at_stop(job, 2, rest);
    plain(s);
}

} // namespace tarnok
