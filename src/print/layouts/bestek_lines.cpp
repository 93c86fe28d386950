/*
 * Prints the lines of the tender form, contents list, summary and paragraph texts that are not
 * item lines, by moving one shared cursor (x, y, font) on `job.printcontrol`. The two tender-form
 * blocks choose their layout from the last character of `besteksoort`: '2', '3' and '5' lead to
 * variation totals, other values to a contract sum. Columns are stop numbers held in `job.raw`,
 * turned into x by `tabs23` or `tabs10` and then `calcx`, so the column table must be prepared
 * first. The paragraph and note printers load the row into `job.rtfprint` with `zetrtf` and then
 * print it line by line.
 */
#include "print/layouts/bestek_lines.h"

#include "app/procedures/amounts.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"

#include <algorithm>

namespace tarnok {

namespace {

// The variation kind of the document: "2" extra, "3" less, "5" extra and less work.
char variation_kind(const rawprint& r)
{
    // Only the last character counts. An empty value gives '0', which matches none of the kinds
    // tested here, so such a document gets the contract sum and the single amount column.
    return r.besteksoort.empty() ? '0' : r.besteksoort.back();
}

std::string tender_amount(const rawprint& r, double amount)
{
    // The second argument is true in the estimate module only and decides whether a zero is shown.
    // The variation totals and the split subtotals pass a plain false, so a zero stays blank there
    // in both modes.
    return maakgetal(amount, r.fold_mode == "CALC", 2);
}

std::string row_part(const print_job& job)
{
    // Without a current row the part is empty; `notitie` then falls back to the `tabs10` stop.
    const print_row* row = job.rawtemp.row();
    return row ? row->bestekdeel : std::string();
}

void down(vsview& s, double lines)
{
    // The step is a multiple of the text height at the moment of the call, not a fixed distance,
    // and may be a fraction.
    s.currenty(s.currenty() + lines * s.textheight());
}

// The subtotal's amounts: apart in the two columns of kind 5, else their sum.
void subtotal_amounts(print_job& job, double bedrag, double bedragminder)
{
    const rawprint& r = job.raw;
    if (variation_kind(r) == '5') {
        // An amount is right-aligned against the stop where the next column begins. The extra work
        // therefore ends at `ibedragminder` and the less work at `iclose`, although they stand in
        // the columns `ibedrag` and `ibedragminder`.
        text_before_stop(job, r.ibedragminder, maakgetal(bedrag, false, 2), 0.1);
        text_before_stop(job, r.iclose, maakgetal(bedragminder, false, 2), 0.1);
    } else {
        text_before_stop(job, r.ibedrag + 1, tender_amount(r, bedrag + bedragminder), 0.1);
    }
}

void signature_of_variation(print_job& job)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const int taal = job.options.taal;
    s.fontbold(false);
    text_at_stop(job, r.i23tekst, r.gettekst("De aannemer,", "tekstDeAannemer", taal));
    const std::string namens =
        r.gettekst("Namens de opdrachtgever,", "tekstNamensOpdrachtgever", taal);
    // Bold must be off before this width is measured, since the text is printed plain. The x is
    // kept so that "de", two lines lower, starts exactly below the first letter of this
    // right-aligned text.
    const double x = r.calcx(r.tabs23(r.ieenheid)) - s.gettextw(namens);
    text_ending_at(job, r.calcx(r.tabs23(r.ieenheid)), namens);
    down(s, 2);
    s.currentx(x);
    s.text(r.gettekst("de", "tekstDe", taal));
}

void variation_totals(print_job& job, char kind, double bedrag, double bedragminder)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const int taal = job.options.taal;
    const double label_end = r.calcx(r.tabs23(r.ieenheid));
    // The rule lies half a text height above the total line. `inschrijfstaataanneemsom` moves down
    // one line beforehand, which keeps the rule clear of the last printed amount.
    const double y = s.currenty() - 0.5 * s.textheight();
    if (kind == '5') {
        rule(job, r.calcx(r.tabs23(r.ibedrag) + 0.1), r.calcx(r.tabs23(r.ibedragminder) - 0.1), y);
        rule(job, r.calcx(r.tabs23(r.ibedragminder) + 0.1), r.calcx(r.tabs23(r.iclose) - 0.1), y);
        s.fontbold(true);
        text_ending_at(job, label_end,
                       r.gettekst("TOTAAL AAN MEER/MINDER WERK", "tekstTotaalMeerMinder", taal));
        text_before_stop(job, r.ibedragminder, maakgetal(bedrag, false, 2));
        text_before_stop(job, r.iclose, maakgetal(bedragminder, false, 2));
        down(s, 2);
        text_ending_at(job, label_end,
                       r.gettekst("SALDO AAN MEER/MINDER WERK", "tekstSaldoMeerMinder", taal));
        // The balance is a plain sum, so less work has to arrive as a negative amount. With 1000
        // and -250 the saldo 750 goes in the extra column; with 200 and -500 the saldo -300 goes
        // in the less column. Zero counts as extra.
        const double saldo = bedrag + bedragminder;
        text_before_stop(job, saldo >= 0 ? r.ibedragminder : r.iclose, maakgetal(saldo, false, 2));
    } else {
        rule(job, r.calcx(r.tabs23(r.ibedrag) + 0.1), r.calcx(r.tabs23(r.iclose) - 0.1), y);
        s.fontbold(true);
        text_ending_at(job, label_end,
                       kind == '2'
                           ? r.gettekst("TOTAAL AAN MEER WERK", "tekstTotaalMeer", taal)
                           : r.gettekst("TOTAAL AAN MINDER WERK", "tekstTotaalMinder", taal));
        // With one kind of work there are no separate columns: the rule spans from `ibedrag` to
        // `iclose` and the sum of both amounts ends at `iclose`.
        text_before_stop(job, r.iclose, maakgetal(bedrag + bedragminder, false, 2));
    }
    down(s, 4);
    signature_of_variation(job);
}

