/*
 * Splits the amounts of items and claims over cost centres and cost kinds and prints them with
 * subtotals. The percentages come from the document table, the amounts from the print rows or the
 * item rows, and both are gathered in memory before printing starts. Printing then refills those
 * same print rows with the split rows. A pass walks the sorted split rows, closes a kind or centre
 * when its code changes, and adds each row to the kind, centre, pass and report sums at once. The
 * view option decides which figures fill the columns.
 */
#include "app/procedures/progress.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/layouts/admi_report_lines.h"
#include "reports/admin/admi_builders.h"
#include "reports/admin/document_items_p.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

namespace tarnok {

namespace {

using detail::field_number;
using detail::field_text;

// A cost-split row as the report works on it. The rows are held in memory: no scratch
// table, so the program's clipboard keeps what the user copied and nothing is left in the
// temp folder.
struct split_row
{
    std::string part, indicatief, wpakket, wpakket2, hoofdcode, versie_rb;
    double hoeveelhd = 0, prijs = 0, perc1 = 0;
    std::string number() const { return text::left(indicatief, 6); }
    bool variation() const { return versie_rb.find('*') != std::string::npos; }
    bool claim() const { return part == "27"; }
};

// The test looks at the last two characters after trimming, so trailing padding in the field does
// not matter.
bool position_ff(const std::string& indicatief)
{
    return text::right(text::rtrim(indicatief), 2) == "FF";
}

// The descriptions of a master table (`nummer`, `omschrijf`) by their trimmed number.
std::map<std::string, std::string> master(const admi_report_run& run, const std::string& name)
{
    std::map<std::string, std::string> out;
    detail::each_master_row(run, name, name, [&](xbase::table& t) {
        const std::string n = text::alltrim(field_text(t, "nummer"));
        // The first row wins when a number occurs twice. Keys are trimmed on both sides, so a
        // lookup has to trim its code as well.
        if (!out.count(n)) out[n] = text::rtrim(field_text(t, "omschrijf"));
    });
    return out;
}

// What the report reads of the document table: the cost-split rows and, per number, the
// first item row and the first text line of a claim.
struct document_split
{
    std::vector<split_row> rows;
    struct item_row
    {
        double calcbedrag = 0;
        std::string text;
        bool variation = false;
    };
    std::map<std::string, item_row> items;
    std::map<std::pair<std::string, std::string>, std::string> claims; // (number, key)
};

// One walk over the table fills all three collections: an FF row with line number 1 becomes a
// split row, other rows supply texts and amounts. Without a session, or when the table is not open
// in it, the result is empty and the report has no rows.
document_split read_document(admi_report_run& run, int view)
{
    document_split d;
    if (!run.session || !run.session->used(run.lcalias)) return d;
    xbase::table& t = run.session->get(run.lcalias);
    t.clear_filter();
    if (t.has_tag("zp1")) t.set_order("zp1");
    const xbase::position_guard keep(t);
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string part = field_text(t, "bestekdeel");
        if (part != "23" && part != "27") continue;
        const std::string ind = field_text(t, "indicatief");
        const std::string number = text::left(ind, 6);
        const double regelnr = field_number(t, "regelnr");
        if (position_ff(ind)) {
            if (regelnr != 1) continue;
            split_row r;
            r.part = part;
            r.indicatief = ind;
            r.wpakket = text::padr(field_text(t, "wpakket"), 12);
            // Has to be taken before a claim's wpakket is shifted below, because costs and
            // detail_line look the claim up by these three characters.
            r.wpakket2 = text::left(r.wpakket, 3);
            r.hoofdcode = text::padr(field_text(t, "hoofdcode"), 22);
            r.versie_rb = field_text(t, "versie_rb");
            r.hoeveelhd = field_number(t, "hoeveelhd");
            r.prijs = field_number(t, "prijs");
            r.perc1 = field_number(t, "perc1");
            if (r.claim()) {
                if (view == 1) continue;
                // A claim has its key in the first three characters and its cost centre after
                // them: "K01450" is grouped under "450", while wpakket2 keeps "K01".
                r.wpakket = text::padr(text::substr(r.wpakket, 4), 12);
            }
            d.rows.push_back(std::move(r));
            continue;
        }
        const std::string plain = [&] {
            // Each carriage return and each line feed becomes a blank, so the words around a line
            // break stay apart.
            return text::chrtran(rtf::rtf2tekst(field_text(t, "tekstrtf")), "\r\n", "  ");
        }();
        if (part == "23") {
            // Only the first row of a number in table order counts. Later rows leave its amount,
            // text and variation mark as they are.
            if (!d.items.count(number))
                d.items[number] = {field_number(t, "calcbedrag"), text::alltrim(plain),
                                   field_text(t, "versie_rb").find('*') != std::string::npos};
        } else if (regelnr == 1 && text::right(text::rtrim(ind), 2) == "00") {
            // The key must be built as in read_print_lines and as from wpakket2, three characters
            // and then trimmed, or the lookups miss.
            const auto key = std::make_pair(number, text::rtrim(text::left(field_text(t, "wpakket"), 3)));
            if (!d.claims.count(key)) d.claims[key] = text::alltrim(plain);
        }
    }
    // run_pass compares a row only with the group that is open, so the rows of one centre, and
    // within it those of one kind, have to lie next to each other.
    std::stable_sort(d.rows.begin(), d.rows.end(), [](const split_row& a, const split_row& b) {
        return std::tie(a.wpakket, a.hoofdcode, a.indicatief) <
               std::tie(b.wpakket, b.hoofdcode, b.indicatief);
    });
    return d;
}

// The amounts the print lines give per number: a claim's by its key, an item's first line
// and the rest (view 2) or all of them (views 3 and 4).
struct print_costs
{
    std::map<std::pair<std::string, std::string>, double> claims;
    std::map<std::string, double> first, further, all;
};

// Adds up bedrag per six-character number. With lines of 100, 30 and 20 under one number, first
// holds 100, further 50 and all 150.
print_costs read_print_lines(const print_rows& rows)
{
    print_costs c;
    for (const print_row& r : rows.rows) {
        const std::string n = text::left(r.indicatief, 6);
        if (r.bestekdeel == "27") {
            if (r.regelnr == 0 && text::right(text::rtrim(r.indicatief), 2) == "00")
                c.claims[{n, text::rtrim(text::left(r.wpakket, 3))}] += r.bedrag;
        } else if (r.bestekdeel == "23") {
            if (!c.first.count(n))
                c.first[n] = r.bedrag;
            else
                c.further[n] += r.bedrag;
            c.all[n] += r.bedrag;
        }
    }
    return c;
}

// One set of sums serves every view. View 3 fills first, minder and meer; the other views fill
// first and second and leave the differences at zero.
struct sums
{
    double first = 0, second = 0, minder = 0, meer = 0;
    void add(const sums& s)
    {
        first += s.first, second += s.second, minder += s.minder, meer += s.meer;
    }
};

// Holds the state of one report. pass_ starts again with each pass, while report_, done_ and
// printed_ run on across passes. The job and its options are held by reference, so the object must
// not outlive the run.
class allocation
{
public:
    allocation(admi_report_run& run, document_split doc, print_costs costs)
        : job_(run.job), o_(run.job.options), view_(o_.a_budgetuitdraai),
          detail_(o_.a_budgetbesteksposten == 1), doc_(std::move(doc)), costs_(std::move(costs))
    {
        centres_ = master(run, "kostplaats");
        kinds_ = master(run, "kostsoort");
    }

