/*
 * Prints the weekly report: a cover, an optional front sheet of day texts, the items grouped by
 * part with a total for each, a back sheet of amounts per category and a signature page. Its steps
 * share the rows in job.rawtemp and hand the current row to the layout routines through
 * rows.current. The option `afdruk` selects the layout in use, so it is changed before the tabs
 * are set and the page is begun. The front sheet, remark and currency helpers are also open to
 * other reports.
 */
#include "app/procedures/progress.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "print/layouts/line_helpers.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/item_remarks_p.h"
#include "reports/admin/week_sheets_p.h"

namespace tarnok {

namespace detail {

// tabname must be filled before settabname is called, which takes no name of its own.
void set_section(print_job& job, const std::string& name)
{
    job.raw.reportdeel = name;
    job.printcontrol.tabname = name;
    job.printcontrol.settabname();
}

// Units are compared trimmed and in capitals, so " eur" matches too. With `tail_amounts` a key
// beginning "91" gets the currency whatever its unit was.
void week_currency(print_job& job, bool tail_amounts)
{
    const std::string valuta = job.document_values().valuta_short;
    for (print_row& row : job.rawtemp.rows) {
        const std::string unit = text::upper(text::alltrim(row.eenheid));
        if (unit == "GLD" || unit == "EUR" || (tail_amounts && row.indicatief.rfind("91", 0) == 0))
            row.eenheid = valuta;
    }
}

// Prints the part "21" rows and skips the others. Line number 0 marks a caption, which gets a
// blank line above, capitals and bold type.
void front_sheet(admi_report_run& run, bool work_administration)
{
    print_job& job = run.job;
    print_rows& rows = job.rawtemp;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    const int column = work_administration ? 1 : 2;
    for (rows.current = 0; rows.current < rows.rows.size(); ++rows.current) {
        const print_row& row = rows.rows[rows.current];
        if (row.bestekdeel != "21") continue;
        const bool head = row.regelnr == 0;
        // Moving down before the page test lets a caption that no longer fits open the next page.
        if (head) s.currenty(s.currenty() + s.textheight());
        if (s.currenty() >= r.paginalengte) {
            s.newpage();
            s.currenty(0);
            r.kopregels("00");
        }
        // Each line-break character becomes a space of its own, so a carriage return with line
        // feed leaves two.
        std::string t = text::rtrim(text::chrtran(row.tekst, "\r\n", "  "));
        if (head) {
            if (!work_administration) r.titels();
            t = text::upper(t);
            s.fontbold(true);
        }
        algemeneregel(job, t, column);
        s.fontbold(false);
        s.currenty(s.currenty() + s.textheight());
    }
}

// Starts from the item's own record, then walks on through the records that follow it and joins
// the day remarks into one text before printing.
void week_remark(admi_report_run& run, const print_row& row, remark_rules rules,
                 const std::function<void()>& page_when_full)
{
    with_item_record(run, row, [&](xbase::table& a) {
        // Item and flag are kept as copies, because skipping on moves the table away from the
        // record they came from.
        const std::string item = a.get("post").as_string();
        const std::string flag = a.get("wijziging").as_string();
        // The field is tested first, as not each table needs to have it.
        const bool marked = a.has_field("chverr") && a.get("chverr").as_logical();
        // Line feeds go and carriage returns stay as the line separator, the same one that joins
        // the day remarks: "Regen" and "Vorst" become two lines.
        std::string remark = text::strtran(a.get("opmerking").as_string(), "\n", "");
        const bool own = !text::rtrim(remark).empty();
        // A blank remark still enters the block when the record is marked and the rules let the
        // flag count.
        if (!own && !(rules.flag_counts && marked)) return;
        page_when_full();
        const report_context& c = run.job.context;
        if (rules.day_remarks) {
            for (a.skip(); !a.eof(); a.skip()) {
                // The first record of another item or flag ends the walk, so the records of one
                // item must lie together in the table's current order.
                if (a.get("post").as_string() != item || a.get("wijziging").as_string() != flag)
                    break;
                const text::date d = a.get("datum").as_date();
                const std::string day = text::rtrim(a.get("opmerking").as_string());
                // The range includes both end dates. Undated, outside or blank records are passed
                // over without ending the walk.
                if (d.empty() || d < c.startdatum || d > c.enddatum || day.empty()) continue;
                remark += (remark.empty() ? "" : "\r") + day;
            }
        }
        print_remark(run.job, remark, page_when_full);
    });
}

} // namespace detail

namespace {

bool claim_or_discount(const std::string& part)
{
    return part == "27" || part == "29";
}

// The caption of part "23" depends on whether the tail is shown apart. An unknown part gets an
// empty caption.
std::string part_caption(const settings& o, const std::string& part)
{
    if (part == "23")
        return o.a_weekapartstaart == 1 ? "Verwerkt van het subtotaal"
                                        : "Verwerkt van de besteksposten";
    if (part == "24") return "Verwerkt van de staartkosten";
    if (part == "25") return "Overschrijdingen verrekenbare hoeveelheden";
    if (part == "26") return "Bestekswijzigingen";
    if (part == "27") return "Extra declaraties";
    if (part == "29") return "Kortingen";
    return {};
}

// Prints the selected rows part by part. total_ belongs to the part in hand, and first_on_page_
// holds back a blank line directly under a page heading.
class week_items
{
public:
    explicit week_items(admi_report_run& run) : run_(run), job_(run.job) {}

