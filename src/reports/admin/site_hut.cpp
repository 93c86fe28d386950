/*
 * Prints the weekly site-hut report: workable days, tables of quantities and costs per name, a
 * cost summary and texts by day. The rows are read into memory once when the object is built, and
 * amounts dated before the week are totalled per type and name in the same step. print then makes
 * the tables in page order; open picks a layout code and loads its columns, and the column numbers
 * used afterwards count within that layout. top_ remembers where the open table starts and must be
 * renewed at a page break. The tables of names hand their totals to the summary.
 */
#include "admin/work_report.h"
#include "app/procedures/amounts.h"
#include "document/admi.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/line_helpers.h"
#include "reports/admin/admi_builders.h"

#include <algorithm>
#include <map>
#include <vector>

namespace tarnok {

namespace {

struct wrap_row
{
    text::date datum;
    std::string type, naam, omschrijf;
    double hoeveelhd = 0, prijs = 0;
};

// The rows of the window's work-report table, read once into the run's own memory: no
// selection under a fixed name that another window's print could replace.
std::vector<wrap_row> read_wrap(admi_report_run& run)
{
    std::vector<wrap_row> rows;
    if (run.window_admi) run.window_admi->createwraptable();
    xbase::session* s = run.session;
    const std::string alias = run.lcalias + "wrap";
    // A missing session or table gives an empty list: the workable days then print with zero sums
    // and the tables by type are left out.
    if (!s || !s->used(alias)) return rows;
    const xbase::position_guard keep(*s, {alias});
    xbase::table& t = s->get(alias);
    for (t.go_top(); !t.eof(); t.skip()) {
        wrap_row r;
        r.datum = t.get("datum").as_date();
        // Trimmed and upper-cased here because later tests compare types exactly; names stay as
        // read and are trimmed where they are used.
        r.type = text::upper(text::alltrim(t.get("type").as_string()));
        r.naam = t.get("naam").as_string();
        r.omschrijf = t.get("omschrijf").as_string();
        r.hoeveelhd = t.get("hoeveelhd").as_number();
        r.prijs = t.get("prijs").as_number();
        rows.push_back(std::move(r));
    }
    return rows;
}

class site_hut
{
public:
    // wrap_is_person decides what is summed: quantities for types whose total persons multiplies
    // by a price, prices for those that cost_lines adds up as money.
    explicit site_hut(admi_report_run& run)
        : job_(run.job), o_(job_.options), r_(job_.raw), s_(job_.printcontrol),
          w_(job_.context.startdatum), rows_(read_wrap(run))
    {
        // `keettotalen` from one pass: every name's total before the week.
        for (const wrap_row& row : rows_)
            if (row.datum < w_)
                before_[{row.type, text::alltrim(row.naam)}] +=
                    wrap_is_person(row.type) ? row.hoeveelhd : row.prijs;
    }

    // costs_ is set first because persons reads it. The cost tables run before summary, which
    // needs their totals; with a_keetkosten off, the last three of them and the summary are
    // skipped.
    void print()
    {
        costs_ = o_.a_keetkosten == 1;
        workable_days();
        auto personnel = persons("PE", "keetpe");
        auto equipment = persons("MA", "keetma");
        if (costs_) {
            const auto dumping = cost_lines("ST", "keetst");
            const auto supplies = cost_lines("LE", "keetle");
            const auto other = cost_lines("DI", "keetdi");
            summary({personnel, equipment, dumping, supplies, other});
        }
        for (const char* type : {"AA", "AF", "ME", "OP", "VG"})
            texts(type, "keet" + text::lower(type));
        o_.afdruk = "week";
        r_.settabs();
    }

private:
    using totals = std::pair<double, double>; // this week, up to this week

