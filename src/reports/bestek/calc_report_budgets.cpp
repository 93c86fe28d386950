// `calc_budgetten`: the budgets report ("budget"): the calculation's total, the budget
// items with VAT, the VAT per rate, the budget items without VAT and the final total.

#include "calc/calc.h"
#include "document/locals.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/bestek_lines.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/calc_report_p.h"

#include <cstdio>
#include <map>

namespace tarnok {

namespace {

// Builds the budget around one running total, `total_`, which every section raises and `run`
// prints between the sections. It starts with the summary groups or with the totals held in the
// locals; then come the budget items with VAT, the VAT itself and the budget items without VAT.
// The order is binding, because each printed total is simply the value of `total_` at that moment.
// The sections filter the same copy of the document in their own way, so a change to one filter
// can make an amount count twice or drop out.
class budgets_report
{
public:
    explicit budgets_report(print_job& job)
        : job_(job), o_(job.options), r_(job.raw), s_(job.printcontrol)
    {
    }

    void run()
    {
        doc_ = read_document(job_);
        job_.rawtemp.rows.clear();
        r_.fold_mode = "CALC";
        r_.fold_all = 3;
        s_.fontsize(o_.fontgrootte23);
        r_.kopregels(window_part(job_));
        if (o_.samenvatting)
            summary();
        else {
            const locals* l = job_.host ? job_.host->print_locals() : nullptr;
            // Without the summary no groups are added up, so the total starts from the sums in the
            // locals, or from 0 when there is no host.
            total_ = l ? l->s_totaal + l->s_subtot : 0;
            down(2);
        }
        s_.fontsize(o_.fontgrootte23);
        samenvatting(job_, "", "Totaal", total_, true);
        down(2);
        budget_items(false);
        s_.fontsize(o_.fontgrootte23);
        down();
        samenvattingstreep(job_);
        samenvatting(job_, "", "Totaal excl. BTW", total_, true);
        vat_lines();
        budget_items(true);
        s_.fontsize(o_.fontgrootte23);
        down();
        samenvattingstreep(job_);
        samenvatting(job_, "", "Totaal budget", total_, true);
        job_.rawtemp.rows.clear();
    }

private:
    void down(double lines = 1) { s_.currenty(s_.currenty() + lines * s_.textheight()); }
    void page_check(const std::string& part)
    {
        if (s_.currenty() >= r_.paginalengte) r_.newpage(part);
    }

    void summary()
    {
        std::map<std::string, double> groups;
        // The number of leading characters that form a group, held between 1 and 4. With width 2,
        // items "211000" and "214000" are both added to group "21"; the map then gives the groups
        // in order of their number.
        const int width = std::clamp(o_.samenvattingcijfers, 1, 4);
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (!main_head_row(p) || p.versie_rb.find('*') != std::string::npos) continue;
            const std::string number = item_number(p);
            // Numbers from "99" up are left to `budget_items`; adding them here as well would
            // count them twice.
            if (number == "919990" || number >= "99") continue;
            groups[text::left(number, width)] += counted_amount(p);
        }
        r_.lijnen("23");
        for (const auto& [number, sum] : groups) {
            // A group whose amounts cancel out to exactly 0 gets no line; the total is not
            // affected.
            if (sum == 0) continue;
            page_check("23");
            s_.fontsize(o_.fontgrootte23);
            total_ += sum;
            samenvatting(job_, number, text::lower(group_text(doc_, number)), sum, false);
            down();
        }
        down();
        samenvattingstreep(job_);
    }

    // The budget items (numbers beginning "99" with a third character) with VAT, or
    // without VAT (code 3) after the total including VAT.
    void budget_items(bool without_vat)
    {
        bool first = true;
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (!head_row(p) || p.versie_rb.find('*') != std::string::npos) continue;
            const std::string number = item_number(p);
            if (text::left(number, 2) != "99" || text::substr(number, 3, 1) == " " ||
                text::substr(number, 3, 1).empty())
                continue;
            // Splits the budget items over the two passes: an item with code 3 is taken when
            // `without_vat` is true, any other code when it is false, so no item lands in both.
            if ((p.btw == 3) != without_vat) continue;
            // The total including VAT is printed just before the first item without VAT, while
            // `total_` does not yet contain that item. When there are no such items the line is
            // left out.
            if (without_vat && first) {
                s_.fontsize(o_.fontgrootte23);
                down();
                samenvattingstreep(job_);
                samenvatting(job_, "", "Totaal incl. BTW", total_, true);
                down();
            }
            first = false;
            page_check("");
            s_.fontsize(o_.fontgrootte23);
            total_ += p.calcbedrag;
            std::string t = text::lower(text::rtrim(
                text::chrtran(text::left(rtf::rtf2tekst(p.tekstrtf), 50), "\r\n", "")));
            // For an item in percent the percentage is added behind the description; the amount
            // stays `calcbedrag`.
            if (text::rtrim(p.eenheid) == "%") {
                char plain[32];
                std::snprintf(plain, sizeof plain, "%.2f", p.calcperc);
                t += " " +
                     (without_vat ? std::string(plain) : text::maakgetal(p.calcperc, true, 2)) +
                     " %";
            }
            samenvatting(job_, "", t, p.calcbedrag, false);
            down();
        }
    }

    void vat_lines()
    {
        double high = 0, low = 0, zero = 0;
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (!main_head_row(p) || p.versie_rb.find('*') != std::string::npos) continue;
            const std::string number = item_number(p);
            // Numbers beginning "91" stay out of the VAT base, except "919990", which `summary`
            // leaves out of its groups.
            if (text::left(number, 2) == "91" && number != "919990") continue;
            if (p.btw == 2)
                low += p.calcbedrag;
            else if (p.btw == 3) {
                // Budget items with code 3 are not part of this base, as `budget_items(true)`
                // lists them after the VAT. Any code other than 2 or 3 falls under the high rate.
                if (text::left(number, 2) != "99") zero += p.calcbedrag;
            } else
                high += p.calcbedrag;
        }
        const int rate = high_vat_rate(doc_.has_d831, job_.host ? job_.host->today_yyyymmdd() : 0);
        s_.fontsize(o_.fontgrootte23);
        down();
        // VAT is rounded once over the whole base and not per item. With a rate of 20 and a base
        // of 1000.00 this adds 200.00 to the total.
        const double vat_high = text::round(high * rate / 100, 2);
        total_ += vat_high;
        vat_line(rate, high, vat_high);
        const double vat_low = text::round(low * 6 / 100, 2);
        if (vat_low != 0) {
            total_ += vat_low;
            vat_line(6, low, vat_low);
        }
        // Shows the base at 0% for information; nothing is added to the total.
        if (zero != 0) vat_line(0, zero, 0);
    }
    void vat_line(double rate, double base, double amount)
    {
        samenvatting(job_, "",
                     "BTW " + text::alltrim(text::maakgetal(rate, true, 1)) + "% over " +
                         text::alltrim(text::maakgetal(base, true, 2)),
                     amount, false);
        down();
    }

    print_job& job_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    document_copy doc_;
    double total_ = 0;
};

} // namespace

void calc_budgetten(print_job& job)
{
    budgets_report(job).run();
}

} // namespace tarnok
