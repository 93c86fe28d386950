// `calc_samenvatting`: the calculation summary ("samenvatting"): the items condensed to
// groups of leading digits, optionally with headings, the VAT or the tail spread over the
// items first, a total and optionally the VAT lines. Works on a scratch copy.

#include "calc/calc.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "print/engine/print_job.h"
#include "print/layouts/bestek_lines.h"
#include "print/layouts/calculatie_totals.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/calc_report.h"
#include "reports/bestek/calc_report_p.h"

#include <algorithm>
#include <map>

namespace tarnok {

namespace {

bool begins(const std::string& s, std::string_view start)
{
    return s.rfind(start, 0) == 0;
}

// Amounts are changed in `copy_`, while `doc_` keeps the rows as read for looking up group texts.
// The order in `run` matters: the VAT bases are counted before spreading overwrites the amounts,
// VAT is spread before the tail so that the tail amounts include it, and grouping comes last.
class summary_report
{
public:
    explicit summary_report(print_job& job)
        : job_(job), o_(job.options), r_(job.raw), s_(job.printcontrol), v_(job.document_values())
    {
    }

    void run()
    {
        r_.fold_mode = "CALC";
        r_.fold_all = 3;
        s_.fontsize(o_.fontgrootte23);
        r_.kopregels(window_part(job_));
        doc_ = read_document(job_);
        copy_document();
        check_costs();
        rate_ = high_vat_rate(doc_.has_d831, job_.host ? job_.host->today_yyyymmdd() : 0);
        count_bases();
        if (o_.c_btwverdelen == 1 && counted_total_ != 0) spread_vat();
        if (o_.c_staartverdelen == 1) spread_tail();
        group();
        print();
        job_.rawtemp.rows.clear();
    }

private:
    void down(double lines = 1) { s_.currenty(s_.currenty() + lines * s_.textheight()); }

    // The copy in the order of part, `indicatief`, version flag and line number, so that
    // a first text line follows the head row of its own version.
    void copy_document()
    {
        for (const bestek_copy_row& c : doc_.rows)
            copy_.push_back(c.p);
        // False sorts before true, so within one number the rows without "*" come first and those
        // with "*" follow as a block. `head_of` depends on this order, since it looks only at the
        // row directly before.
        std::stable_sort(copy_.begin(), copy_.end(), [](const print_row& a, const print_row& b) {
            auto key = [](const print_row& r) {
                return std::make_tuple(text::padr(r.bestekdeel, 2), text::padr(r.indicatief, 9),
                                       r.versie_rb == "*", r.regelnr);
            };
            return key(a) < key(b);
        });
        // From here on the head rows carry the counted amount, which the later steps simply add
        // up.
        for (print_row& p : copy_)
            if (main_head_row(p)) p.calcbedrag = counted_amount(p);
    }

    // The check works on a second copy placed in `rawtemp`, so whatever it does to those rows does
    // not reach `copy_`.
    void check_costs()
    {
        job_.rawtemp.rows = copy_;
        job_.rawtemp.current = 0;
        calccontrole(job_, doc_, false);
        job_.rawtemp.rows.clear();
    }

    // The head row of the first text line at i: the row before it in the copy.
    print_row* head_of(std::size_t i)
    {
        return i > 0 && head_row(copy_[i - 1]) ? &copy_[i - 1] : nullptr;
    }
    // Numbers starting with "95" carry their amount in the quantity field; for the others the
    // amount is rounded to cents. Without a head row the item counts as 0.
    double item_amount(std::size_t i)
    {
        const print_row* h = head_of(i);
        if (!h) return 0;
        return begins(item_number(copy_[i]), "95") ? h->hoeveelhd : text::round(h->calcbedrag, 2);
    }
    // The head row's code decides; the line's own code is used only when there is no head.
    int vat_code(std::size_t i)
    {
        const print_row* h = head_of(i);
        return h ? h->btw : copy_[i].btw;
    }
    static bool one_off_item(const std::string& number)
    {
        return begins(number, "91") && number != "919990";
    }

    void count_bases()
    {
        const bool with_91 = (v_.s_overeenkomst || v_.s_deelopdracht) && v_.s_versie >= 2015;
        for (std::size_t i = 0; i < copy_.size(); ++i) {
            if (!main_item_line(copy_[i])) continue;
            if (one_off_item(item_number(copy_[i])) && !with_91) continue;
            const double a = item_amount(i);
            counted_total_ += a;
            // Code 2 is the low rate of 6%, code 3 is without VAT, and any other value falls under
            // the high rate.
            const int code = vat_code(i);
            (code == 2 ? bases_.code2 : code == 3 ? bases_.code3 : bases_.code1) += a;
        }
        // Multiplying before dividing keeps the sum in floating point; `rate_ / 100` by itself
        // would be a whole-number division giving 0. With rate 21, a base of 1000 under code 1 and
        // 200 under code 2 the VAT is 210 + 12 = 222.
        total_vat_ =
            text::round(bases_.code1 * rate_ / 100, 2) + text::round(bases_.code2 * 6 / 100, 2);
    }