    double keettotalen(const std::string& name, const std::string& type) const
    {
        const auto found = before_.find({type, name});
        return found == before_.end() ? 0 : found->second;
    }
    void down(double lines) { s_.currenty(s_.currenty() + lines * s_.textheight()); }
    bool full() const { return s_.currenty() >= r_.paginalengte; }
    void new_page()
    {
        r_.newpage("00");
        top_ = s_.currenty();
    }
    // Column n right; column n centred.
    void right(int n, const std::string& t) { algemeneregel(job_, t, n + 1, 3); }
    void centred(int n, const std::string& t) { algemeneregel(job_, t, n, 2); }
    // A text split at the width of column n, each further piece a line lower.
    void split(int n, std::string t)
    {
        // t is a copy because splitsregel cuts it down to the piece that fits and puts the
        // remainder in rest. The position stays on the line of the last piece, so the caller moves
        // down itself.
        std::string rest;
        for (;;) {
            splitsregel(job_, t, rest, n);
            algemeneregel(job_, t, n);
            if (rest.empty()) return;
            t = rest;
            down(1);
            if (full()) new_page();
        }
    }
    void open(const std::string& code)
    {
        o_.afdruk = code;
        // Keeps a table from starting at the foot of a page: with a text height of 200, a page
        // length of 15000 and the position at 14400, 14400 + 600 reaches the limit and a new page
        // opens.
        if (s_.currenty() + 3 * s_.textheight() >= r_.paginalengte) {
            s_.newpage();
            s_.currenty(0);
            r_.kopregels("00");
        }
        r_.settabs();
        r_.lijnen("00");
        top_ = s_.currenty();
    }
    // new_page moves top_, so after a break only the stretch on the current page is closed here.
    void close_table()
    {
        r_.lijnensluiten(top_);
        down(2);
    }
    // Both bounds are inclusive, and an empty from means no lower bound. The pointers refer into
    // rows_, which therefore must not change after construction.
    std::vector<const wrap_row*> of_type(const std::string& type, text::date from,
                                         text::date to) const
    {
        std::vector<const wrap_row*> out;
        for (const wrap_row& row : rows_)
            if (row.type == type && (from.empty() || !(row.datum < from)) && !(to < row.datum))
                out.push_back(&row);
        return out;
    }
    // By name, within a name the latest date first.
    static void by_name(std::vector<const wrap_row*>& rows)
    {
        std::stable_sort(rows.begin(), rows.end(), [](const wrap_row* a, const wrap_row* b) {
            const std::string x = text::alltrim(a->naam), y = text::alltrim(b->naam);
            if (x != y) return x < y;
            return b->datum < a->datum;
        });
    }
    int day_of(text::date d) const { return static_cast<int>(d - w_); }

    void workable_days()
    {
        o_.afdruk = "keetwd";
        r_.settabs();
        r_.kopregels("00");
        r_.lijnen("00");
        top_ = s_.currenty();
        double workable = 0, unworkable = 0;
        for (const wrap_row& row : rows_)
            if (row.type == "WD" && row.datum < w_) {
                workable += row.hoeveelhd;
                unworkable += row.prijs;
            }
        // Reads the sums by reference, so the same lambda serves before and after the days: 40
        // workable before the week and 4.5 in it print as 40 and then 44.5. For WD rows prijs
        // holds the unworkable part.
        auto sums = [&](const std::string& caption) {
            algemeneregel(job_, caption, 1);
            centred(2, wrap_number(workable, 1));
            centred(3, wrap_number(unworkable, 1));
            down(1);
        };
        sums("Totaal vorige week");
        for (int i = 0; i < 7; ++i) {
            if (full()) new_page();
            algemeneregel(job_, wrap_day_names[i], 1);
            const auto day = std::find_if(rows_.begin(), rows_.end(), [&](const wrap_row& r) {
                return r.type == "WD" && r.datum == w_ + i;
            });
            if (day != rows_.end()) {
                if (day->hoeveelhd != 0) centred(2, wrap_number(day->hoeveelhd, 1));
                if (day->prijs != 0) centred(3, wrap_number(day->prijs, 1));
                split(4, text::rtrim(day->omschrijf));
                workable += day->hoeveelhd;
                unworkable += day->prijs;
            }
            down(1);
        }
        sums("Totaal t/m deze week");
        close_table();
    }

    totals persons(const std::string& type, const std::string& code)
    {
        // Without a lower bound, a name with rows only before this week still gets its line and
        // its earlier total.
        auto rows = of_type(type, {}, w_ + 6);
        if (rows.empty()) return {0, 0};
        by_name(rows);
        open(code);
        totals cost{0, 0};
        bool current = false;
        std::string name, rest;
        double before = 0, week = 0, price = 0;
        // Finishes the line of the name read last, so it must run before the variables it captures
        // are overwritten, and once more after the loop. The figures go first because they belong
        // on the name's first line; the remainder of a long name follows below.
        auto close_name = [&] {
            right(10, wrap_number(week, 2));
            right(11, wrap_number(before + week, 2));
            if (costs_) {
                right(13, wrap_number(week * price, 2));
                right(14, wrap_number((before + week) * price, 2));
                // Rounded per name, so the total adds up from two-decimal amounts. With 20 hours
                // earlier and 8 this week at 45.50, the name adds 364.00 and 1274.00.
                cost.first += text::round(week * price, 2);
                cost.second += text::round((before + week) * price, 2);
            }
            down(1);
            while (!rest.empty()) {
                if (full()) new_page();
                std::string piece = rest;
                splitsregel(job_, piece, rest, 1);
                algemeneregel(job_, piece, 1);
                down(1);
            }
        };
        for (const wrap_row* row : rows) {
            if (full()) new_page();
            const std::string trimmed = text::alltrim(row->naam);
            if (!current || trimmed != name) {
                if (current) close_name();
                current = true;
                name = trimmed;
                std::string first = trimmed;
                splitsregel(job_, first, rest, 1);
                algemeneregel(job_, first, 1);
                before = keettotalen(name, type);
                right(2, wrap_number(before, 2));
                if (costs_) {
                    // Rows of a name come latest first, so this is its latest price, and it is
                    // applied to the earlier quantity as well.
                    price = row->prijs;
                    right(12, wrap_number(price, 3));
                }
                week = 0;
            }
            if (row->hoeveelhd != 0 && !(row->datum < w_)) {
                // Days 0 to 6 land in columns 3 to 9; the date limit given to of_type and the test
                // above keep the day in that range.
                right(3 + day_of(row->datum), wrap_number(row->hoeveelhd, 2));
                week += row->hoeveelhd;
            }
        }
        close_name();
        if (costs_) {
            s_.fontbold(true);
            algemeneregel(job_, "Totaal", 1);
            s_.fontbold(false);
            right(13, wrap_number(cost.first, 2));
            right(14, wrap_number(cost.second, 2));
            down(1);
        }
        close_table();
        return cost;
    }

