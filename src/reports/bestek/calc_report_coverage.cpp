// `calc_dekking`: the coverage overview ("dekking"): per main post its cost without and
// with the tariff list's surcharges, its tender price and amount, and per tariff kind the
// cost and the coverage over five cost types; a closing line of totals.

#include "app/procedures/progress.h"
#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/calc_report.h"
#include "reports/bestek/calc_report_p.h"

#include <array>
#include <cctype>
#include <map>

namespace tarnok {

namespace {

// Kind and cost type numbers start at 1 and are stored one index lower. The cost types also fix
// the layout: they take columns 7 to 11 (7 + 0 up to 7 + 4), so a sixth one would print over
// column 12, where the cost with surcharges stands.
constexpr int kinds = 1000, cost_types = 5;

struct kind_amounts
{
    double cost = 0;
    std::array<double, cost_types> coverage{};
};

// Control runs from `run`: `select` sorts the document's rows into lines to print and build-up
// lines per post, `row` draws one printed line and hands a main post to `post_row`, which prices
// its build-up lines and adds to the totals that `closing` prints. The selected rows are pointers
// into `doc_`, so `doc_` must be read before `select` and stay unchanged afterwards.
class coverage_report
{
public:
    explicit coverage_report(print_job& job)
        : job_(job), o_(job.options), r_(job.raw), s_(job.printcontrol)
    {
        const locals* l = job.host ? job.host->print_locals() : nullptr;
        levels_ = l ? l->level : job.document_values().level;
    }

    void run()
    {
        r_.fold_mode = "CALC";
        r_.fold_all = 3;
        kind_names();
        doc_ = read_document(job_);
        select();
        r_.settabs();
        r_.kopregels("");
        r_.lijnen("");
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const print_row& p = rows_[i]->p;
            if (p.regelnr != 1) continue;
            if (p.recno % 10 == 0) progress(p.recno, rows_.size(), "Afdruk voorbereiden");
            // A head row (line number 0) directly before the first text row supplies the text,
            // unit and amounts; without one the text row serves as its own head.
            const print_row* head = i > 0 && rows_[i - 1]->p.regelnr == 0 ? &rows_[i - 1]->p : &p;
            row(*rows_[i], *head);
            s_.fontbold(false);
            s_.fontunderline(false);
            down();
        }
        closing();
    }

private:
    void down(double lines = 1) { s_.currenty(s_.currenty() + lines * s_.textheight()); }
    // With `zero` false an amount of 0 leaves the column blank; the cost type columns use this.
    void amount(int column, double a, bool zero = true)
    {
        if (zero || a != 0) text_before_stop(job_, column + 1, text::maakgetal(a, true, 2));
    }

    void kind_names()
    {
        master_data* data = job_.host ? job_.host->print_master_data() : nullptr;
        xbase::table* t = data ? data->master_table("tsoort") : nullptr;
        if (!t) return;
        // The master table is shared with the rest of the program, so its current record is
        // remembered and set back after the scan. A position outside 1 to `reccount()` is not a
        // record to return to and is left alone.
        const long keep = t->recno();
        for (t->go_top(); !t->eof(); t->skip()) {
            const int n = int(t->get("nummer").as_number());
            if (n >= 1 && n <= kinds) names_[n - 1] = text::rtrim(t->get("omschrijf").as_string());
        }
        if (keep > 0 && keep <= t->reccount()) t->go(keep);
    }

    // The head and first text rows of the chapters, paragraphs and main posts, without
    // the budget items; the build-up lines of each main post by its number.
    void select()
    {
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (p.bestekdeel != "23" || p.versie_rb.find('*') != std::string::npos) continue;
            const std::string pos = position(p);
            const std::string number = item_number(p);
            // Build-up lines are recognised before the position test below, which lets only "00"
            // through and would drop them.
            if (pos == "CC" && p.regelnr == 1 && p.aard_regel != "W") {
                buildup_[number].push_back(&c);
                continue;
            }
            if (p.regelnr > 1 || pos != "00") continue;
            const std::string six = sixth(p);
            // Only rows whose sixth part is empty, does not start with a digit or is exactly "0"
            // remain; "1" or "05" is left out, and so is a number starting with "99".
            const bool zero =
                six.empty() || !std::isdigit(static_cast<unsigned char>(six[0])) || six == "0";
            if (!zero || text::left(number, 2) == "99") continue;
            rows_.push_back(&c);
        }
    }

    // Leaves the cursor on the last piece printed, not below it: it moves down only while
    // `splitsregel` hands back a rest. The caller moves on to the next line.
    void text_lines(std::string t, int first_column)
    {
        std::string rest;
        while (true) {
            splitsregel(job_, t, rest, first_column);
            algemeneregel(job_, t, first_column);
            if (rest.empty()) break;
            down();
            t = rest;
        }
    }