std::string contract_sum_label(print_job& job)
{
    const rawprint& r = job.raw;
    const settings& o = job.options;
    const print_document_values v = job.document_values();
    // The first match wins, so the order matters. An open framework agreement of 2012 reaches
    // "Fictieve som", but one of 2015 is already caught by the test before it. A partial order
    // keeps its own label even from 2015 on, because it is tested before the general 2015 case.
    if (o.afdruk == "inschrijfprijzen") return "Aannemingssom exclusief omzetbelasting";
    if (o.c_duitselayout == 1) return "Totalsumme (netto)";
    if (v.s_overeenkomst && v.s_versie >= 2015)
        return "Inschrijvingssom, de omzetbelasting niet inbegrepen";
    if (v.s_open && v.s_overeenkomst && v.s_versie >= 2005)
        return "Fictieve som, de omzetbelasting niet inbegrepen";
    if (v.s_deelopdracht) return "Bedrag deelopdracht, de omzetbelasting niet inbegrepen";
    if (v.s_versie >= 2015) return "Inschrijvingssom, de omzetbelasting niet inbegrepen";
    return r.gettekst("Aannemingssom, de omzetbelasting niet inbegrepen", "tekstAannemingssom",
                      o.taal);
}

void contract_sum(print_job& job, double bedrag, double bedragminder)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const settings& o = job.options;
    const print_document_values v = job.document_values();
    const int amount_end = r.ibedrag + 1;
    const double from = r.calcx(r.tabs23(r.ibedrag) + 0.1),
                 to = r.calcx(r.tabs23(amount_end) - 0.1);
    rule(job, from, to, s.currenty() - 0.5 * s.textheight());
    s.fontbold(true);
    text_at_stop(job, r.i23tekst, contract_sum_label(job));
    const double sum = bedrag + bedragminder;
    // In the estimate module the sum is printed only if the options ask for it: with
    // `c_blancostaartblad` 0 that depends on `c_inschrijfprijzen`, with 1 on
    // `c_blancostaartmetasom`. Outside that module the rule is not consulted, and there a zero sum
    // leaves the place blank.
    const bool amount_rule = (o.c_blancostaartblad == 0 && o.c_inschrijfprijzen == 1) ||
                             (o.c_blancostaartblad == 1 && o.c_blancostaartmetasom == 1);
    if (r.fold_mode != "CALC" || amount_rule)
        text_before_stop(job, amount_end, tender_amount(r, sum));
    down(s, 2);
    if (o.c_duitselayout == 1) {
        s.fontbold(false);
        // The tax is rounded before it is added, so that the three printed lines add up: 1234.56
        // gives 234.5664, printed as 234.57, and a gross sum of 1469.13.
        const double vat = text::round(sum * 19 / 100, 2);
        text_at_stop(job, r.i23tekst, "Mwst 19%");
        text_before_stop(job, amount_end, tender_amount(r, vat));
        s.fontbold(true);
        down(s, 2);
        text_at_stop(job, r.i23tekst, "Totalsumme (brutto)");
        text_before_stop(job, amount_end, tender_amount(r, sum + vat));
        down(s, 1);
        rule(job, from, to, s.currenty());
        return;
    }
    // Two rules 0.2 text height apart form the double line that closes the sum.
    rule(job, from, to, s.currenty() - 0.6 * s.textheight());
    rule(job, from, to, s.currenty() - 0.4 * s.textheight());
    s.fontbold(false);
    // A price list and a partial order end here, without place, date and signature lines.
    if (o.afdruk == "inschrijfprijzen" || v.s_deelopdracht) return;
    const bool calc = r.fold_mode == "CALC";
    // The estimate module fills in place and date from the options; elsewhere the lines are left
    // open to be completed by hand.
    text_at_stop(job, r.i23tekst,
                 calc ? r.gettekst("Gedaan te", "tekstGedaanTe", o.taal) + " " + o.inschr_gedaante
                      : std::string("Gedaan te"));
    down(s, 2);
    text_at_stop(job, r.i23tekst,
                 calc ? r.gettekst("De", "tekstDe", o.taal) + " " + o.inschr_de
                      : "De" + text::space(38) + "20..");
    down(s, 2);
    text_at_stop(job, r.i23tekst, r.gettekst("De inschrijver(s),", "tekstDeInschrijvers", o.taal));
    down(s, 2);
    if (calc) tenderers(job, true);
}

} // namespace