    void print()
    {
        print_rows& rows = job_.rawtemp;
        const settings& o = job_.options;
        // The first heading follows the first row of the list, even if that row is not selected;
        // an empty list falls back on part "23".
        const std::string first = rows.rows.empty() ? "23" : rows.rows.front().bestekdeel;
        job_.raw.kopregels(first);
        job_.raw.lijnen(first);
        first_on_page_ = true;
        std::size_t count = 0;
        for (const print_row& row : rows.rows)
            count += selected(row);
        std::size_t done = 0;
        std::string part;
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            // termijnregel gets only the job, so the shared cursor must point at this row before
            // the call.
            rows.current = i;
            const print_row& row = rows.rows[i];
            if (!selected(row)) continue;
            progress(double(++done), double(count), "Afdruk voorbereiden");
            const std::string& p = row.bestekdeel;
            // A change of part first prints the old total and then starts a page. The first part
            // skips this, as its page is already open and the total is zero.
            if (!part.empty() && p != part) {
                close_part(part);
                new_part(p);
            }
            part = p;
            const std::string number = text::left(row.indicatief, 2);
            const bool blank = admi_rules::blank_at(row.indicatief, 6) || number == "92" ||
                               number == "93" || number == "94" ||
                               (o.a_legeregel == 1 && row.regelnr == 0);
            if (blank && !first_on_page_) down(1);
            // Tested after the blank line, which may itself have filled the page.
            if (full()) new_page(p);
            termijnregel(job_);
            down(1);
            first_on_page_ = false;
            if (o.a_opmerkingen == 1 && row.regelnr < 2)
                detail::week_remark(run_, row, {}, [&] {
                    if (full()) new_page(p);
                });
            if (!claim_or_discount(p) || row.regelnr == 0) total_ += row.bedrag;
        }
        if (part.empty()) {
            // nothing selected: the closing rule alone
            termijnregeltotaal(job_, "", "---", "23");
            down(1);
            return;
        }
        // The loop closes a part only when another follows, so the last one is closed here.
        close_part(part);
    }

private:
    static bool selected(const print_row& row)
    {
        const std::string& p = row.bestekdeel;
        if (claim_or_discount(p)) return true;
        return (p == "23" || p == "24" || p == "25" || p == "26") &&
               (row.regelnr == 0 || row.regelnr == 2);
    }
    void down(double lines)
    {
        vsview& s = job_.printcontrol;
        s.currenty(s.currenty() + lines * s.textheight());
    }
    bool full() const { return job_.printcontrol.currenty() >= job_.raw.paginalengte; }
    void new_page(const std::string& part)
    {
        job_.raw.newpage(part);
        first_on_page_ = true;
    }
    // The page test is made once, before the rule, so that the rule and the total below it stay on
    // one page.
    void close_part(const std::string& part)
    {
        if (full()) new_page(part);
        termijnregeltotaal(job_, "", "---", part);
        down(1);
        termijnregeltotaal(job_, part_caption(job_.options, part), total_, part);
    }
    // The layout code comes first, then the tabs, then the page. The total is cleared here, after
    // close_part has printed it.
    void new_part(const std::string& part)
    {
        std::string& code = job_.options.afdruk;
        if (part == "27") code = "weekdeclaraties";
        if (part == "29") code = "weekkortingen";
        if (claim_or_discount(part)) job_.raw.settabs();
        new_page(part);
        total_ = 0;
    }

