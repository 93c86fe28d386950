/*
 * Prints the closing blocks of the estimate on the job's print surface, and two blocks for other
 * lists. They share the surface's y, its font and the cell type in rawprint: a block writes at the
 * current y, moves it with down, and the next block starts where y was left. calculatieaanneemsom
 * leads the total block, calling calculatiebtw and then either the surcharges of a business unit
 * or the place and date. Surcharges are read from the document values after the calculation engine
 * has been called. Line height follows the font, so the size must be set before y is moved.
 */
#include "print/layouts/calculatie_totals.h"

#include "app/procedures/amounts.h"
#include "document/calc_interface.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"

#include <array>
#include <optional>

namespace tarnok {

namespace {

// Moves y by a number of line heights of the current font; fractions are allowed and a negative
// number moves up.
void down(vsview& s, double lines)
{
    s.currenty(s.currenty() + lines * s.textheight());
}

// An amount right-aligned in the amount column, 0.15 cm (or `gap`) before its end.
void amount(print_job& job, double value, bool zero = false, double gap = 0.15)
{
    // text_before_stop ends text ahead of the stop it is given, so the stop after the amount
    // column is passed to fill that column from the right.
    text_before_stop(job, job.raw.ibedrag + 1, maakgetal(value, zero, 2), gap);
}

void label(print_job& job, const std::string& text)
{
    text_at_stop(job, job.raw.i23tekst, text);
}

// Tells whether the total may show its amount. On a normal tail sheet that follows
// c_inschrijfprijzen, on a blank one c_blancostaartmetasom; the label is printed either way.
bool amount_rule(const settings& o)
{
    return (o.c_blancostaartblad == 0 && o.c_inschrijfprijzen == 1) ||
           (o.c_blancostaartblad == 1 && o.c_blancostaartmetasom == 1);
}

// A new page of part "23" once y has reached the usable height less some lines.
void break_before(print_job& job, double lines)
{
    // With lines at 8, the page changes once fewer than about eight line heights remain, so the
    // block that follows is not cut after its first lines. The font size is read before the page
    // change and put back, because later steps measure by it.
    vsview& s = job.printcontrol;
    const double room = s.pageheight() - s.margintop() - s.marginbottom() - lines * s.textheight();
    if (s.currenty() < room) return;
    const double size = s.fontsize();
    job.raw.newpage("23");
    s.fontsize(size);
}

// The amount arrives as text; blanks are trimmed before its numeric value is taken.
double column_amount(const std::string& t)
{
    return text::val(text::alltrim(t));
}

// Swaps the decimal point for a comma for printing, so "12.5" reads "12,5". column_amount must get
// the unswapped text.
std::string as_shown(const std::string& t)
{
    return text::chrtran(t, ".", ",");
}

// Gives the window's engine, or the caller's neutral one when the job has no host or the host has
// no engine. The result may refer to neutral, so that object must outlive the reference.
calc_interface& engine(print_job& job, no_calc& neutral)
{
    calc_interface* c = job.host ? job.host->calc() : nullptr;
    return c ? *c : neutral;
}

// The business unit's surcharge lines: fixed hourly, hours, materials, services; the sum
// of their amounts.
double unit_surcharges(print_job& job, const std::array<std::string, 14>& u)
{
    // Each pair joins a label, built from one field of the unit, to the index of the field with
    // its amount: the percentage in 2 goes with the amount in 8. Index 13 is the last of the 14
    // fields.
    vsview& s = job.printcontrol;
    const std::pair<std::string, int> lines[] = {
        {"Toeslag uren vast EUR " + as_shown(u[11]), 13},
        {"Toeslag uren " + as_shown(u[2]) + "%", 8},
        {"Toeslag materialen " + as_shown(u[3]) + "%", 9},
        {"Toeslag diensten " + as_shown(u[4]) + "%", 10},
    };
    double sum = 0;
    bool first = true;
    for (const auto& [text, column] : lines) {
        // Moving down before each line but the first leaves y on the last line printed; callers
        // add their own distance below it.
        if (!first) down(s, 1);
        first = false;
        label(job, text);
        const double a = column_amount(u[column]);
        amount(job, a);
        sum += a;
    }
    return sum;
}

// A copy: the job's values are made afresh on every call, and two jobs may print at once.
std::optional<std::array<std::string, 14>> business_unit(print_job& job, const std::string& code)
{
    // Codes are compared without surrounding blanks and the first match wins. Without a match the
    // callers print no surcharges.
    for (const auto& u : job.document_values().opslagen)
        if (text::alltrim(u[0]) == text::alltrim(code)) return u;
    return std::nullopt;
}

void rule_over_amount(print_job& job, double above)
{
    rule_over_column(job, job.raw.ibedrag, above);
}

void place_and_date(print_job& job)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const settings& o = job.options;
    s.fontbold(false);
    label(job, r.gettekst("Gedaan te", "tekstGedaanTe", o.taal) + " " + o.inschr_gedaante);
    down(s, 2);
    label(job, r.gettekst("De", "tekstDe", o.taal) + " " + o.inschr_de);
    down(s, 2);
    label(job, r.gettekst("De inschrijver(s),", "tekstDeInschrijvers", o.taal));
    down(s, 2);
    // With false, the first tenderer's place gets a line of its own and the others have theirs
    // behind the name.
    tenderers(job, false);
}

// Continues the total block of a print per business unit. If the unit is unknown it returns before
// y or the font is touched.
void per_unit_block(print_job& job, double totaal, const std::string& eenheid)
{
    vsview& s = job.printcontrol;
    no_calc neutral;
    // The returned amount is not used here. The call stands before business_unit so that the
    // unit's values are read after the calculation; keep that order.
    engine(job, neutral).berekenkramelopslagen(true, {}, false);
    const auto u = business_unit(job, eenheid);
    if (!u) return;
    // The caller has left y two lines below its last line; going one back puts the first surcharge
    // directly under it.
    down(s, -1);
    s.fontbold(false);
    const double surcharges = unit_surcharges(job, *u);
    down(s, 2);
    rule_over_amount(job, 0.6);
    s.fontbold(true);
    label(job, "Totaal incl. toeslagen");
    // The sum is taken from the unit's amounts, not from its percentages: 1000 with surcharges of
    // 50, 20, 10 and 0 gives 1080.
    amount(job, totaal + surcharges);
    down(s, 2);
    // Two rules 0.2 line height apart form the double line that closes the total.
    rule_over_amount(job, 0.6);
    rule_over_amount(job, 0.4);
}

} // namespace