void inschrijfstaatsubtotaal(print_job& job, double bedrag, double bedragminder)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const settings& o = job.options;
    r.report2xmlpersistenttype = "subtotaal";
    // Font size, bold and the cell type are set again after `newpage`, so the carried-over line
    // looks like the subtotal and is recorded like it, whatever the page change did to them.
    const double size = s.fontsize();
    const double y = s.currenty() - 0.5 * s.textheight();
    if (variation_kind(r) == '5') {
        rule(job, r.calcx(r.tabs23(r.ibedrag) + 0.1), r.calcx(r.tabs23(r.ibedragminder) - 0.1), y);
        rule(job, r.calcx(r.tabs23(r.ibedragminder) + 0.1), r.calcx(r.tabs23(r.iclose) - 0.1), y);
    } else {
        rule(job, r.calcx(r.tabs23(r.ibedrag) + 0.1), r.calcx(r.tabs23(r.ibedrag + 1) - 0.1), y);
    }
    s.fontbold(true);
    if (o.c_duitselayout == 1) {
        text_before_stop(job, r.ibedrag + 1, tender_amount(r, bedrag + bedragminder), 0.1);
    } else {
        text_at_stop(job, r.i23tekst, r.gettekst("SUBTOTAAL", "tekstSubtotaal", o.taal));
        subtotal_amounts(job, bedrag, bedragminder);
        r.newpage(row_part(job));
        r.report2xmlpersistenttype = "subtotaal";
        s.fontbold(true);
        s.fontsize(size);
        text_at_stop(job, r.i23tekst,
                     r.gettekst("TRANSPORT SUBTOTAAL", "tekstTransportSubtotaal", o.taal));
        subtotal_amounts(job, bedrag, bedragminder);
    }
    s.fontbold(false);
    down(s, 2);
    // Cleared last, otherwise the texts printed after this block would be recorded as subtotal
    // cells too.
    r.report2xmlpersistenttype.clear();
}