    void print()
    {
        const bool apart = o_.a_budgetapart == 1 && (view_ == 2 || view_ == 3);
        print_rows& rows = job_.rawtemp;
        // The working rows become the current rows of the print table, so that a page
        // heading names the section of the row it begins with.
        rows.rows.clear();
        // Keeps the order and number of doc_.rows, because run_pass uses one index for both lists.
        for (const split_row& s : doc_.rows) {
            print_row p;
            p.bestekdeel = s.part;
            p.indicatief = s.indicatief;
            p.versie_rb = s.versie_rb;
            p.wpakket = s.wpakket;
            p.hoofdcode = s.hoofdcode;
            rows.rows.push_back(std::move(p));
        }
        rows.current = 0;
        total_ = doc_.rows.size();
        if (!apart) {
            run_pass([](const split_row&) { return true; }, false);
            down(1);
            if (view_ == 3)
                line(1, "", "TOTAAL", {report_.first, pass_.minder, pass_.meer}, true);
            else
                line(1, "", "TOTAAL", report_, true);
            return;
        }
        const char* titles[] = {"Totaal Besteksposten", "Totaal Bestekswijzigingen",
                                "Totaal Extra declaraties"};
        // The three tests exclude each other and together cover every row, so each row is printed
        // in one section and done_ ends at total_.
        const std::function<bool(const split_row&)> kinds[] = {
            [](const split_row& r) { return !r.claim() && !r.variation(); },
            [](const split_row& r) { return !r.claim() && r.variation(); },
            [](const split_row& r) { return r.claim(); }};
        sums sections[3];
        for (int k = 0; k < 3; ++k) {
            run_pass(kinds[k], k == 1);
            // Copied at once, because the next pass resets pass_; the closing page needs the sums
            // of all three sections.
            sections[k] = pass_;
            down(view_ == 3 ? 1 : 1.4);
            section_line(1, titles[k], pass_, true);
        }
        rawprint& r = job_.raw;
        vsview& s = job_.printcontrol;
        s.newpage();
        s.currenty(0);
        r.kopregels("XX");
        r.lijnen("XX");
        sums all;
        for (int k = 0; k < 3; ++k) {
            section_line(0, titles[k], sections[k], false);
            down(k == 2 ? 2 : 1.4);
            all.add(sections[k]);
        }
        if (view_ == 3)
            section_line(1, "TOTAAL", all, true);
        else
            line(1, "", "TOTAAL", report_, true);
    }

private:
    void down(double lines)
    {
        vsview& s = job_.printcontrol;
        s.currenty(s.currenty() + lines * s.textheight());
    }
    bool full(double lines = 0) const
    {
        const vsview& s = job_.printcontrol;
        return s.currenty() + lines * s.textheight() >= job_.raw.paginalengte;
    }
    // True while nothing, or next to nothing, has been printed below the page heading. Callers use
    // it to leave out a blank line at the head of a page.
    bool top() const { return job_.printcontrol.currenty() <= top_ + 1; }
    void new_page()
    {
        job_.raw.newpage(part_);
        top_ = job_.printcontrol.currenty();
    }
    void line(int level, const std::string& number, const std::string& text, const sums& t,
              bool rule)
    {
        if (view_ == 3)
            admibudgetregel(job_, level, number, text, t.first, t.minder, rule, t.meer);
        else
            admibudgetregel(job_, level, number, text, t.first, t.second, rule);
    }
    void section_line(int level, const std::string& text, const sums& t, bool rule)
    {
        if (view_ == 3)
            admibudgetregel(job_, level, "", text, t.first, t.minder, rule, t.meer);
        else
            admibudgetregel(job_, level, "", text, t.first, 0, rule);
    }
    // With detail on, the rows are already on paper and a subtotal follows them; without it this
    // is the only line the kind gets. An empty kind_ means no kind is open, so rows without a
    // hoofdcode get no line here, though they do count in the centre total.
    void close_kind()
    {
        if (kind_.empty()) return;
        if (detail_) {
            down(0.5);
            line(2, "", "Totaal kostensoort " + kind_text_, kind_sum_, true);
        } else {
            line(2, kind_, kind_text_, kind_sum_, false);
        }
        down(1);
    }
    // Prints the text and sum of the centre that is still open, so it has to be called before
    // run_pass replaces them.
    void close_centre()
    {
        if (centre_.empty()) return;
        down(0.5);
        line(1, "", "Totaal kostenplaats " + centre_text_, centre_sum_, true);
        down(1);
    }