    void row(const bestek_copy_row& c, const print_row& head)
    {
        const print_row& p = c.p;
        const std::string number = item_number(p);
        const bool post = !text::alltrim(sixth(p)).empty();
        if (post) {
            // A post needs room for five more lines, so its amounts and first kind lines are not
            // cut off at the foot. With a page length of 15000 and a text height of 240 it starts
            // a new page from 13800; a heading only does so from 15000.
            if (s_.currenty() >= r_.paginalengte - 5 * s_.textheight()) {
                r_.newpage("");
                printed_ = false;
            }
        } else {
            // `printed_` is false at the start, on a new page and after a post that ended with a
            // blank line, so a heading never gets a second blank line above it.
            if (printed_) down();
            if (s_.currenty() >= r_.paginalengte) {
                r_.newpage("");
                printed_ = false;
            }
        }
        s_.fontsize(o_.fontgrootte);
        printed_ = true;
        algemeneregel(job_, o_.c_postext == 1 ? p.postext : number, 1);
        std::string t = rtf::rtf2tekst(head.tekstrtf);
        if (!post) {
            // A number with nothing at position 4 is a chapter, printed bold in capitals; a longer
            // one is a paragraph, underlined.
            const bool chapter =
                text::substr(number, 4, 1) == " " || text::substr(number, 4, 1).empty();
            if (chapter) {
                s_.fontbold(true);
                t = text::upper(t);
            } else {
                s_.fontunderline(true);
            }
            text_lines(t, 2);
            return;
        }
        post_row(number, head, t);
    }

    void post_row(const std::string& number, const print_row& head, const std::string& t)
    {
        std::array<kind_amounts, kinds> k{};
        double cost = 0, incl = 0;
        // A post without build-up lines is still printed, with cost 0.
        if (auto found = buildup_.find(number); found != buildup_.end())
            for (const bestek_copy_row* c : found->second) {
                const print_row& l = c->p;
                // When the estimate works with levels only level 0 lines count, so deeper lines
                // are not added on top of them.
                if (levels_ && l.level > 0) continue;
                // The same tariff is asked twice: first while the `without_surcharges` object is
                // alive, then again without it. The difference between both answers is the
                // coverage.
                const double base = ask_engine(job_, l.recno, [](calc_interface& e) {
                    const without_surcharges plain(e);
                    return e.gettariefbedrag2();
                });
                const double priced = ask_engine(
                    job_, l.recno, [](calc_interface& e) { return e.gettariefbedrag2(); });
                // With base 10, priced 12 and quantity 5, x is 50, y is 60 and the coverage is 10.
                // For kind 3 and cost type 2 that puts 50 in column 6 of the kind's line and 10 in
                // column 8.
                const double x = base * l.hoeveelhd, y = priced * l.hoeveelhd, cover = y - x;
                cost += x;
                incl += y;
                // A line without a kind counts in the post's own cost but appears on no kind line.
                if (c->tsoort <= 0) continue;
                // Kinds above the table count as its last kind, which has no line.
                kind_amounts& a = k[std::size_t(std::min<double>(c->tsoort, kinds)) - 1];
                a.cost += x;
                const int type = int(c->kostentype);
                // Outside the five cost types the cost still counts for the kind, while the
                // coverage goes to no column.
                if (type < 1 || type > cost_types) continue;
                a.coverage[type - 1] += cover;
                coverage_[type - 1] += cover;
            }
        algemeneregel(job_, head.eenheid, 3);
        // The amounts are placed before the text, because `text_lines` may move the cursor down
        // and they belong beside the first text line.
        amount(4, head.hoeveelhd);
        amount(6, cost);
        amount(5, head.hoeveelhd != 0 ? cost / head.hoeveelhd : 0);
        amount(12, incl);
        amount(13, head.prijs);
        amount(14, head.calcbedrag);
        text_lines(t, 2);
        bool any = false;
        for (int n = 1; n < kinds; ++n) {
            const kind_amounts& a = k[n - 1];
            if (a.cost == 0) continue;
            any = true;
            down();
            const std::string& name = names_[n - 1];
            algemeneregel(job_, name.empty() ? "Tariefsoort " + std::to_string(n) : name, 2);
            amount(6, a.cost);
            double sum = 0;
            for (int type = 0; type < cost_types; ++type) {
                amount(7 + type, a.coverage[type], false);
                sum += a.coverage[type];
            }
            if (sum != 0) {
                amount(12, a.cost + sum);
                amount(15, sum);
            }
        }
        if (any) {
            down();
            printed_ = false;
        }
        total_cost_ += cost;
        total_incl_ += incl;
        total_tender_ += head.calcbedrag;
    }

    void closing()
    {
        s_.fontbold(true);
        down();
        algemeneregel(job_, "Totaal dekking", 2);
        double sum = 0;
        for (int type = 0; type < cost_types; ++type) {
            amount(7 + type, coverage_[type], false);
            sum += coverage_[type];
        }
        // Summed from the cost type columns, so it holds only the coverage of lines with a kind
        // and a cost type from 1 to 5.
        amount(15, sum);
        amount(6, total_cost_);
        amount(12, total_incl_);
        amount(14, total_tender_);
        s_.fontbold(false);
    }

    print_job& job_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    bool levels_ = false, printed_ = false;
    document_copy doc_;
    std::vector<const bestek_copy_row*> rows_;
    std::map<std::string, std::vector<const bestek_copy_row*>> buildup_;
    std::array<std::string, kinds> names_;
    std::array<double, cost_types> coverage_{};
    double total_cost_ = 0, total_incl_ = 0, total_tender_ = 0;
};

} // namespace

void calc_dekking(print_job& job)
{
    coverage_report(job).run();
}

} // namespace tarnok