void inschrijfstaataanneemsom(print_job& job, double bedrag, double bedragminder)
{
    vsview& s = job.printcontrol;
    down(s, 1);
    const char kind = variation_kind(job.raw);
    if (kind == '2' || kind == '3' || kind == '5')
        variation_totals(job, kind, bedrag, bedragminder);
    else
        contract_sum(job, bedrag, bedragminder);
    s.fontbold(false);
}

void inhoud(print_job& job, const std::string& entry)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    // Positions count from 1 and 0 means no tab; the whole entry is then the title and the page
    // stays empty.
    const long tab = text::at("\t", entry);
    const std::string title =
        text::chrtran(tab > 0 ? text::left(entry, tab - 1) : entry, "\r\n", "");
    const std::string page = tab > 0 ? text::substr(entry, tab + 1) : std::string();
    const double x = r.calcx(r.tabs10(1));
    std::string remainder;
    if (text::left(title, 4) == "Deel") {
        const bool bold = s.fontbold();
        s.fontbold(true);
        r.printtekst(r.tabs10(1), title);
        s.fontbold(bold);
    } else {
        // The first five characters are the number, the rest is the title. "01.10 Grondwerk"
        // prints "01.10" and, 1.5 further on, " GRONDWERK". A title starting with "Deel" is not
        // split or put in capitals.
        r.printtekst(r.tabs10(1), text::left(title, 5));
        std::string rest = text::substr(title, 6);
        if (job.options.afdruk == "vgplan") {
            rest = text::alltrim(rest);
            if (text::len(rest) > 80) {
                // Cut after the last blank within 80 characters; without one, after 80.
                long cut = text::rat(" ", text::left(rest, 80));
                if (cut <= 0) cut = 80;
                // The blank at the cut belongs to neither part. With the last blank at 75, the
                // first line takes characters 1 to 74 and the remainder starts at 76; without a
                // blank, it starts at 81.
                remainder = text::alltrim(text::substr(rest, cut + 1));
                rest = text::rtrim(text::left(rest, cut));
            }
        } else {
            rest = text::upper(rest);
        }
        r.printtekst(r.tabs10(1) + 1.5, rest);
    }
    const bool bold = s.fontbold();
    // The page number is printed plain even on a bold line, and the caller's weight is put back
    // afterwards.
    s.fontbold(false);
    const double right = s.pagewidth() - s.marginleft() - s.marginright() - 500;
    text_ending_at(job, right, page);
    s.fontbold(bold);
    if (!remainder.empty()) {
        down(s, 1);
        s.currentx(x + r.calcx(1.5));
        s.text(remainder);
    }
}

void removeemtylines(print_rows& rows)
{
    auto& v = rows.rows;
    if (std::none_of(v.begin(), v.end(), [](const print_row& p) { return p.bestekdeel == "23"; }))
        return;
    // The row's words as typed: a line typed in the editor has its text in the rich text only.
    auto empty_line = [](const print_row& p) {
        if (p.bestekdeel != "23" || p.regelnr <= 1) return false;
        // Line ends and runs of five dots count as nothing, and so does a lone "{" left over.
        // "{....." becomes "{" and is dropped, while "{text" stays.
        const std::string t =
            text::strtran(text::rtrim(text::chrtran(plain_of(p), "\r\n", "")), ".....", "");
        return t.empty() || t == "{";
    };
    v.erase(std::remove_if(v.begin(), v.end(), empty_line), v.end());
    // Erasing shifts the indexes, so the old position could point at another row or past the end.
    // When there was no row of part "23" the function has returned earlier and the position is
    // untouched.
    rows.current = 0;
}