    // Prints the rows the test accepts as one section. A new centre closes the open kind first and
    // the open centre next, then prints its own heading; a new kind closes only the kind. A pass
    // without matching rows prints nothing and leaves pass_ at zero.
    void run_pass(const std::function<bool(const split_row&)>& in_pass, bool variations_pass)
    {
        pass_ = {};
        centre_.clear();
        kind_.clear();
        bool started = false;
        print_rows& rows = job_.rawtemp;
        for (std::size_t i = 0; i < doc_.rows.size(); ++i) {
            const split_row& row = doc_.rows[i];
            if (!in_pass(row)) continue;
            // The current row and part_ have to be set before a page can begin, since the page
            // heading is made from them.
            rows.current = i;
            part_ = row.part;
            if (!started) {
                // The first section that has rows uses the page already open; each later one
                // begins on a new page.
                if (printed_)
                    new_page();
                else {
                    job_.raw.kopregels(part_);
                    job_.raw.lijnen(part_);
                    top_ = job_.printcontrol.currenty();
                }
                started = printed_ = true;
            }
            progress(double(++done_), double(total_), "Afdruk voorbereiden");
            if (full()) new_page();
            const std::string centre = text::rtrim(row.wpakket);
            // An empty code counts as a change each time, so rows without a centre are not joined:
            // each gets its own heading.
            if (centre != centre_ || centre_.empty()) {
                close_kind();
                if (!centre_.empty()) {
                    close_centre();
                    if (!top()) down(1);
                }
                centre_ = centre;
                const auto found = centres_.find(text::alltrim(centre));
                centre_text_ = found == centres_.end() ? std::string() : found->second;
                centre_sum_ = kind_sum_ = {};
                // Forces a new kind to open even when the new centre starts with the hoofdcode the
                // last one ended with.
                kind_.clear();
                admibudgetregel(job_, 1, centre_, centre_text_, 0, 0, false);
                down(1);
            }
            if (full()) new_page();
            const std::string kind = text::rtrim(row.hoofdcode);
            if (kind != kind_ || kind_.empty()) {
                close_kind();
                kind_ = kind;
                kind_sum_ = {};
                // A blank kind is not looked up, so a master row with a blank number cannot supply
                // its text.
                const auto found = kind.empty() ? kinds_.end() : kinds_.find(text::alltrim(kind));
                kind_text_ = found == kinds_.end() ? "niet nader uitgesplitst" : found->second;
                if (detail_ && kind_text_ != "niet nader uitgesplitst") {
                    if (!top()) down(1);
                    admibudgetregel(job_, 2, kind_, kind_text_, 0, 0, false);
                    down(1);
                }
            }
            const double A = costs(row);
            // In the separate section for variations, view 3 takes the budget as zero, so the
            // whole cost shows up as a difference.
            const double B = view_ == 3 && variations_pass ? 0 : row.hoeveelhd;
            if (detail_) {
                detail_line(row, A, B);
                down(1);
            }
            sums add;
            if (view_ == 3) {
                add.first = B;
                // Against a budget of 500, a cost of 450 adds -50 to minder and a cost of 620 adds
                // 120 to meer. A claim brings in only its budget.
                if (!row.claim()) (A - B < 0 ? add.minder : add.meer) += A - B;
            } else {
                add.first = view_ == 1 ? row.hoeveelhd : A;
                add.second = view_ == 1 ? 0 : B;
            }
            kind_sum_.add(add);
            centre_sum_.add(add);
            pass_.add(add);
            report_.add(add);
        }
        if (!started) return;
        // The two closings move down 0.5 + 1 + 0.5 + 1 = 3 lines. Asking for that room first keeps
        // the last two totals together on one page.
        if (full(3)) new_page();
        close_kind();
        close_centre();
    }