// Writes the total twice, at the foot of one page and at the head of the next, so both pages can
// be read on their own. Without c_inschrijfprijzen the labels stand without amounts.
void calculatiesubtotaal(print_job& job, double totaal, double materiaaltoeslagen,
                         double materialeninclusief)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const settings& o = job.options;
    const bool prices = o.c_inschrijfprijzen == 1;
    r.report2xmlpersistenttype = "subtotaal";
    // Taken before the page change, so the carried-over lines can be set in the same size.
    const double size = s.fontsize();
    rule_over_amount(job, 0.5);
    s.fontbold(true);
    label(job, r.gettekst("SUBTOTAAL", "tekstSubtotaal", o.taal));
    if (prices) amount(job, totaal, false, 0.1);
    r.newpage();
    // Type, boldness and size are set again after the page change, so the carried-over lines do
    // not depend on what newpage leaves behind.
    r.report2xmlpersistenttype = "subtotaal";
    s.fontbold(true);
    s.fontsize(size);
    const print_document_values v = job.document_values();
    if (v.issap && v.calc_opslag != 0) {
        label(job, "TRANSPORT SUBTOTAAL EXCL. TOESLAG MAT.");
        if (prices) amount(job, totaal - materiaaltoeslagen, false, 0.1);
        down(s, 1);
        // On a base of 0 the percentage reads 0.
        const double base = materialeninclusief - materiaaltoeslagen;
        // With materials of 220 including a surcharge of 20, the base is 200 and the percentage
        // 10. For a total of 1000 the two lines show 980 and 20, which add up to the total on the
        // previous page.
        const double pct = base != 0 ? text::round(materiaaltoeslagen / base * 100, 0) : 0;
        label(job, "TOTAAL TOESLAG MATERIALEN " + maakgetal(pct, true, 0) + "%");
        if (prices) amount(job, materiaaltoeslagen, false, 0.1);
    } else {
        label(job, r.gettekst("TRANSPORT SUBTOTAAL", "tekstTransportSubtotaal", o.taal));
        if (prices) amount(job, totaal, false, 0.1);
    }
    s.fontbold(false);
    down(s, 2);
    r.report2xmlpersistenttype.clear();
}