void samenvatting(print_job& job, const std::string& nummer, const std::string& tekst,
                  double bedrag, bool vet)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    text_at_stop(job, 1, nummer);
    std::string t = tekst;
    // Only texts of numbers starting with "91" in a EUR document are changed. "f ..." and "EUR ."
    // are both five characters long, so a dotted line keeps its length: "F ......" becomes "EUR
    // ....".
    if (text::left(nummer, 2) == "91" &&
        text::upper(text::alltrim(job.document_values().valuta_short)) == "EUR" &&
        text::at("F ...", text::upper(t)) > 0)
        t = text::strtran(text::strtran(t, "f ...", "EUR ."), "F ...", "EUR .");
    s.fontbold(vet);
    text_at_stop(job, 2, text::chrtran(t, "\r\n", ""));
    text_before_stop(job, r.iclose, maakgetal(bedrag, false, 2));
    s.fontbold(false);
}

void samenvattingstreep(print_job& job)
{
    const rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    // Call this with y already on the total's line, since the rule is drawn half a text height
    // above it; y itself does not move.
    rule(job, r.calcx(r.tabs23(r.ibedrag) + 0.1), r.calcx(r.tabs23(r.iclose) - 0.15),
         s.currenty() - 0.5 * s.textheight());
}

void paragraaftitel(print_job& job)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    r.titels();
    job.rtfprint.zetrtf();
    // A row without text lines leaves y where it was, so the next line may print at the same
    // height.
    if (job.rtfprint.aantalregels() == 0) return;
    const double h = r.regelhoogte();
    job.rtfprint.afdrukken(0, r.calcx(r.tabs10(2)) + s.marginleft());
    s.currenty(s.currenty() + h);
}

void paragraafvg(print_job& job)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    rtfprint& text = job.rtfprint;
    text.zetrtf();
    const print_row* row = job.rawtemp.row();
    // An empty continuation row takes no room. The first row of a paragraph is not skipped, even
    // when it is empty.
    if (text::alltrim(text.text()).empty() && row && row->regelnr > 1) return;
    for (int n = 0; n < text.aantalregels(); ++n) {
        const std::string line = text::lower(text.regel(n));
        // Placeholders are skipped before the height and page tests, so they use no room and
        // cannot cause a new page. The line was put in lower case first, so their spelling in
        // capitals does not matter.
        if (text::at("<<risico-tabel>>", line) > 0 || text::at("<<tabel>>", line) > 0) continue;
        const double h = r.regelhoogte();
        if (s.currenty() >= r.paginalengte) r.newpage();
        r.tekstafdrukken(n, r.calcx(r.tabs10(2)) + s.marginleft());
        s.currenty(s.currenty() + h);
    }
}

void notitie(print_job& job)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    rtfprint& text = job.rtfprint;
    const std::string part = row_part(job);
    // The note lines up with the text column of the part it belongs to; parts other than "30" and
    // "23" use the general text stop.
    const double stop = part == "30"   ? r.tabs30(5)
                        : part == "23" ? r.tabs23(r.i23tekst)
                                       : r.tabs10(2);
    text.zetrtf();
    for (int n = 0; n < text.aantalregels(); ++n) {
        if (text::alltrim(text.regel(n)).empty()) continue;
        const double h = r.regelhoogte();
        // The page is tested before each line that is printed, so a long note can run over several
        // pages and a trailing blank line does not open a new one.
        if (s.currenty() >= r.paginalengte) r.newpage();
        text.afdrukken(n, r.calcx(stop) + s.marginleft());
        s.currenty(s.currenty() + h);
    }
}

} // namespace tarnok
