/*
 * Prints the daily report and the blank fill-in list, two reports that share one loop over the
 * item rows of part 23. That loop handles headings, progress and page breaks, and calls back into
 * the report for the blank lines before a row, the row itself and the remark after it. Each report
 * first prints its optional front pages and converts the row texts, and only then starts the loop.
 * The current row and the vertical position are shared through the print job.
 */
#include "app/procedures/progress.h"
#include "platform/text/strings.h"
#include "print/layouts/admi_report_lines.h"
#include "print/layouts/line_helpers.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/week_sheets_p.h"

namespace tarnok {

namespace {

bool item_row(const print_row& row)
{
    return row.bestekdeel == "23" && (row.regelnr == 0 || row.regelnr == 2);
}

// The item list of part "23": `line` prints a row, `before` decides on a blank line and a
// page of its own before it, `remark` follows it.
class item_list
{
public:
    explicit item_list(print_job& job) : job_(job) {}

    // The order inside the loop matters. `before` may add a blank line or start a page, so the
    // test for a full page comes after it. `line` gets no row and depends on `rows.current` being
    // set. The callbacks must not add or remove rows, because `row` refers into the list.
    template <class Before, class Line, class Remark>
    void print(Before before, Line line, Remark remark)
    {
        print_rows& rows = job_.rawtemp;
        job_.raw.kopregels("23");
        job_.raw.lijnen("23");
        std::size_t count = 0, done = 0;
        for (const print_row& row : rows.rows)
            count += item_row(row);
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            rows.current = i;
            const print_row& row = rows.rows[i];
            if (!item_row(row)) continue;
            progress(double(++done), double(count), "Afdruk voorbereiden");
            before(row);
            if (full()) new_page();
            line();
            down(1);
            first_ = false;
            remark(row);
        }
    }
    void down(double lines)
    {
        vsview& s = job_.printcontrol;
        s.currenty(s.currenty() + lines * s.textheight());
    }
    bool full() const { return job_.printcontrol.currenty() >= job_.raw.paginalengte; }
    // Marks the page as fresh, so that a `before` callback does not open it with a blank line.
    void new_page()
    {
        job_.raw.newpage("23");
        first_ = true;
    }
    bool first_on_page() const { return first_; }

private:
    print_job& job_;
    bool first_ = true;
};

} // namespace

void admi_dagrapport(admi_report_run& run)
{
    print_job& job = run.job;
    const settings& o = job.options;
    vsview& s = job.printcontrol;
    voorblad(run, 0);
    detail::week_currency(job);
    detail::set_section(job, "voorblad");
    if (o.a_dagvoorblad == 1) {
        job.raw.kopregels("00");
        detail::front_sheet(run, false);
        s.newpage();
        s.currenty(0);
    }
    converttekst(job.rawtemp);
    detail::set_section(job, "dagrapport");
    item_list list(job);
    list.print(
        [&](const print_row& row) {
            // Any one of three conditions gives a blank line: the rule in blank_at, a number
            // starting with 94, or the option, which applies to rows with line number 0 only.
            const bool blank = admi_rules::blank_at(row.indicatief, 6) ||
                               row.indicatief.rfind("94", 0) == 0 ||
                               (o.a_legeregel == 1 && row.regelnr == 0);
            if (blank && !list.first_on_page()) list.down(1);
        },
        [&] { dagrapportregel(job); },
        [&](const print_row& row) {
            // item_row lets through line numbers 0 and 2, so a remark can follow only the row with
            // number 0.
            if (o.a_opmerkingen != 1 || row.regelnr >= 2) return;
            // only the item's own remark opens the block
            detail::week_remark(run, row, {false, true}, [&] {
                if (list.full()) list.new_page();
            });
        });
}

void admi_invullijst(admi_report_run& run)
{
    print_job& job = run.job;
    const settings& o = job.options;
    print_rows& rows = job.rawtemp;
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    voorblad(run, 0);
    detail::week_currency(job, true);
    auto down = [&](double lines) { s.currenty(s.currenty() + lines * s.textheight()); };
    if (o.a_invulvoorblad == 1) {
        r.kopregels("00");
        down(2);
        for (rows.current = 0; rows.current < rows.rows.size(); ++rows.current) {
            if (rows.rows[rows.current].bestekdeel != "21") continue;
            // The lowest position at which a block may still start. Of the 12 lines kept free, the
            // steps below use 1 + 5 * 2 = 11, apart from the space the titles take.
            const double room =
                s.pageheight() - s.margintop() - s.marginbottom() - 12 * s.textheight();
            if (s.currenty() >= room) {
                s.newpage();
                s.currenty(0);
                r.kopregels("00");
                down(1);
            }
            r.titels();
            r.paragraaf();
            down(1);
            // writing lines for the site, dotted grey
            s.penstyle(2);
            // Red, green and blue of 192 each, packed into one number: 12632256. Pen style and
            // colour go back to 0 after the loop, or later lines would be dotted grey too.
            s.vsprint.pen_colour = 192 + 256 * 192 + 65536 * 192;
            for (int i = 0; i < 5; ++i) {
                const double y = s.currenty() + s.textheight();
                rule(job, r.calcx(r.tabs23(1)) - 30, r.calcx(r.tabs23(r.iclose)), y);
                down(2);
            }
            s.penstyle(0);
            s.vsprint.pen_colour = 0;
        }
        s.newpage();
        s.currenty(0);
    }
    converttekst(rows);
    bool tail_seen = false;
    item_list list(job);
    list.print(
        [&](const print_row& row) {
            if (!list.first_on_page()) list.down(1);
            if (row.indicatief.rfind("9", 0) == 0 && !tail_seen) {
                // Set even when the option is off, and only once, so that just the first number
                // starting with 9 can begin a page of its own.
                tail_seen = true;
                if (o.a_invulapartstaart == 1) list.new_page();
            }
        },
        [&] { invullijstregel(job); },
        [&](const print_row& row) {
            if (o.a_opmerkingen != 1 || row.regelnr >= 2) return;
            detail::week_remark(run, row, {false, false}, [&] {
                if (list.full()) list.new_page();
            });
        });
}

} // namespace tarnok
