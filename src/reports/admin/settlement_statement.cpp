/*
 * Prints the settlement statement: a cover, item lines with subtotals, a page of amounts, an
 * optional list of payments, the signatures and an optional VAT log. admi_afrekenstaat first
 * prepares the shared rows in job.rawtemp and then runs the steps in page order. Item lines come
 * from statement_items, which walks the rows once per pass and lets the pass decide which ones
 * print; whether it printed anything decides how the page of amounts opens. The steps share the
 * job's options: afdruk names the layout, and settabs loads the columns of the code set at that
 * moment.
 */
#include "admin/period_records.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/line_helpers.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/amount_page_p.h"
#include "reports/admin/item_remarks_p.h"

#include <functional>
#include <vector>

namespace tarnok {

using detail::M;
using detail::R;

namespace {

// Parts other than 27 and 29 print only rows that pass this test, so a row numbered 1 shows up in
// those two parts alone.
bool head_or_overrun(const print_row& r)
{
    return r.regelnr == 0 || r.regelnr == 2;
}

bool claim_or_discount(const std::string& part)
{
    return part == "27" || part == "29";
}

bool settleable(const print_row& r)
{
    return text::upper(text::alltrim(r.code_hvh)) == "V";
}

struct pass
{
    std::string caption;
    std::function<bool(const print_row&)> visits;
};

// With a_vapart at 1, settleable divides part 23 over the two passes, so no row prints twice: code
// V goes to the first, the rest to the second. Otherwise one pass takes the parts together.
std::vector<pass> passes(const settings& o)
{
    if (o.a_vapart == 1)
        return {{"Verrekenbare posten",
                 [](const print_row& r) {
                     return r.bestekdeel == "23" && settleable(r) && head_or_overrun(r);
                 }},
                {"Niet verrekenbare posten", [](const print_row& r) {
                     const std::string& p = r.bestekdeel;
                     if (claim_or_discount(p)) return true;
                     if (p == "23") return !settleable(r) && head_or_overrun(r);
                     return (p == "24" || p == "25" || p == "26") && head_or_overrun(r);
                 }}};
    return {{"Verwerkt van de aannemingssom", [](const print_row& r) {
                 const std::string& p = r.bestekdeel;
                 // Parts compare as strings, so "235" would fall between "23" and "29"; the length
                 // test keeps such a code out.
                 return claim_or_discount(p) ||
                        (p >= "23" && p <= "29" && p.size() == 2 && head_or_overrun(r));
             }}};
}

// An empty caption, as for parts 24 and 25, makes subtotal stop after the dashes without amounts.
std::string part_caption(const std::string& part, const std::string& pass_caption)
{
    if (part == "23") return pass_caption;
    if (part == "26") return "Bestekswijzigingen";
    if (part == "27") return "Extra declaraties";
    if (part == "29") return "Kortingen";
    return {};
}

// The report code of a part's pages; the column table follows it.
void code_for_part(print_job& job, const std::string& part)
{
    std::string& code = job.options.afdruk;
    if (part == "27")
        code = "afrekendeclaraties";
    else if (part == "29")
        code = "afrekenkortingen";
    else
        return;
    job.raw.settabs();
}

// The last saved period of the print copy, else of the window's administration table.
int last_saved_period(admi_report_run& run)
{
    xbase::session* s = run.session;
    if (!s) return 0;
    const std::string alias = s->used("admi") ? "admi" : run.lcaliasadmi;
    if (!s->used(alias)) return 0;
    period_cache cache;
    return cache.of(s->get(alias)).last_fixed();
}

// Carries the state from row to row: the open part, its two running totals and the height where
// rows begin on the page. An object serves a single print call, as started_ and printed_ are never
// set back.
class statement_items
{
public:
    explicit statement_items(admi_report_run& run) : run_(run), job_(run.job) {}