void calculatieaanneemsom(print_job& job, double totaal, double totalekosten, const vat_bases& btw,
                          bool geenplaatsdatum, const std::string& eenheid)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const settings& o = job.options;
    const bool vorad = o.afdruk == "calculatievorad";
    r.report2xmlpersistenttype = "totaal";
    rule_over_amount(job, 0.5);
    // These are the prints that can go on with place and date or with surcharges, so room for
    // eight lines is asked first. The cell type is set again in case the page has changed.
    if (o.c_teksttotaal == 0 || vorad) {
        break_before(job, 8);
        r.report2xmlpersistenttype = "totaal";
    }
    s.fontbold(true);
    // The first condition that holds picks the label: a print per business unit goes before
    // c_teksttotaal, and c_btwverdelen counts only when neither 2 nor 1 was chosen there.
    label(job,
          vorad                  ? std::string("Totaal excl. toeslagen")
          : o.c_teksttotaal == 2 ? r.gettekst("TOTAAL EXCLUSIEF BTW", "tekstTotaalExBTW", o.taal)
          : o.c_teksttotaal == 1 ? r.gettekst("TOTAAL", "tekstTotaal", o.taal)
          : o.c_btwverdelen == 1 ? r.gettekst("Aannemingssom", "tekstAannemingssom2", o.taal)
                                 : r.gettekst("Aannemingssom, de omzetbelasting niet inbegrepen",
                                              "tekstAannemingssom", o.taal));
    if (amount_rule(o)) amount(job, totaal);
    down(s, 1);
    const bool vat_block = o.c_btw == 1;
    if (vat_block) {
        calculatiebtw(job, btw, totaal);
        // calculatiebtw may start a new page, so the type is set again. It also leaves y on its
        // last line, hence the extra line down.
        r.report2xmlpersistenttype = "totaal";
        down(s, 1);
    }
    if (o.c_verschil == 1 && o.c_blancostaartblad == 0) {
        const bool capitals = o.c_teksttotaal == 1;
        // Bold is used only without a VAT block, so the cost lines under VAT lines stay in normal
        // type.
        s.fontbold(!vat_block);
        label(job, capitals ? "TOTALE KOSTEN" : "Totale kosten");
        amount(job, totalekosten);
        down(s, 1);
        label(job, capitals ? "TOTALE VERSCHIL" : "Totale verschil");
        // A total of 1000 against costs of 900 gives 100; costs above the total give a negative
        // difference.
        amount(job, totaal - totalekosten);
        down(s, 1);
    }
    down(s, 1);
    if (vorad)
        per_unit_block(job, totaal, eenheid);
    else if (!geenplaatsdatum && o.c_teksttotaal == 0)
        place_and_date(job);
    s.fontbold(false);
    r.report2xmlpersistenttype.clear();
}