    // prijs and perc1 work as percentages here: amounts of 1000 and 200 with prijs 25 and perc1 10
    // give 250 + 20 = 270. The two parts are rounded to cents separately, and an amount that is
    // not found counts as zero.
    double costs(const split_row& row) const
    {
        const std::string n = row.number();
        auto get = [](const auto& m, const auto& k) {
            const auto f = m.find(k);
            return f == m.end() ? 0.0 : f->second;
        };
        double s1 = 0, s2 = 0;
        if (row.claim()) {
            s1 = get(costs_.claims, std::make_pair(n, text::rtrim(row.wpakket2)));
        } else if (view_ == 2) {
            // View 2 applies prijs to the first print line and perc1 to the further ones. The
            // views below apply prijs to the item's calcbedrag and perc1 to the sum of all its
            // print lines.
            s1 = get(costs_.first, n);
            s2 = get(costs_.further, n);
        } else {
            const auto item = doc_.items.find(n);
            s1 = item == doc_.items.end() ? 0 : item->second.calcbedrag;
            s2 = get(costs_.all, n);
        }
        return text::round(s1 / 100 * row.prijs, 2) + text::round(s2 / 100 * row.perc1, 2);
    }

    void detail_line(const split_row& row, double A, double B)
    {
        const std::string n = row.number();
        std::string number = n, description;
        if (row.claim()) {
            const auto c = doc_.claims.find({n, text::rtrim(row.wpakket2)});
            if (c != doc_.claims.end()) description = c->second;
            // Turns a claim's number round into a date: 240315 is printed as 15-03-2024.
            number = text::substr(n, 5, 2) + "-" + text::substr(n, 3, 2) + "-20" + text::left(n, 2);
        } else {
            const auto item = doc_.items.find(n);
            if (item != doc_.items.end()) {
                description = item->second.text;
                if (item->second.variation) number += "*";
            }
        }
        if (view_ == 1)
            admibudgetregel(job_, 3, number, description, row.hoeveelhd, row.prijs, false,
                            row.perc1);
        else if (view_ == 2)
            admibudgetregel(job_, 3, number, description, A, 0, false);
        else if (view_ == 3) {
            // The same split by sign as in run_pass, claims included, so that the printed rows
            // agree with the subtotals below them.
            const double d = row.claim() ? 0 : A - B;
            admibudgetregel(job_, 3, number, description, B, d < 0 ? d : 0, false, d < 0 ? 0 : d);
        } else
            admibudgetregel(job_, 3, number, description, A, B, false);
    }

    print_job& job_;
    // Members are initialised in the order they are declared. view_ and detail_ read o_, so it has
    // to stay above them.
    const settings& o_;
    const int view_;
    const bool detail_;
    document_split doc_;
    print_costs costs_;
    std::map<std::string, std::string> centres_, kinds_;
    std::string part_, centre_, centre_text_, kind_, kind_text_;
    sums kind_sum_, centre_sum_, pass_, report_;
    bool printed_ = false;
    double top_ = 0;
    std::size_t done_ = 0, total_ = 0;
};

} // namespace

void admi_kostenverdeling(admi_report_run& run)
{
    print_job& job = run.job;
    rawprint& r = job.raw;
    voorblad(run, 1);
    const int view = job.options.a_budgetuitdraai;
    // print() clears rawtemp and refills it, so the amounts have to be taken out of it before
    // then.
    print_costs costs = read_print_lines(job.rawtemp);
    document_split doc = read_document(run, view);
    r.fold_all = 3;
    r.settabs();
    allocation(run, std::move(doc), std::move(costs)).print();
}

} // namespace tarnok