    totals cost_lines(const std::string& type, const std::string& code)
    {
        auto rows = of_type(type, {}, w_ + 6);
        if (rows.empty()) return {0, 0};
        by_name(rows);
        open(code);
        totals sum{0, 0};
        bool current = false;
        std::string name;
        for (const wrap_row* row : rows) {
            if (full()) new_page();
            const std::string trimmed = text::alltrim(row->naam);
            // Only the latest row of a name prints. With 100 before the week and a row of 40 in
            // it, the line shows 40 and 140; if the latest row is older than the week, it shows
            // only the 100.
            if (current && trimmed == name) continue;
            current = true;
            name = trimmed;
            algemeneregel(job_, trimmed, 1);
            const double before = keettotalen(name, type);
            if (!(row->datum < w_)) {
                right(3, wrap_number(row->prijs, 2));
                right(4, wrap_number(before + row->prijs, 2));
                sum.first += row->prijs;
                sum.second += before + row->prijs;
            } else {
                right(4, wrap_number(before, 2));
                sum.second += before;
            }
            // Comes after the amounts, because a long description moves the position down and they
            // belong on its first line.
            split(2, text::rtrim(row->omschrijf));
            down(1);
        }
        s_.fontbold(true);
        algemeneregel(job_, "Totaal", 1);
        s_.fontbold(false);
        right(3, wrap_number(sum.first, 2));
        right(4, wrap_number(sum.second, 2));
        down(1);
        close_table();
        return sum;
    }

    void summary(std::initializer_list<totals> parts)
    {
        // Five lines, 1.5 lines of space and 3 after the total make 9.5, so ten free lines keep
        // the block on one page.
        if (s_.currenty() + 10 * s_.textheight() >= r_.paginalengte) {
            s_.newpage();
            s_.currenty(0);
            r_.kopregels("00");
        }
        o_.afdruk = "keetres";
        r_.settabs();
        r_.lijnen("00");
        const char* captions[] = {"Kosten personeel", "Kosten materieel", "Stortkosten",
                                  "Kosten leveranties", "Kosten diversen"};
        totals all{0, 0};
        // Steps along with the captions without checking for the end, so print must pass exactly
        // five totals, in caption order.
        const totals* part = parts.begin();
        for (const char* caption : captions) {
            algemeneregel(job_, caption, 1);
            right(2, maakgetal(part->first, true, 2));
            right(3, maakgetal(part->second, true, 2));
            all.first += part->first;
            all.second += part->second;
            ++part;
            down(1);
        }
        down(1.5);
        s_.fontbold(true);
        algemeneregel(job_, "Totaal", 1);
        right(2, maakgetal(all.first, true, 2));
        right(3, maakgetal(all.second, true, 2));
        s_.fontbold(false);
        down(3);
    }

    void texts(const std::string& type, const std::string& code)
    {
        // The lower bound is needed here: day_of indexes the day names, and a row from before the
        // week would give a negative index.
        auto rows = of_type(type, w_, w_ + 6);
        if (rows.empty()) return;
        std::stable_sort(rows.begin(), rows.end(),
                         [](const wrap_row* a, const wrap_row* b) { return a->datum < b->datum; });
        open(code);
        for (const wrap_row* row : rows) {
            if (full()) new_page();
            algemeneregel(job_, wrap_day_names[day_of(row->datum)], 1);
            split(2, text::rtrim(row->omschrijf));
            down(2);
        }
        down(2);
    }

    // Members are initialised in the order declared: o_, r_ and s_ are taken from job_, so job_
    // has to stay in front of them.
    print_job& job_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    text::date w_;
    std::vector<wrap_row> rows_;
    std::map<std::pair<std::string, std::string>, double> before_;
    bool costs_ = true;
    double top_ = 0;
};

} // namespace

void admi_weekrapportkeet(admi_report_run& run)
{
    site_hut(run).print();
}

} // namespace tarnok
