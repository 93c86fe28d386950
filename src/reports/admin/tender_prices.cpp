/*
 * Prints the tender prices as a cover, pages of general data, a table of priced items and a
 * signature page. admi_inschrijfprijzen first gathers everything in the shared row list
 * job.rawtemp: part "23" item rows, with part "21" general rows put in front of them. The page
 * routines then walk that list with its own cursor, rows.current, and each picks its part. The
 * percentages are worked out before printing, because both the general pages and the item printer
 * use them. Print settings changed for this report are put back when it ends.
 */
#include "app/procedures/progress.h"
#include "calc/calc.h"
#include "document/settings_rows.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/bestek_lines.h"
#include "print/layouts/calculatie_totals.h"
#include "print/layouts/line_helpers.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/document_items_p.h"

namespace tarnok {

namespace {

using detail::field_number;
using detail::field_text;

// A text shorter than `start` gives false, since substr clamps the length and the shorter piece
// compares unequal.
bool begins(std::string_view s, std::string_view start)
{
    return s.substr(0, start.size()) == start;
}

// What the tender prices read of the document table itself.
struct tender_document
{
    // These values stay blank, zero or false when the table is not open or lacks its index.
    std::string omschrijving, objectnummer, versie;
    std::string aanbesteding, aanvang, oplevering;
    bool risico = false;
    std::string zekerheid; // positions 1-6 of 03020007 as they stand
    int pnsignopdrachtgever = 0;
    double a1 = 0, a2 = 0, a3 = 0;     // administration amounts of 929990, 939990, 949990
    double p1 = 0, p2 = 0, p3 = 0, pk = 0; // their `calcperc`, and that of 918870
    bool d831 = false;
};

// Moves the table to the row of `key` and cuts `count` characters from position `start`. A missing
// row gives an empty text, the same as an empty piece.
std::string record_text(xbase::table& t, std::string_view key, long start, long count,
                        bool* found = nullptr)
{
    const bool there = document::find_settings_row(t, key);
    if (found) *found = there;
    return there ? document::settings_text(t, start, count) : std::string();
}

// Both results are zeroed first, so a missing row counts as no amount and no percentage instead of
// keeping the caller's old values.
void head_row(xbase::table& t, std::string_view number, double& amount, double& perc)
{
    amount = perc = 0;
    if (!document::find_settings_row(t, "23" + std::string(number))) return;
    amount = field_number(t, "admibedrag");
    perc = field_number(t, "calcperc");
}

// Collects the settings by key in index order zp1. The filter is dropped first, as a row hidden by
// it would not be found, and the guard is taken before either is changed.
tender_document read_document(admi_report_run& run)
{
    tender_document d;
    if (!run.session || !run.session->used(run.lcalias)) return d;
    xbase::table& t = run.session->get(run.lcalias);
    const xbase::position_guard keep(t);
    t.clear_filter();
    if (!t.has_tag("zp1")) return d;
    t.set_order("zp1");
    // This records only that the field exists, not what it holds; high_vat_rate receives it later.
    d.d831 = t.has_field("d831");
    d.omschrijving = text::rtrim(record_text(t, "03000001", 1, 50));
    d.objectnummer = text::rtrim(record_text(t, "03000002", 1, 20));
    d.versie = record_text(t, "03000002", 53, 3);
    d.aanbesteding = text::alltrim(record_text(t, "03020005", 13, 10));
    d.aanvang = text::alltrim(record_text(t, "03020005", 23, 10));
    d.oplevering = text::alltrim(record_text(t, "03020005", 33, 10));
    // code_aanw is a field of the record and not a piece of its text, so it is read straight from
    // the row found. Without the row the risk clause stays off.
    if (document::find_settings_row(t, "03020005"))
        d.risico = text::alltrim(field_text(t, "code_aanw")) == "1";
    d.zekerheid = record_text(t, "03020007", 1, 6);
    d.pnsignopdrachtgever = int(text::val(record_text(t, "03020015", 1, 1)));
    head_row(t, "929990", d.a1, d.p1);
    head_row(t, "939990", d.a2, d.p2);
    head_row(t, "949990", d.a3, d.p3);
    double unused = 0;
    head_row(t, "918870", unused, d.pk);
    return d;
}

// Percentages, not amounts. verrekn2 is filled for a sub-order only and stays 0 otherwise.
struct surcharges
{
    double uitv = 0, ak = 0, winst = 0, korting = 0, verrekn = 0, verrekn2 = 0, uawtermijn = 0;
};

// A sub-order adds up the stored percentages, including the discount in verrekn. Another order
// derives them from the amounts as a share of s_totaaladmi, with one decimal, and leaves a1 out of
// verrekn.
surcharges surcharges_of(const admi_report_run& run, const tender_document& d, bool sub_order)
{
    surcharges p;
    if (sub_order) {
        p.uitv = d.p1, p.ak = d.p2, p.winst = d.p3, p.korting = d.pk;
        p.verrekn = p.uitv + p.ak + p.winst + p.korting;
        p.verrekn2 = p.uitv + p.ak + p.winst;
        p.uawtermijn = p.verrekn2;
    } else {
        const double t = run.s_totaaladmi;
        // A zero total gives 0 instead of a division by zero. Sums are rounded after adding, so
        // they can differ from the printed parts: with a total of 10000 and a2 and a3 both 104,
        // each part is 1.0 but verrekn is 2.1.
        auto pct = [t](double a) { return t == 0 ? 0.0 : text::round(a / t * 100, 1); };
        p.uitv = pct(d.a1), p.ak = pct(d.a2), p.winst = pct(d.a3);
        p.verrekn = pct(d.a2 + d.a3);
        p.uawtermijn = pct(d.a1 + d.a2 + d.a3);
    }
    // A fixed percentage replaces the derived verrekn for both kinds of order; verrekn2 and
    // uawtermijn keep their values.
    if (run.admi_ophoog == 1) p.verrekn = run.admi_ophoogperc;
    return p;
}

// The memos of the administration's header record: client, contractor, authority, reason
// of change, remark.
struct header_memos
{
    // The names are those of the table fields; general_data decides the caption under which each
    // is printed, for instance `weer` under the reason of change.
    std::string afspraken, bouwstof, materieel, weer, opmerking;
};

// Reads the record that go_top reaches, with the filter cleared so that it cannot hide that
// record. A closed or empty table gives blank memos.
header_memos read_header(admi_report_run& run)
{
    header_memos h;
    if (!run.session || !run.session->used(run.lcaliasadmi)) return h;
    xbase::table& a = run.session->get(run.lcaliasadmi);
    const xbase::position_guard keep(a);
    a.clear_filter();
    a.set_order("");
    a.go_top();
    if (a.eof()) return h;
    h.afspraken = field_text(a, "afspraken");
    h.bouwstof = field_text(a, "bouwstof");
    h.materieel = field_text(a, "materieel");
    h.weer = field_text(a, "weer");
    h.opmerking = field_text(a, "opmerking");
    return h;
}

std::string p(double value)
{
    return text::str(value, 5, 1) + "%";
}

// Gathers general rows in print order. Line number 0 marks a caption, which general_page prints in
// bold capitals after a blank line.
class general_rows
{
public:
    // Numbers the values from 1 under the caption, so a memo of three lines gives rows 0 to 3.
    // Without values the caption stands alone.
    void block(const std::string& key, const std::string& caption,
               const std::vector<std::string>& values)
    {
        add(key, 0, caption);
        double n = 1;
        for (const std::string& v : values)
            add(key, n++, v);
    }
    void add(const std::string& key, double regelnr, const std::string& tekst)
    {
        print_row r;
        // The part code is what makes general_page print these rows and tender_table pass them by.
        r.bestekdeel = "21";
        r.indicatief = key;
        r.regelnr = regelnr;
        r.tekst = tekst;
        rows.push_back(std::move(r));
    }
    std::vector<print_row> rows;
};

// Builds the general pages from top to bottom: the rows are printed in the order in which they are
// added here.
std::vector<print_row> general_data(const admi_report_run& run, const tender_document& d,
                                    const header_memos& h, const surcharges& s, bool sub_order)
{
    general_rows g;
    auto memo = [](const std::string& m) { return detail::memo_lines(m, 80); };
    g.block("01000000", "Omschrijving", {d.omschrijving});
    g.block("02000000", "Objectnummer", {d.objectnummer});
    g.block("05000000", "Opdrachtgever", memo(h.afspraken));
    g.block("06000000", "Aannemer", memo(h.bouwstof));
    g.block("07000000", "Directie", memo(h.materieel));
    g.block("10000000", "Datum aanbesteding", {d.aanbesteding});
    g.block("11000000", "Datum aanvang werk", {d.aanvang});
    g.block("12000000", "Datum oplevering", {d.oplevering});
    // A missing, blank or zero value means a bank guarantee; another value is printed untrimmed
    // before the percent text.
    g.block("15000000", "Zekerheidstelling",
            {text::val(d.zekerheid) == 0 ? std::string("bankgarantie")
                                         : d.zekerheid + " % van de aannemingssom"});
    const int weeks = run.admi_wekenpertermijn == 0 ? 4 : run.admi_wekenpertermijn;
    g.block("16000000", "Weken per termijn", {std::to_string(weeks) + " weken per termijn"});
    g.block("17000000", "Risicoregeling",
            {d.risico ? "is van toepassing" : "is niet van toepassing"});
    g.add("20000000", 0, "Percentages");
    // The three sub-order lines share line number 1. That does no harm, as general_page only tells
    // 0 from the rest.
    if (sub_order) {
        g.add("20000000", 1, "Verhoging i.v.m. verrekenprijs binnen overeenkomt:\t" + p(s.verrekn));
        g.add("20000000", 1,
              "Verhoging i.v.m. verrekenprijs buiten overeenkomt:\t" + p(s.verrekn2));
        g.add("20000000", 1, "Korting:\t" + p(s.korting));
    } else {
        g.add("20000000", 1, "Verhoging i.v.m. verrekenprijs:\t" + p(s.verrekn));
    }
    g.add("20000000", 2, "Uitvoeringskosten:\t\t" + p(s.uitv));
    g.add("20000000", 3, "Algemene kosten:\t\t" + p(s.ak));
    g.add("20000000", 4, "Winst en risico:\t\t" + p(s.winst));
    g.add("20000000", 5, "Som van uitvoeringskosten, algemene kosten");
    g.add("20000000", 6, "winst en risico voor termijnen:\t" + p(s.uawtermijn));
    // Going through a number drops leading zeros and blanks: "003" becomes "3", and a blank
    // version becomes "0".
    const std::string version = text::alltrim(text::str(text::val(d.versie), 10, 0));
    g.block("25000000", "Status",
            {std::string(run.s_admin ? "Definitief" : "Voorlopig") + " versienr. " + version});
    g.block("30000000", "Reden van wijziging, versienummer", memo(h.weer));
    g.block("80000000", "Opmerking", memo(h.opmerking));
    // A member of a local object is not moved on return by itself; without the move the rows would
    // be copied.
    return std::move(g.rows);
}

// Flattens a text to one printable line. A tab becomes three spaces, so the double tab after a
// percentage caption becomes six.
std::string plain_line(std::string t)
{
    t = text::strtran(t, "\r", " ");
    t = text::strtran(t, "\n", " ");
    t = text::strtran(t, "\t", "   ");
    return text::rtrim(t);
}

void down(vsview& s, double lines = 1)
{
    s.currenty(s.currenty() + lines * s.textheight());
}

void general_page(print_job& job)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    r.reportdeel = "Algemene gegevens";
    s.tabname = "Algemene gegevens";
    s.settabname();
    r.fold_all = 3;
    r.settabs();
    r.kopregels("21");
    print_rows& rows = job.rawtemp;
    // The shared cursor is the loop counter itself, so layout routines called from here can find
    // the row being printed.
    for (rows.current = 0; rows.current < rows.rows.size(); ++rows.current) {
        const print_row& row = rows.rows[rows.current];
        if (row.bestekdeel != "21") continue;
        const bool caption = row.regelnr == 0;
        // The gap comes before the page test, so a caption pushed over the edge by its own blank
        // line starts the next page.
        if (caption) down(s);
        if (s.currenty() >= r.paginalengte) {
            s.newpage();
            s.currenty(0);
            r.kopregels("21");
        }
        const std::string t = plain_line(row.tekst);
        s.fontbold(caption);
        algemeneregel(job, caption ? text::upper(t) : t, 2);
        s.fontbold(false);
        down(s);
    }
}

// Headings and the tail items 92, 93 and 94 get a blank line above them even when the option for
// blank lines is off.
bool sub_total_gap(const print_row& row)
{
    const std::string n = text::left(row.indicatief, 2);
    return detail::is_heading(row) || n == "92" || n == "93" || n == "94";
}

// Steps 9 and 10: the table of the item rows, the contract sum and the VAT lines.
void tender_table(admi_report_run& run, bool d831)
{
    print_job& job = run.job;
    const settings& o = job.options;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    print_rows& rows = job.rawtemp;
    r.reportdeel = "Inschrijfprijzen";
    s.tabname = "Inschrijfprijzen";
    s.settabname();
    r.newpage("23");
    r.inschrijfstaat = true;
    double total = 0;
    vat_bases vat;
    std::size_t count = 0, done = 0;
    // Counts with the same condition as the print loop, so that the progress ends exactly at its
    // maximum.
    for (const print_row& row : rows.rows)
        if (row.bestekdeel == "23" && row.regelnr == 1) ++count;
    bool top = true, subtotal = false;
    for (rows.current = 0; rows.current < rows.rows.size(); ++rows.current) {
        const print_row& row = rows.rows[rows.current];
        if (row.bestekdeel != "23" || row.regelnr != 1) continue;
        progress(double(++done), double(count), "Afdruk voorbereiden");
        // The first key beginning with "9" ends the ordinary items. The subtotal is printed once
        // before it: items of 100 and 250 give a subtotal of 350, and the total then runs on
        // through the tail.
        const bool first_tail = !subtotal && begins(row.indicatief, "9");
        // No gap above the first row of the table, nor at the first tail row, where the subtotal
        // comes in between.
        if (!top && !first_tail && (o.a_legeregel == 1 || sub_total_gap(row))) down(s);
        // A row with opmaakcode 1 does not start a new page, even past the page length.
        if (s.currenty() >= r.paginalengte && text::alltrim(row.opmaakcode) != "1")
            r.newpage("23");
        if (first_tail) {
            inschrijfstaatsubtotaal(job, total, 0);
            subtotal = true;
        }
        // Handles the row under the cursor and returns its amount, so the total is built from what
        // the item printer reports. A VAT code other than 2 or 3 counts as code 1.
        const double amount = r.werkbeschrijving(1);
        total += amount;
        (row.btw == 2 ? vat.code2 : row.btw == 3 ? vat.code3 : vat.code1) += amount;
        down(s);
        top = false;
    }
    r.inschrijfstaat = false;
    inschrijfstaataanneemsom(job, total, 0);
    if (o.a_btw == 1) {
        // Without a host there is no current date, and high_vat_rate gets 0 for it.
        vat.hoog = high_vat_rate(d831, job.host ? job.host->today_yyyymmdd() : 0);
        vat.laag = 6.0;
        vat.nul = 0.0;
        calculatiebtw(job, vat, total);
    }
}

// Draws the box from four separate lines, measured from the current height. With a text height of
// 240 and the top at 1200, the text stands at 1320 and the bottom line at 1560.
void signature_box(print_job& job, bool client)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    r.reportdeel = "Ondertekening";
    s.newpage();
    s.currenty(0);
    r.kopregels("23");
    const double th = s.textheight();
    const double left = r.calcx(r.tabs23(1)) - 30, right = r.calcx(r.tabs23(r.iclose));
    down(s, 5);
    const double top = s.currenty();
    s.drawline2(left, top, right, top);
    s.currenty(top + 0.5 * th);
    s.currentx(left + 5);
    s.text("Voor akkoord:" + std::string(40, ' ') + "datum:" + std::string(40, ' ') +
           "handtekening:");
    const double bottom = top + 1.5 * th;
    s.drawline2(left, bottom, right, bottom);
    s.drawline2(left, top, left, bottom);
    s.drawline2(right, top, right, bottom);
    // The party names are measured from the bottom line, wherever writing the text left the
    // position.
    s.currenty(bottom);
    auto party = [&](double lines, const char* who) {
        down(s, lines);
        s.currentx(left + 5);
        s.text(who);
    };
    party(3, "Directie:");
    party(4, "Aannemer:");
    if (client) party(4, "Opdrachtgever:");
}

} // namespace

