// `calc_tarievensamenvatting`: the cost of the build-up lines per tariff group (the first
// two characters of the tariff number), for the whole estimate and per group of posts,
// each amount also as a share of the estimate's tariff total. The groupings are kept in
// memory, so no table of the program (its clipboard among them) is touched.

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

#include <algorithm>
#include <map>
#include <tuple>

namespace tarnok {

namespace {

struct tariff_row
{
    std::string type, nummer, levnr, nivo;
    // `hoeveelhd` adds up all lines of the group, `hoevlevel0` only those that count for the cost;
    // `totaal` is worked out from the latter.
    double hoeveelhd = 0, hoevlevel0 = 0, prijs = 0, totaal = 0, calcset = 0;
    long recno = 0; // the group's last line
};

// `run` first prices the whole estimate, because its total `g_` is the divisor of each share in
// both sections. `tariff_rows` delivers rows sorted by type, `walk` turns them into one line per
// type, and `closing` prints the sum. The overall section reuses the rows already priced; the
// detailed one asks for new rows per group of posts.
class tariff_summary
{
public:
    explicit tariff_summary(print_job& job)
        : job_(job), o_(job.options), r_(job.raw), s_(job.printcontrol)
    {
        const locals* l = job.host ? job.host->print_locals() : nullptr;
        levels_ = l ? l->level : job.document_values().level;
        // Automatic tariffs need the window's own settings; without a window the prices on the
        // lines are used.
        automatic_ = l && l->s_tari_aut;
        data_ = job.host ? job.host->print_master_data() : nullptr;
        tari_ = data_ ? data_->master_table("tari") : nullptr;
    }

    void run()
    {
        r_.fold_mode = "CALC";
        r_.fold_all = 3;
        s_.fontsize(o_.fontgrootte23);
        r_.settabs();
        doc_ = read_document(job_);
        const std::vector<tariff_row> all = tariff_rows({});
        double g = 0;
        for (const tariff_row& t : all)
            g += t.totaal;
        g_ = g;
        bool printed = false;
        if (o_.c_tarsamen1 == 1) {
            section("Tarievensamenvatting", "samenvatting", false);
            double sum = 0;
            walk(all, false, sum);
            closing("Totaal", sum, "100%", 1);
            printed = true;
        }
        // The second section starts a new page only when the first one was printed.
        if (o_.c_tarsamen2 == 1) detailed(printed);
        job_.rawtemp.rows.clear();
    }

private:
    void down(double lines = 1) { s_.currenty(s_.currenty() + lines * s_.textheight()); }
    std::string amount(double a) const { return text::maakgetal(a, true, 2); }
    // With an estimate total of 1000 an amount of 250 gives 25 with one decimal; a total of 0
    // gives an empty text instead of a division by zero.
    std::string share(double a) const
    {
        return g_ == 0 ? std::string() : text::maakgetal(a / g_ * 100, true, 1) + "%";
    }

    void section(const std::string& title, const std::string& part, bool new_page)
    {
        s_.tabname = title;
        r_.reportdeel = part;
        s_.settabname();
        if (new_page) {
            s_.newpage();
            s_.currenty(0);
        }
        // The title is set before `kopregels` is called. This writes to the job's own options, so
        // the last title remains there after the report.
        o_.c_kop = title;
        r_.kopregels("");
        r_.lijnen("");
    }

    // The build-up lines (of the post group `prefix` when given), grouped on type, number,
    // supplier and price; quantities summed, the rest from the group's last line.
    std::vector<tariff_row> tariff_rows(const std::string& prefix) const
    {
        std::map<std::tuple<std::string, std::string, std::string, double>, tariff_row> groups;
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (p.bestekdeel != "23" || p.indicatief.find("CC") == std::string::npos) continue;
            if (p.regelnr > 1 || p.aard_regel == "W") continue;
            // The prefix is compared with the start of `indicatief`, the same leading characters
            // on which `detailed` forms its groups of posts.
            if (!prefix.empty() && text::left(p.indicatief, prefix.size()) != prefix) continue;
            tariff_row t;
            t.nummer = p.hoofdcode;
            t.type = text::left(p.hoofdcode, 2);
            t.levnr = c.levnr;
            t.nivo = c.nivo;
            t.prijs = p.prijs;
            t.calcset = p.calcset;
            t.recno = p.recno;
            t.hoeveelhd = p.hoeveelhd;
            // Lines on a deeper level add no cost when levels are in use. A level 0 line of 10 and
            // a level 1 line of 4 give `hoeveelhd` 14 and `hoevlevel0` 10; at price 5 the total is
            // 50.
            t.hoevlevel0 = levels_ && p.level > 0 ? 0 : p.hoeveelhd;
            // The price is part of the key, so one tariff used at 10 and at 12 gives two rows. The
            // new line takes over the sums so far and then replaces the stored row, which is how
            // the other fields come from the last line.
            tariff_row& g = groups[{t.type, t.nummer, t.levnr, t.prijs}];
            t.hoeveelhd += g.hoeveelhd;
            t.hoevlevel0 += g.hoevlevel0;
            g = t;
        }
        std::vector<tariff_row> out;
        for (auto& [k, t] : groups) {
            if (automatic_) {
                // The tariff table's amount, when the element is found, replaces the line's price
                // and is then passed to the engine as the price to fall back on.
                if (data_ && tari_ && data_->zoekelement(t.calcset, t.nivo, t.nummer))
                    t.prijs = tari_->get("bedrag").as_number();
                t.prijs =
                    tariff_price(job_, t.recno, t.calcset, t.nummer, t.nivo, t.levnr, t.prijs);
            }
            // Rounded once per group after the quantities are summed, not per line.
            t.totaal = text::round(t.hoevlevel0 * t.prijs, 2);
            out.push_back(t);
        }
        return out;
    }