void calculatiebtw(print_job& job, const vat_bases& btw, double totaal)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const settings& o = job.options;
    // Has its own page test, so it can be called without the caller having kept room.
    break_before(job, 4);
    down(s, 1);
    s.fontbold(false);
    // VAT is rounded per code before adding, so the total agrees with the printed lines: 100.33 at
    // 21% gives 21.07 and 50.55 at 6% gives 3.03, together 24.10.
    const double vat1 = text::round(btw.code1 * btw.hoog / 100, 2);
    const double vat2 = text::round(btw.code2 * btw.laag / 100, 2);
    auto rate = [](double pct) { return maakgetal(pct, true, 1) + "% over "; };
    if (o.c_staartverdelen == 1) {
        label(job, "BTW = " + maakgetal(vat1 + vat2, true, 2));
    } else {
        label(job, "BTW code 1 = " + rate(btw.hoog) + maakgetal(btw.code1, true, 2) + " = " +
                       maakgetal(vat1, true, 2));
        down(s, 1);
        label(job, "BTW code 2 = " + rate(btw.laag) + maakgetal(btw.code2, true, 2) + " = " +
                       maakgetal(vat2, true, 2));
        down(s, 1);
        // Code 3 shows its rate and base without a VAT amount, and adds none to the total below.
        label(job, "BTW code 3 = " + rate(btw.nul) + maakgetal(btw.code3, true, 2));
    }
    // With VAT spread over the items (c_btwverdelen) this total is left out.
    if (o.c_totaalinclbtw == 1 && o.c_btwverdelen == 0) {
        down(s, 2);
        rule_over_amount(job, 0.5);
        s.fontbold(true);
        label(job, r.gettekst("TOTAAL INCLUSIEF BTW", "tekstTotaalIncl", o.taal));
        if (amount_rule(o)) amount(job, totaal + vat1 + vat2);
        s.fontbold(false);
    }
}

void calculatiekoponderbouwing(print_job& job)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const settings& o = job.options;
    const double size = s.fontsize();
    // Set before the first move, since the distances and text widths below are measured in this
    // size.
    s.fontsize(7);
    auto full_rule = [&] {
        rule(job, r.calcx(r.tabs23(r.i23tekst)), r.calcx(r.tabs23(r.iclose)), s.currenty());
    };
    down(s, 1.0 / 3);
    full_rule();
    down(s, 0.25);
    // at starts the text on the column's own stop; ends_on_stop and before_stop align it right
    // against the next stop, the latter 0.15 short of it.
    enum class place { at, ends_on_stop, before_stop };
    struct heading
    {
        int column;
        const char* text;
        const char* key;
        place where;
    };
    const bool quantities = o.c_tvhoeveelheden == 1 || o.c_werkpakketten == 1;
    std::vector<heading> keyed = {
        {r.i23tekst, "Omschrijving", "kolOmschrijvingTarief", place::at},
        {r.ieenheid, "Eenh.", "kolEenheidTarief", place::at},
        {r.ihvhtarief, "Hvr tarief", "kolHvrTarief", place::ends_on_stop},
        {r.iaantaltarief, "Aantal", "kolAantalTarief", place::ends_on_stop},
        {r.iprodkader, "Prod.kader", "kolProdKaderTarief", place::ends_on_stop},
        {r.iproductie, "Productie", "kolProductieTarief", place::ends_on_stop}};
    if (quantities) {
        keyed.push_back({r.ihoeveelhd, "Hoeveelheid", "kolHoeveelheidTarief", place::before_stop});
        keyed.push_back({r.iprijs, "Prijs per eenh.", "kolPrijsTarief", place::before_stop});
    }
    keyed.push_back({r.ideelprijs, "Deelprijs", "kolDeelprijsTarief", place::before_stop});
    const bool amount_head = o.c_tvbedragen == 1 || o.c_wpbedragen == 1;
    auto put = [&](int column, const std::string& text, place where) {
        // A column number of 0 or less means the column is not in this layout.
        if (column <= 0 || text.empty()) return;
        if (where == place::at)
            text_at_stop(job, column, text);
        else
            text_before_stop(job, column + 1, text, where == place::ends_on_stop ? 0 : 0.15);
    };
    // A heading has up to three lines. The built-in text serves as default for the first line; the
    // later ones come from the texts set for the key alone. If just Productie has a second line,
    // the loop runs twice.
    for (int n = 1; n <= 3; ++n) {
        bool more = false;
        for (const heading& h : keyed) {
            // Skipped before the look-ahead too, so an absent column cannot add a header line.
            if (h.column <= 0) continue;
            put(h.column, r.gettekst(n == 1 ? h.text : "", h.key, o.taal, n), h.where);
            more = more || !r.gettekst("", h.key, o.taal, n + 1).empty();
        }
        if (n == 1) {
            if (quantities) put(r.iopslagpercentage, "Opslag%  ", place::before_stop);
            put(r.ikostprijs, "Kostprijs", place::before_stop);
            put(r.ikosten, "Kosten", place::before_stop);
        }
        if (amount_head) {
            if (n == 1) put(r.ibedrag, "Bedrag", place::before_stop);
            more = more || !r.gettekst("", "kolKostenTarief", o.taal, n + 1).empty();
        }
        // Moves down before the loop may end, so the closing rule falls below the last heading
        // line.
        down(s, 1);
        if (!more) break;
    }
    down(s, 0.25);
    full_rule();
    down(s, 1.0 / 3);
    // Restored after the last move, which is still measured in 7 points.
    s.fontsize(size);
}

