/*
 * Prints the progress statement of one billing period: the item pages with a subtotal per part,
 * the amount page with VAT, the overview of payments and the signature block. `admi_termijnstaat`
 * prepares the print rows, first folded into groups when a summary is asked, and `item_pages`
 * prints them part by part. The amount page does not use the rows but the sums in the report
 * context. Each step sets `options.afdruk` and then the tabs for its own layout, so their order
 * matters.
 */
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/line_helpers.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/item_remarks_p.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tarnok {

namespace {

// These two parts are never grouped, take no text from the document table and keep their own texts
// in a summary.
bool claim_or_discount(const std::string& part)
{
    return part == "27" || part == "29";
}

void down(print_job& job, double lines)
{
    vsview& s = job.printcontrol;
    s.currenty(s.currenty() + lines * s.textheight());
}

// One row per group of the first n digits of the item number; claims and discounts as
// they are.
void summarise(print_rows& rows, int n)
{
    // With n = 2 the rows "010203" of 100 and "010305" of 50 in part "23" become one row "01" of
    // 150. Part and padded number form the key, so equal numbers in different parts stay apart.
    std::map<std::string, print_row> groups;
    std::vector<print_row> out;
    for (const print_row& row : rows.rows) {
        if (claim_or_discount(row.bestekdeel)) {
            print_row r = row;
            // Gives ungrouped rows a key that also begins with the part, so that the sort below
            // places them among the groups.
            r.postnr = row.bestekdeel + row.indicatief;
            out.push_back(r);
            continue;
        }
        // Text lines are left out, so neither their amounts nor their texts reach a group.
        if (row.regelnr == 1) continue;
        const std::string number = text::left(row.indicatief, n);
        const std::string code = row.bestekdeel + text::padr(number, 10);
        auto [at, fresh] = groups.try_emplace(code);
        print_row& g = at->second;
        // The first row of a group supplies its text and unit; later ones add their amount alone.
        if (fresh) {
            g.bestekdeel = row.bestekdeel;
            g.indicatief = number;
            g.tekst = text::left(row.tekst, 50);
            g.tekstrtf = row.tekstrtf;
            g.postnr = code;
            g.eenheid = row.eenheid;
        }
        g.bedrag += row.bedrag;
    }
    for (auto& [code, g] : groups)
        out.push_back(std::move(g));
    // Restores the order of the parts after the groups were appended behind the claims. Being
    // stable, it leaves rows with equal keys in their original order.
    std::stable_sort(out.begin(), out.end(),
                     [](const print_row& a, const print_row& b) { return a.postnr < b.postnr; });
    rows.rows = std::move(out);
    rows.current = 0;
}

std::string subtotal_caption(const settings& o, const std::string& part)
{
    if (part == "23")
        return o.a_termijnapartstaart == 1 ? "Verwerkt van het subtotaal"
                                           : "Verwerkt van de besteksposten";
    if (part == "24") return "Verwerkt van de staartkosten";
    if (part == "25") return "Overschrijdingen verrekenbare hoeveelheden";
    if (part == "26") return "Bestekswijzigingen";
    if (part == "27") return "Extra declaraties";
    if (part == "29") return "Kortingen";
    return {};
}

// Names the report section and its tab; part "23" and anything unlisted fall under the general
// name.
std::string section_of(const std::string& part)
{
    if (part == "24") return "Staartkosten";
    if (part == "25") return "Overschrijdingen";
    if (part == "26") return "Bestekswijzigingen";
    if (part == "27") return "Extra declaraties";
    if (part == "29") return "Kortingen";
    return "Termijnstaat";
}

void section(print_job& job, const std::string& name)
{
    job.raw.reportdeel = name;
    job.printcontrol.tabname = name;
    job.printcontrol.settabname();
}

// Prints the rows part by part and keeps two things between rows: the running total of the part
// and the height just below the page heading. `rawtemp.current` must follow the loop, as the line
// layout and `group_text` work on the current row.
class item_pages
{
public:
    explicit item_pages(admi_report_run& run) : run_(run), job_(run.job) {}

    void print()
    {
        print_rows& rows = job_.rawtemp;
        const settings& o = job_.options;
        // Without rows the heading of part "23" is still printed.
        const std::string first = rows.rows.empty() ? "23" : rows.rows.front().bestekdeel;
        job_.raw.kopregels(first);
        job_.raw.lijnen(first);
        top_ = job_.printcontrol.currenty();
        std::string part;
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            rows.current = i;
            const print_row& row = rows.rows[i];
            const std::string& p = row.bestekdeel;
            // The size test is needed because the bounds compare as text: "231" lies between "23"
            // and "26". In those parts, text lines with number 1 are passed over.
            const bool visited =
                claim_or_discount(p) || ((p >= "23" && p <= "26") && p.size() == 2 &&
                                         (row.regelnr == 0 || row.regelnr == 2));
            if (!visited) continue;
            if (!part.empty() && p != part) {
                // The old part is closed first, because its subtotal needs the total that
                // `new_part` sets to zero.
                close_part(part);
                new_part(p);
            }
            // Worked out before `part` is overwritten; afterwards the two would always be equal.
            const bool first_of_part = p != part;
            part = p;
            item(row, first_of_part);
            if (o.a_opmerkingen == 1 && o.a_samenvatting != 1 && row.regelnr < 2) remark(row);
            if (!claim_or_discount(p) || row.regelnr == 0) total_ += row.bedrag;
        }
        if (!part.empty()) close_part(part);
    }

private:
    bool full() const { return job_.printcontrol.currenty() >= job_.raw.paginalengte; }
    void new_page(const std::string& part)
    {
        job_.raw.newpage(part);
        // Remembers where the body starts, so that `item` can tell whether something already
        // stands on the page.
        top_ = job_.printcontrol.currenty();
    }
    void close_part(const std::string& part)
    {
        // The check is made once, before the rule, which keeps rule and subtotal on the same page.
        if (full()) new_page(part);
        termijnregeltotaal(job_, "", "---", part);
        down(job_, 1);
        termijnregeltotaal(job_, subtotal_caption(job_.options, part), total_, part);
    }
    void new_part(const std::string& part)
    {
        section(job_, section_of(part));
        std::string& code = job_.options.afdruk;
        // The code and the tabs are set before the new page, since its heading is printed with
        // them. Parts "24" to "26" keep the code that was in use.
        if (part == "27") code = "termijndeclaraties";
        if (part == "29") code = "termijnkortingen";
        job_.raw.settabs();
        new_page(part);
        total_ = 0;
    }
    void item(const print_row& row, bool first_of_part)
    {
        const settings& o = job_.options;
        const bool summary = o.a_samenvatting == 1;
        const std::string number = text::left(row.indicatief, 2);
        bool blank;
        // In a summary, a number shorter than the chosen digits opens a block: with four digits,
        // "01" gets a blank line before it and "0102" does not.
        if (summary)
            blank = !claim_or_discount(row.bestekdeel) &&
                    long(text::len(text::rtrim(row.indicatief))) < o.a_samenvattingcijfers;
        else
            blank = admi_rules::blank_at(row.indicatief, 6) || number == "92" || number == "93" ||
                    number == "94" || (o.a_legeregel == 1 && row.regelnr == 0);
        // No blank line comes first in a part or directly under a page heading.
        if (blank && !first_of_part && job_.printcontrol.currenty() > top_) down(job_, 1);
        // Has to precede `termijnregel`, which prints the text that is replaced here.
        if (summary && !claim_or_discount(row.bestekdeel)) group_text();
        if (full()) new_page(row.bestekdeel);
        termijnregel(job_);
        down(job_, 1);
    }
    // The text of the document row at or after the group's key.
    void group_text()
    {
        print_row& row = job_.rawtemp.rows[job_.rawtemp.current];
        xbase::session* s = run_.session;
        if (!s || !s->used(run_.lcalias)) return;
        xbase::table& t = s->get(run_.lcalias);
        const xbase::position_guard keep(t);
        if (!t.has_tag("zp1")) return;
        t.set_order("zp1");
        // A near seek is used because a group such as "01" need not exist as an item; it then
        // stops at the next higher key. Past the last record the row keeps the text it had.
        xbase::seek_options near;
        near.near = true;
        t.seek(xbase::value("23" + text::rtrim(row.indicatief)), near);
        if (t.eof()) return;
        // Tabs become three spaces before the cut, so the 50 characters are counted on the text as
        // printed.
        row.tekst = text::left(
            text::strtran(rtf::rtf2tekst(t.get("tekstrtf").as_string()), "\t", "   "), 50);
    }
    void remark(const print_row& row)
    {
        // The callback starts on the item's first record, whose remark is taken whatever its date.
        // The records after it add theirs if dated within the billing period, both ends included.
        detail::with_item_record(run_, row, [&](xbase::table& a) {
            const std::string item = a.get("post").as_string();
            const std::string flag = a.get("wijziging").as_string();
            const bool marked = a.has_field("chverr") && a.get("chverr").as_logical();
            std::string remark =
                text::rtrim(text::strtran(a.get("opmerking").as_string(), "\n", ""));
            // An empty first remark without `chverr` ends it here, before any dated remark is
            // read.
            if (remark.empty() && !marked) return;
            const report_context& c = job_.context;
            for (a.skip(); !a.eof(); a.skip()) {
                if (a.get("post").as_string() != item || a.get("wijziging").as_string() != flag)
                    break;
                const text::date d = a.get("datum").as_date();
                const std::string day = text::rtrim(a.get("opmerking").as_string());
                if (d.empty() || d < c.startdatum || d > c.enddatum || day.empty()) continue;
                // Whole weeks since the start of work, counted from 1: day 0 to 6 is week 1 and
                // day 10 gives 10 / 7 + 1 = 2. Without a start date every remark gets week 1.
                const long week = c.daanvangwerk.empty() ? 1 : (d - c.daanvangwerk) / 7 + 1;
                remark += "\rWeek " + std::to_string(week) + ": " + day;
            }
            if (full()) new_page(row.bestekdeel);
            detail::print_remark(job_, remark, [&] {
                if (full()) new_page(row.bestekdeel);
            });
        });
    }

    admi_report_run& run_;
    print_job& job_;
    // `total_` belongs to the current part, `top_` to the current page.
    double total_ = 0, top_ = 0;
};

std::string base_text(double base)
{
    return text::alltrim(text::maakgetal(base, true, 2));
}

// In the context the `tot` sums run up to the previous period and the `tm` sums include this one,
// so the period itself is their difference: 1000 and 1500 give 500.
void amount_page(admi_report_run& run)
{
    print_job& job = run.job;
    settings& o = job.options;
    const report_context& c = job.context;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    section(job, "Termijnbedrag");
    o.afdruk = "termijnbedrag";
    r.settabs();
    // With value 4 no item pages were printed, so the heading goes on the page already begun;
    // otherwise this section needs a new one.
    if (o.a_tonen == 4) {
        r.kopregels("00");
        r.lijnen("00");
    } else {
        r.newpage("00");
    }
    down(job, 1);
    auto line = [&](const std::string& caption, double tot, double tm) {
        termijnbedragregel(job, caption, tot, tm - tot, tm, true);
        down(job, 1);
    };
    line("Verwerkt van het subtotaal", c.totsub, c.tmsub);
    line("Verwerkt van de staartkosten", c.totstaart, c.tmstaart);
    // A partial assignment, `s_deelopdracht`, has no line for this.
    if (!job.document_values().s_deelopdracht)
        line("Overschrijdingen", c.totmeerwerk, c.tmmeerwerk);
    line("Bestekswijzigingen", c.totwijziging, c.tmwijziging);
    line("Extra declaraties", c.totextradeclaraties, c.tmextradeclaraties);
    if (c.totkortingen != 0 || c.tmkortingen != 0)
        line("Kortingen", c.totkortingen, c.tmkortingen);

    auto table_rule = [&] {
        const double y = s.currenty() + s.textheight();
        rule(job, r.calcx(r.tabs23(1)) - 30, r.calcx(r.tabs23(r.iclose)), y);
        down(job, 2);
    };
    table_rule();
    const double tot = c.totsub + c.totstaart + c.totmeerwerk + c.totwijziging +
                       c.totextradeclaraties + c.totkortingen;
    const double tm =
        c.tmsub + c.tmstaart + c.tmmeerwerk + c.tmwijziging + c.tmextradeclaraties + c.tmkortingen;
    // The middle column takes `pntotaal` from the context instead of subtracting the two sums; it
    // is also where `period` starts.
    termijnbedragregel(job, "Totaal", tot, c.pntotaal, tm, true);
    down(job, 1);

    double period = c.pntotaal;
    // Withheld in the first billing period only. A period of 10000 with 500 withheld goes on as
    // 9500.
    const double inhouding = c.ntermijn == 1 ? c.pninhoudingbedrag : 0;
    if (inhouding != 0) {
        termijnbedragregel(job, "Bedrag van de inhouding", 0.0, -inhouding, 0.0);
        down(job, 1);
        period -= inhouding;
        termijnbedragregel(job, "", 0.0, "---", 0.0);
        down(job, 1);
        termijnbedragregel(job, "Totaal", 0.0, period, 0.0, false);
        down(job, 1);
    }
    if (o.a_btw == 1) {
        double rate = c.btwhoogperc;
        // Rate 0 means none was given. The end date then decides: 19 percent before 1 October
        // 2012, 21 from that day on and also when the date is empty.
        if (rate == 0)
            rate = !c.enddatum.empty() && c.enddatum < text::date::from_ymd(2012, 10, 1) ? 19 : 21;
        // What this period adds to the base of each rate; a rate without a change gets no line.
        const double hoog = c.tmbtwhoog - c.totbtwhoog, laag = c.tmbtwlaag - c.totbtwlaag,
                     nul = c.tmbtwnul - c.totbtwnul;
        if (hoog != 0) {
            // The whole `inhouding` comes off the high-rate base: 10000 less 500 at 21 percent is
            // 9500 and 1995.00 VAT. A nonzero `inbtwhoogecht` replaces that calculated amount,
            // though the line still shows the base.
            const double base = hoog - inhouding;
            const double vat =
                c.inbtwhoogecht != 0 ? c.inbtwhoogecht : text::round(base * rate / 100, 2);
            termijnbedragregel(job,
                               "Omzetbelasting " + text::alltrim(text::maakgetal(rate, true, 1)) +
                                   "% over " + base_text(base),
                               0.0, vat, 0.0);
            period += vat;
            down(job, 1);
        }
        if (laag != 0) {
            // Subtracts two rounded running amounts, so that the periods together match the VAT on
            // the whole. Sums of 100.10 and 200.20 give 12.01 - 6.01 = 6.00, where 6 percent of
            // this period alone would round to 6.01.
            const double vat =
                text::round(c.tmbtwlaag * 6 / 100, 2) - text::round(c.totbtwlaag * 6 / 100, 2);
            termijnbedragregel(job, "Omzetbelasting 6,0% over " + base_text(laag), 0.0, vat, 0.0);
            period += vat;
            down(job, 1);
        }
        // Shown for its base; the amount to claim does not change.
        if (nul != 0) {
            termijnbedragregel(job, "Omzetbelasting 0,0% over " + base_text(nul), 0.0, 0.0, 0.0);
            down(job, 1);
        }
    }
    table_rule();
    termijnbedragregel(job, "Totaal te declareren bedrag", 0.0, period, 0.0);
}

void payments(admi_report_run& run)
{
    print_job& job = run.job;
    settings& o = job.options;
    if (o.a_overzichtbetalingen != 1) return;
    const report_context& c = job.context;
    section(job, "Overzicht betalingen");
    // Any code but "overzichttermijnen" tells the overview that its first heading is already
    // there, which is why page, heading and tabs are done here.
    o.afdruk = "termijnbetalingen";
    job.printcontrol.newpage();
    job.printcontrol.currenty(0);
    job.raw.kopregels("00");
    down(job, 2);
    job.raw.settabs();
    o.a_voorblad = false;
    // Makes the overview return before its settlement block.
    o.a_overzichtafreken = 0;
    overzicht_termijn t;
    t.nummer = c.ntermijn;
    t.start = c.startdatum;
    t.eind = c.enddatum;
    // The values follow the field order of `overzicht_bedragen`; swapping two would put amounts in
    // the wrong columns unnoticed. This period is handed over directly, so it needs no saved
    // record.
    t.bedragen = {c.tmsub - c.totsub,
                  c.tmstaart - c.totstaart,
                  c.tmmeerwerk - c.totmeerwerk,
                  c.tmwijziging - c.totwijziging,
                  c.tmextradeclaraties - c.totextradeclaraties,
                  c.tmkortingen - c.totkortingen};
    admi_overzichttermijnen(run, &t);
}

} // namespace