    std::string type_name(const tariff_row& first) const
    {
        // The name is looked up as an element whose number is the two-character type itself, with
        // the set and level of the group's first row.
        if (data_ && tari_ && data_->zoekelement(first.calcset, first.nivo, first.type))
            return text::rtrim(tari_->get("opmerking").as_string());
        return "Onbekend";
    }

    // One line per tariff group; `detail` puts the type before the name in column 2.
    // Returns the added-up shares.
    double walk(const std::vector<tariff_row>& rows, bool detail, double& sum)
    {
        double shares = 0;
        for (std::size_t i = 0; i < rows.size();) {
            if (s_.currenty() >= r_.paginalengte) r_.newpage("");
            const tariff_row& first = rows[i];
            double group = 0;
            // Takes all neighbouring rows of the same type, which works because the rows arrive
            // sorted on type. The first row matches itself, so `i` moves on each time and the
            // outer loop ends.
            for (; i < rows.size() && rows[i].type == first.type; ++i)
                group += rows[i].totaal;
            const std::string name = type_name(first);
            if (detail)
                algemeneregel(job_, first.type + "  " + name, 2);
            else {
                algemeneregel(job_, first.type, 1);
                algemeneregel(job_, name, 2);
            }
            text_before_stop(job_, 4, amount(group));
            text_before_stop(job_, 5, share(group));
            if (g_ != 0) shares += group / g_ * 100;
            sum += group;
            down();
        }
        return shares;
    }

    // The percentage arrives as finished text, so a fixed "100%" and a computed share can both be
    // printed; `after` is the number of lines to move down afterwards.
    void closing(const std::string& label, double sum, const std::string& percentage, double after)
    {
        down(0.2);
        algemeneregel(job_, "------------", 3);
        algemeneregel(job_, "------------", 4);
        down(0.7);
        s_.fontbold(true);
        algemeneregel(job_, label, 2);
        text_before_stop(job_, 4, amount(sum));
        text_before_stop(job_, 5, percentage);
        s_.fontbold(false);
        down(after);
    }

    void detailed(bool after_summary)
    {
        section("Tarievensamenvatting - Gedetailleerd", "gedetailleerd", after_summary);
        const int width = std::clamp(o_.samenvattingcijfers, 1, 4);
        std::map<std::string, double> groups;
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (!main_head_row(p) || p.versie_rb.find('*') != std::string::npos) continue;
            if (item_number(p) == "919990") continue;
            groups[text::left(item_number(p), width)] += p.calcbedrag;
        }
        double total = 0;
        for (const auto& [number, tender] : groups) {
            // The tender amount decides whether a group is printed: one with tender amount 0 is
            // passed over, along with its tariff costs, and does not enter the total below.
            if (tender == 0 || number.rfind("99", 0) == 0) continue;
            if (s_.currenty() >= r_.paginalengte) r_.newpage("");
            const std::string trimmed = text::rtrim(number);
            // Line breaks are taken out so that the group's text is passed on as one line.
            std::string t = text::chrtran(group_text(doc_, trimmed), "\r\n", "");
            if (trimmed.size() < 4) t = text::upper(t);
            s_.fontbold(true);
            algemeneregel(job_, number, 1);
            algemeneregel(job_, t, 2);
            s_.fontbold(false);
            down();
            double sum = 0;
            // The shares are measured against the whole estimate, not the group: with `g_` 1000
            // and a group of 300 they add up to 30, the percentage on the group's closing line.
            const double shares = walk(tariff_rows(number), true, sum);
            closing("Totaal " + number, sum, text::maakgetal(shares, true, 1) + "%", 2);
            total += sum;
        }
        down(0.7);
        s_.fontbold(true);
        algemeneregel(job_, "TOTAAL", 2);
        text_before_stop(job_, 4, amount(total));
        text_before_stop(job_, 5, "100%");
        s_.fontbold(false);
        down();
    }

    print_job& job_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    bool levels_ = false, automatic_ = false;
    master_data* data_ = nullptr;
    xbase::table* tari_ = nullptr;
    document_copy doc_;
    double g_ = 0;
};

} // namespace

void calc_tarievensamenvatting(print_job& job)
{
    tariff_summary(job).run();
}

} // namespace tarnok