// The order matters: item rows are made and cleaned first, general rows are put in front, and only
// then does printing start, as the page routines read the finished list.
void admi_inschrijfprijzen(admi_report_run& run)
{
    print_job& job = run.job;
    settings& o = job.options;
    print_rows& rows = job.rawtemp;
    rawprint& r = job.raw;
    const print_document_values v = job.document_values();
    const bool sub_order = v.s_deelopdracht;

    voorblad(run, 1);
    detail::fill_item_rows(run);
    r.del_empty(rows);
    // Part "23" rows with keys beginning "99" go before printing, so they reach neither the table
    // nor its total.
    std::erase_if(rows.rows, [](const print_row& row) {
        return row.bestekdeel == "23" && text::left(row.indicatief, 2) == "99";
    });
    detail::take_heads(rows);
    converttekst(rows);

    const tender_document d = read_document(run);
    const surcharges p = surcharges_of(run, d, sub_order);
    // Inserted after the empty rows were removed and the texts converted, so neither step touches
    // the general rows; currency_units does run over them.
    std::vector<print_row> general = general_data(run, d, read_header(run), p, sub_order);
    rows.rows.insert(rows.rows.begin(), std::make_move_iterator(general.begin()),
                     std::make_move_iterator(general.end()));
    detail::currency_units(rows, v.valuta_short);

    // The item printer takes its alternative number from the print option of this report.
    const int postext = o.c_postext;
    o.c_postext = o.a_postext;
    r.rv_verrekn = p.verrekn;
    r.rv_verrekn2 = p.verrekn2;
    // The destructor puts the settings back on each way out, including the early return below and
    // an exception.
    struct restore
    {
        settings& o;
        rawprint& r;
        int postext;
        ~restore()
        {
            o.c_postext = postext;
            r.rv_verrekn = r.rv_verrekn2 = 0;
            r.reportdeel.clear();
        }
    } keep{o, r, postext};

    general_page(job);
    // Only the cover and the general data are wanted: no table and no signature page.
    if (o.a_inschralleenvoorblad == 1) return;
    tender_table(run, d.d831);
    signature_box(job, d.pnsignopdrachtgever == 1);
}

} // namespace tarnok