void calculatieverschil(print_job& job, double kostprijs, double inschrijfprijs,
                        const std::string& post, const std::string& volgendepost)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    down(s, 4.0 / 3);
    const double stop =
        job.options.c_koponderbouwing == 1 ? r.tabs23(r.ibedrag) : r.tabs23(r.i23tekst + 1);
    // The labels share one left edge, found by setting aside the width of a sample label with a
    // six-digit number before the stop.
    const double x = r.calcx(stop - 0.15) - s.gettextw("Inschrijfprijs: 999999" + text::space(3));
    auto line = [&](const std::string& text, double value) {
        s.currentx(x);
        s.text(text);
        amount(job, value, true);
        down(s, 1);
    };
    line("Kostprijs " + post + ":", kostprijs);
    // The sixth character tells a main item ("0") from an intermediate one. After "123450" a next
    // item "123451" holds the tender price back, while "123460", a blank there or no next item
    // lets it print.
    const std::string next = text::substr(volgendepost, 6, 1);
    if (text::substr(post, 6, 1) == "0" && (next == "0" || next == " " || next.empty())) {
        line("Inschrijfprijs " + post + ":", inschrijfprijs);
        line("Verschil:", inschrijfprijs - kostprijs);
    }
}

void calculatiekramelopslagen(print_job& job, const std::string& post, const std::string& eenheid)
{
    if (job.options.afdruk != "calculatievorad") return;
    vsview& s = job.printcontrol;
    no_calc neutral;
    // Called before the unit's values are read, as in per_unit_block, but for one item; here the
    // result is the amount before surcharges.
    const double A = engine(job, neutral).berekenkramelopslagen(true, post, false);
    const auto u = business_unit(job, eenheid);
    // An unknown unit ends the block before y has moved.
    if (!u) return;
    down(s, s.currenty() > 1400 ? -1 : 1);
    s.fontbold(false);
    rule_over_amount(job, 0.6);
    label(job, "Totaal excl. toeslagen " + post);
    amount(job, A);
    down(s, 1);
    const double surcharges = unit_surcharges(job, *u);
    down(s, 2);
    rule_over_amount(job, 0.6);
    label(job, "Totaal incl. toeslagen " + post);
    amount(job, A + surcharges);
    down(s, 2);
}