    admi_report_run& run_;
    print_job& job_;
    double total_ = 0;
    bool first_on_page_ = true;
};

// Each line shows the amount before, the difference and the amount up to now: 1000 and 1400 print
// as 1000, 400 and 1400.
void back_sheet(print_job& job)
{
    settings& o = job.options;
    const report_context& c = job.context;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    auto down = [&](double lines) { s.currenty(s.currenty() + lines * s.textheight()); };
    o.afdruk = "weekbedrag";
    detail::set_section(job, "weekbedrag");
    r.settabs();
    // With option 4 no item pages were printed, so the sheet goes on where the report stands
    // instead of starting another page.
    if (o.a_tonen == 4) {
        r.kopregels("00");
        r.lijnen("00");
    } else {
        r.newpage("00");
    }
    down(1);
    auto line = [&](const std::string& caption, double tot, double tm) {
        termijnbedragregel(job, caption, tot, tm - tot, tm, true);
        down(1);
    };
    line("Verwerkt van het subtotaal", c.totsub, c.tmsub);
    line("Verwerkt van de staartkosten", c.totstaart, c.tmstaart);
    if (!job.document_values().s_deelopdracht)
        line("Overschrijdingen", c.totmeerwerk, c.tmmeerwerk);
    line("Bestekswijzigingen", c.totwijziging, c.tmwijziging);
    line("Extra declaraties", c.totextradeclaraties, c.tmextradeclaraties);
    // Discounts get a line only when one of the two amounts is not zero.
    if (c.totkortingen != 0 || c.tmkortingen != 0)
        line("Kortingen", c.totkortingen, c.tmkortingen);
    rule(job, r.calcx(r.tabs23(1)) - 30, r.calcx(r.tabs23(r.iclose)),
         s.currenty() + s.textheight());
    down(2);
    const double tot = c.totsub + c.totstaart + c.totmeerwerk + c.totwijziging +
                       c.totextradeclaraties + c.totkortingen;
    const double tm =
        c.tmsub + c.tmstaart + c.tmmeerwerk + c.tmwijziging + c.tmextradeclaraties + c.tmkortingen;
    // The middle amount is taken from the context, while the outer two are added up here.
    termijnbedragregel(job, "Totaal", tot, c.pntotaal, tm, true);
    down(1);
}

} // namespace

// The currency names are set before anything is printed. The front sheet runs before converttekst
// and so prints the texts unconverted.
void admi_weekrapport(admi_report_run& run)
{
    print_job& job = run.job;
    settings& o = job.options;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    detail::week_currency(job);
    voorblad(run, 0);
    detail::set_section(job, "voorblad");
    if (o.a_weekvoorblad == 1) {
        if (run.admi_nacalc3)
            admi_weekrapportkeet(run);
        else
            r.kopregels("00");
        detail::front_sheet(run, run.admi_nacalc3);
        // A page is begun only when something follows the front sheet.
        if (o.a_weekvoorbladalleen == 0) {
            s.newpage();
            s.currenty(0);
        }
    }
    converttekst(job.rawtemp);
    detail::set_section(job, "weekrapport");
    if (o.a_weekvoorbladalleen != 1) {
        if (o.a_tonen < 4) week_items(run).print();
        back_sheet(job);
    }
    // The signature page begins a page of its own: no page is begun here for it, which
    // would hold only a heading.
    o.afdruk = "weekbedrag";
    // back_sheet sets the same section, but it is skipped when only the front sheet is wanted, so
    // the section is set here again.
    detail::set_section(job, "weekbedrag");
    r.settabs();
    ondertekening(run, job.document_values().admi_ondertekeningweekrapport, "weekondertekening");
}

} // namespace tarnok