    // Step 4 for every pass; true when any row was printed.
    bool print()
    {
        print_rows& rows = job_.rawtemp;
        for (const pass& p : passes(job_.options)) {
            job_.options.a_kop2 = p.caption;
            // Makes the first row of a pass count as a part change. With a_vapart at 1 both passes
            // can begin in part 23; without this the second would run on with the totals of the
            // first.
            part_.clear();
            bool in_pass = false;
            for (std::size_t i = 0; i < rows.rows.size(); ++i) {
                rows.current = i;
                const print_row& row = rows.rows[i];
                if (!p.visits(row)) continue;
                // The first heading waits for a row that prints, so a statement without items
                // leaves the page to amounts.
                if (!started_) {
                    job_.raw.kopregels(row.bestekdeel);
                    job_.raw.lijnen(row.bestekdeel);
                    top_ = job_.printcontrol.currenty();
                    started_ = true;
                }
                if (row.bestekdeel != part_) change_part(row.bestekdeel, p.caption, !in_pass);
                item(row);
                in_pass = true;
            }
            // change_part closes a part only when another follows in the same pass, so the last
            // one is closed here.
            if (in_pass) {
                page_when_full();
                subtotal(p.caption);
            }
        }
        return printed_;
    }

private:
    void down(double lines)
    {
        vsview& s = job_.printcontrol;
        s.currenty(s.currenty() + lines * s.textheight());
    }
    bool full() const { return job_.printcontrol.currenty() >= job_.raw.paginalengte; }
    void new_page(const std::string& part)
    {
        job_.raw.newpage(part);
        top_ = job_.printcontrol.currenty();
    }
    void page_when_full()
    {
        if (full()) new_page(part_);
    }
    void subtotal(const std::string& pass_caption)
    {
        afrekenregeltotaal(job_, "", "---", "---", part_);
        down(1);
        const std::string caption = part_caption(part_, pass_caption);
        if (!caption.empty()) {
            afrekenregeltotaal(job_, caption, meer_, minder_, part_);
            down(1);
        }
    }
    // The old part's subtotal must come before the code changes, and the new page after it, so
    // that its heading gets the new code. In a later pass part_ is empty: no second subtotal is
    // printed, but the page still breaks because rows were printed before. The very first part
    // only sets its code.
    void change_part(const std::string& part, const std::string& pass_caption, bool first_of_pass)
    {
        const bool within = !part_.empty();
        if (within || (first_of_pass && printed_)) {
            page_when_full();
            if (within) subtotal(pass_caption);
            code_for_part(job_, part);
            if (since_change_) new_page(part);
        } else {
            code_for_part(job_, part);
        }
        part_ = part;
        meer_ = minder_ = 0;
        since_change_ = false;
        first_of_part_ = true;
    }
    void item(const print_row& row)
    {
        const bool heading = admi_rules::blank_at(row.indicatief, 6);
        const bool top = job_.printcontrol.currenty() <= top_;
        // No blank line for the first row of a part, nor at the top of a page, where the position
        // is not yet below top_.
        if (!first_of_part_ && !top &&
            (heading || (job_.options.a_legeregel == 1 && row.regelnr == 0)))
            down(1);
        if (full()) new_page(part_);
        afrekenregel(job_);
        down(1);
        if (job_.options.a_opmerkingen == 1 && row.regelnr < 2) remark(row);
        // In parts 27 and 29 rows with another number print without being added. Signs are kept
        // apart, not netted: 500, -200 and 100 give meer_ 600 and minder_ -200.
        if (!claim_or_discount(row.bestekdeel) || row.regelnr == 0)
            (row.bedrag < 0 ? minder_ : meer_) += row.bedrag;
        printed_ = since_change_ = true;
        first_of_part_ = false;
    }
    void remark(const print_row& row)
    {
        detail::with_item_record(run_, row, [&](xbase::table& a) {
            const std::string remark =
                text::alltrim(text::strtran(a.get("opmerking").as_string(), "\n", ""));
            if (remark.empty()) return;
            detail::print_remark(job_, remark, [&] {
                if (full()) new_page(part_);
            });
        });
    }