void bouwstofregel(print_job& job)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const print_row* row = job.rawtemp.row();
    if (!row) return;
    const std::string& ind = row->indicatief;
    // Characters 7 and 8 form the position code used below for placing the deficode and for
    // deciding on the quantity.
    const std::string pos = text::substr(ind, 7, 2);
    if (row->regelnr == 0) {
        text_at_stop(job, r.ipostnr, text::left(ind, 6));
        std::string code = text::left(row->hoofdcode, 6);
        const std::string defi = text::alltrim(row->defi_inh);
        if (job.rawtemp.defi_inh_width == 3 && !defi.empty()) code += "." + defi;
        text_at_stop(job, r.ihoofdcode, code);
        // A deficode ending in a digit above 0 places its characters by the position code;
        // "00" and "000" print nothing.
        const std::string last = text::right(defi, 1);
        if (!last.empty() && last > "0" && last <= "9") {
            // Deficode "12" with position code "34" puts "1" at the third stop from idefi1 and "2"
            // at the fourth. A leading 0 is replaced by the last character, so "05" puts "5" at
            // both. An empty position code gives a negative first digit and prints nothing.
            const int first_digit = text::substr(pos, 1, 1)[0] - '0';
            const int second_digit = text::len(pos) >= 2 ? text::substr(pos, 2, 1)[0] - '0' : 0;
            const std::string first_char = text::left(defi, 1) == "0" ? last : text::left(defi, 1);
            if (first_digit >= 0) text_at_stop(job, r.idefi1 - 1 + first_digit, first_char);
            if (second_digit > 0) text_at_stop(job, r.idefi1 - 1 + second_digit, last);
        }
    } else if (row->hoeveelhd != 0 && (row->regelnr > 1 || pos != "00")) {
        // A first text line under position code "00" shows no quantity; later lines do. The
        // quantity ends before the stop where code_hvh begins, so the two read as one.
        text_at_stop(job, r.ieenheid, row->eenheid);
        text_before_stop(job, r.icodebouwstof, maakgetal(row->hoeveelhd, false, 2));
        text_at_stop(job, r.icodebouwstof, row->code_hvh);
    }
    rtfprint& rt = job.rtfprint;
    // Loads the row's text first; the line count and the printing below refer to it.
    rt.zetrtf(row->tekstrtf, row->bestekdeel, row->indicatief, row->regelnr);
    for (int n = 0; n < rt.aantalregels(); ++n) {
        const double h = r.regelhoogte();
        // Tested before every line, so a long text runs on over several pages. A row without text
        // lines leaves y where it was.
        if (s.currenty() >= r.paginalengte) r.newpage();
        rt.afdrukken(n, r.calcx(r.tabs23(r.i23tekst)) + s.marginleft());
        s.currenty(s.currenty() + h);
    }
}

void kopbasiselementen(print_job& job)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const double size = s.fontsize();
    // As in calculatiekoponderbouwing, the size is set before any distance is measured and
    // restored after the last one.
    s.fontsize(7);
    auto full_rule = [&] {
        rule(job, r.calcx(r.tabs23(2)), r.calcx(r.tabs23(r.iclose)), s.currenty());
    };
    down(s, 1.0 / 3);
    full_rule();
    down(s, 0.25);
    // The stops are fixed numbers of this list's layout, not the column members of rawprint.
    text_at_stop(job, 2, "Calcs.");
    text_at_stop(job, 3, "Nivo");
    text_at_stop(job, 4, "Onderbouwing");
    for (const auto& [stop, text] :
         std::initializer_list<std::pair<int, const char*>>{{7, "Lev."},
                                                            {8, "Soort"},
                                                            {9, "Prod.-"},
                                                            {10, "Productie"},
                                                            {11, "Hoeveel-"},
                                                            {13, "Prijs"},
                                                            {14, "Prijs"},
                                                            {15, "Bedrag"}})
        text_before_stop(job, stop, text);
    text_at_stop(job, 11, "Een-");
    // The second line repeats stops of the first to finish split words: "Hoeveel-" and "heid" both
    // end before stop 11, "Een-" and "heid" both start on it.
    down(s, 1);
    text_before_stop(job, 9, "kader");
    text_before_stop(job, 11, "heid");
    text_at_stop(job, 11, "heid");
    text_before_stop(job, 13, "excl.");
    down(s, 1.25);
    full_rule();
    down(s, 1.0 / 3);
    s.fontsize(size);
}

} // namespace tarnok