void admi_termijnstaat(admi_report_run& run)
{
    print_job& job = run.job;
    settings& o = job.options;
    print_rows& rows = job.rawtemp;
    voorblad(run, 0);
    const bool summary = o.a_samenvatting == 1;
    // The number of digits is kept within 1 to 4: 0 groups on one digit, 7 on four.
    if (summary) summarise(rows, std::clamp(o.a_samenvattingcijfers, 1, 4));
    section(job, "Termijnstaat");
    // Taken after the grouping, so the indexes match the rows, and before `converttekst`, which
    // may replace the texts. In a summary, claims and discounts get these texts back.
    std::vector<std::string> claim_texts;
    for (const print_row& row : rows.rows)
        claim_texts.push_back(row.tekst);
    converttekst(rows);
    if (summary)
        for (std::size_t i = 0; i < rows.rows.size(); ++i)
            if (claim_or_discount(rows.rows[i].bestekdeel)) rows.rows[i].tekst = claim_texts[i];
    // From value 4 on the item pages are skipped and the statement begins with the amount page.
    if (o.a_tonen < 4) {
        if (!summary) {
            const std::string valuta = job.document_values().valuta_short;
            for (print_row& row : rows.rows) {
                // Compared without regard to case or outer spaces, so " eur" is replaced too.
                const std::string unit = text::upper(text::alltrim(row.eenheid));
                if (unit == "GLD" || unit == "EUR") row.eenheid = valuta;
            }
        }
        item_pages(run).print();
    }
    amount_page(run);
    payments(run);
    ondertekening(run, job.document_values().admi_ondertekeningtermijnstaat,
                  "termijnondertekening");
}

} // namespace tarnok