    void spread_vat()
    {
        double new_total = 0;
        for (std::size_t i = 0; i < copy_.size(); ++i) {
            if (!main_item_line(copy_[i]) || !head_of(i)) continue;
            const double a = item_amount(i);
            const int code = vat_code(i);
            const double n = a + (code == 2   ? text::round(a * 6 / 100, 2)
                                  : code == 3 ? 0
                                              : text::round(a * rate_ / 100, 2));
            head_of(i)->calcbedrag = n;
            if (begins(item_number(copy_[i]), "95")) head_of(i)->hoeveelhd = n;
            if (item_number(copy_[i]) != "919990") new_total += n;
        }
        // Rounding per item can differ from rounding the whole base. Three items of 10.03 at 21%
        // become 12.14 each, together 36.42, while 30.09 + 6.32 is 36.41; the difference of -0.01
        // goes to the first item with an amount.
        const double difference = counted_total_ + total_vat_ - new_total;
        for (std::size_t i = 0; i < copy_.size(); ++i)
            if (main_item_line(copy_[i]) && head_of(i) && item_amount(i) != 0) {
                head_of(i)->calcbedrag += difference;
                break;
            }
    }

    void spread_tail()
    {
        auto spread_row = [&](std::size_t i) {
            const std::string n = item_number(copy_[i]);
            return main_item_line(copy_[i]) && head_of(i) && !one_off_item(n);
        };
        // `spreading` is the sum that must be kept, and `tail` the part of it under numbers
        // starting with "9". Numbers starting with "95" stay outside both.
        double spreading = 0, tail = 0;
        for (std::size_t i = 0; i < copy_.size(); ++i) {
            if (!spread_row(i) || begins(item_number(copy_[i]), "95")) continue;
            const double a = item_amount(i);
            spreading += a;
            if (begins(item_number(copy_[i]), "9")) tail += a;
        }
        const double before = spreading - tail;
        // With nothing before the tail there is no base to divide by, so the tail rows stay as
        // they are.
        if (before == 0) return;
        double new_total = 0;
        for (std::size_t i = 0; i < copy_.size(); ++i) {
            if (!spread_row(i) || item_number(copy_[i]) >= "9") continue;
            const double a = item_amount(i);
            // Each item takes a share of the tail in proportion to its amount: items of 600 and
            // 400 with a tail of 100 become 660 and 440. What rounding leaves over is put on one
            // item below.
            const double n = a + text::round(a * tail / before, 2);
            head_of(i)->calcbedrag = n;
            new_total += n;
        }
        const double difference = spreading - new_total;
        for (std::size_t i = 0; i < copy_.size(); ++i)
            if (spread_row(i) && item_amount(i) != 0) {
                head_of(i)->calcbedrag += difference;
                break;
            }
        // The tail's amount now sits in the other items, so its rows must go or `group` would
        // count it twice. Erasing shifts the rows, which makes earlier `head_of` pointers invalid.
        std::erase_if(copy_, [](const print_row& p) {
            const std::string n = item_number(p);
            return p.bestekdeel == "23" && begins(n, "9") && !begins(n, "95");
        });
    }

    void group()
    {
        const int width = std::clamp(o_.samenvattingcijfers, 1, 4);
        std::map<std::string, double> groups;
        for (const print_row& p : copy_) {
            if (!main_head_row(p) || p.versie_rb.find('*') != std::string::npos) continue;
            if (item_number(p) == "919990") continue;
            // With two digits, items 110101 of 100 and 110203 of 50 both add to group "11", giving
            // 150.
            groups[text::left(item_number(p), width)] += p.calcbedrag;
        }
        for (const auto& [number, sum] : groups)
            if (sum != 0 && !begins(number, "99")) lines_[number] = sum;
        if (o_.samenvattingtussenhoofden != 1) return;
        for (const print_row& p : copy_) {
            const std::string n = trimmed_number(p);
            if (p.bestekdeel == "23" && p.regelnr == 1 && !n.empty() && int(n.size()) < width)
                lines_.try_emplace(n, 0.0);
        }
    }

    void print()
    {
        const int width = std::clamp(o_.samenvattingcijfers, 1, 4);
        r_.lijnen("23");
        double running = 0;
        bool first = true, previous_at_top = false;
        for (const auto& [number, amount] : lines_) {
            const bool heading = int(number.size()) < width;
            // A heading gets a blank line above it, except as the first line or directly after a
            // line that opened a new page.
            if (heading && !first && !previous_at_top) down();
            bool at_top = false;
            if (s_.currenty() >= r_.paginalengte) {
                r_.newpage("23");
                at_top = true;
            }
            s_.fontsize(o_.fontgrootte23);
            // Headings add 0, so the running total is the sum of the groups.
            running += amount;
            std::string t = group_text(doc_, number);
            if (text::rtrim(number).size() < 4) t = text::upper(t);
            samenvatting(job_, number, t, amount, heading);
            down();
            first = false;
            previous_at_top = at_top;
        }
        down();
        samenvattingstreep(job_);
        samenvatting(job_, "", "TOTAAL", running, true);
        down();
        if (o_.c_btw == 1) {
            // The bases are those counted before any spreading; only the percentages are filled in
            // here, on a copy.
            tarnok::vat_bases b = bases_;
            b.hoog = rate_;
            b.laag = 6;
            b.nul = 0;
            calculatiebtw(job_, b, running);
        }
    }

    print_job& job_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    print_document_values v_;
    document_copy doc_;
    std::vector<print_row> copy_;
    int rate_ = 21;
    tarnok::vat_bases bases_;
    double counted_total_ = 0, total_vat_ = 0;
    std::map<std::string, double> lines_;
};

} // namespace

void calc_samenvatting(print_job& job)
{
    summary_report(job).run();
}

} // namespace tarnok