    admi_report_run& run_;
    print_job& job_;
    std::string part_;
    double meer_ = 0, minder_ = 0, top_ = 0;
    bool started_ = false, printed_ = false, since_change_ = false, first_of_part_ = true;
};

void amounts(admi_report_run& run, bool items_printed)
{
    print_job& job = run.job;
    const report_context& c = job.context;
    rawprint& r = job.raw;
    detail::amount_page page(job);
    job.options.afdruk = "afrekenbedrag";
    r.reportdeel = "afrekenbedrag";
    r.settabs();
    // Item lines leave the current page in use, so a new one is opened; without them the current
    // page only needs its heading.
    if (items_printed)
        r.newpage("00");
    else
        r.kopregels("00");
    page.down(1);

    page.line("Aannemingssom", c.naanneemsom, R, 2);
    page.line("Meerwerk verrekenbare posten", c.nvmeerwerk, M);
    page.line("Minderwerk verrekenbare posten", c.nvminderwerk, M);
    page.line("Meerwerk niet verrekenbare posten", c.nnmeerwerk, M);
    page.line("Minderwerk niet verrekenbare posten", c.nnminderwerk, M);
    if (c.nopen != 0) page.line("Open posten", c.nopen, M);
    const double total = c.nmmtotaal;
    const double tien = page.more_and_less_work("");
    page.line("Overige", c.noverige, R);
    page.line("Kortingen", c.nkortingen, R);
    const int last = last_saved_period(run);
    page.line("Totaal termijnen " + (last > 0 ? "t/m termijn " + std::to_string(last) : ""),
              c.nafrtermijnen, R);
    if (c.pninhoudingbedrag != 0) page.line("Bedrag van de inhouding", c.pninhoudingbedrag, R);
    page.rule(R);
    // Every term is added, so deductions lower the result only as negative values: a contract sum
    // of 100000, a total of 5000, discounts of -1000 and instalments of -60000, with the rest 0,
    // give 44000.
    const double exclusief = c.naanneemsom + c.noverige + total + c.nkortingen +
                             c.pninhoudingbedrag + tien + c.nafrtermijnen;
    page.line("Te declareren exclusief omzetbelasting", exclusief, R, 2);
    page.vat(exclusief, false);
}

void payments(admi_report_run& run)
{
    print_job& job = run.job;
    settings& o = job.options;
    if (o.a_overzichtbetalingen != 1) return;
    o.afdruk = "afrekenbetalingen";
    job.printcontrol.newpage();
    job.printcontrol.currenty(0);
    job.raw.kopregels("00");
    // The columns are loaded under the overview's code, after which afdruk returns to the
    // settlement's own.
    o.afdruk = "overzichttermijnen";
    job.raw.settabs();
    o.afdruk = "afrekenbetalingen";
    o.a_voorblad = false;
    o.a_overzichtafreken = 0;
    admi_overzichttermijnen(run);
}

void vat_explanation(admi_report_run& run)
{
    print_job& job = run.job;
    settings& o = job.options;
    if (o.a_btw != 1 || o.a_afrekenverklaringbtw != 1) return;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    o.afdruk = "afrekenbtw";
    r.reportdeel = "afrekenbtw";
    r.settabs();
    s.newpage();
    s.currenty(0);
    r.kopregels("00");
    s.fontname("Courier New");
    s.fontsize(9);
    std::string log = job.context.lclogtext;
    // Cuts the log at each CR LF. An empty line between two breaks is printed as such, while a
    // break at the very end adds no line.
    while (!log.empty()) {
        const std::size_t end = log.find("\r\n");
        const std::string line = log.substr(0, end);
        log = end == std::string::npos ? std::string() : log.substr(end + 2);
        if (s.currenty() >= r.paginalengte) {
            s.newpage();
            s.currenty(0);
            r.kopregels("00");
            s.fontname("Courier New");
        }
        s.currentx(0);
        s.text(line);
        s.currenty(s.currenty() + s.textheight());
    }
    s.fontname("Arial");
}

} // namespace

void admi_afrekenstaat(admi_report_run& run)
{
    print_job& job = run.job;
    print_rows& rows = job.rawtemp;
    voorblad(run, 1);
    const std::string valuta = job.document_values().valuta_short;
    for (print_row& row : rows.rows) {
        const std::string unit = text::upper(text::alltrim(row.eenheid));
        if (unit == "GLD" || unit == "EUR") row.eenheid = valuta;
    }
    converttekst(rows);
    // The first item heading is printed before change_part chooses a code, so a first row in part
    // 27 or 29 needs its code set here.
    if (!rows.rows.empty()) code_for_part(job, rows.rows.front().bestekdeel);

    const bool printed = statement_items(run).print();
    amounts(run, printed);
    payments(run);
    ondertekening(run, job.document_values().admi_ondertekeningafrekenstaat,
                  "afrekenondertekening");
    // Taken before the VAT explanation, so those pages are not in the total.
    run.lntotalpages = job.printcontrol.pagecount();
    vat_explanation(run);
}

} // namespace tarnok
