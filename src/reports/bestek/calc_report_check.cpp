// `calc_controle`: the check of the calculation ("controlecalc"): items without build-up,
// the differences between cost and tender price, the tariffs used and the totals.

#include "app/procedures/questions.h"
#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"
#include "print/layouts/tariff_lines.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/calc_report.h"
#include "reports/bestek/calc_report_p.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace tarnok {

namespace {

// Checks the calculation by splitting the tender sum into four parts: main items without build-up
// before the tail, the same in the tail, the differences between tender and cost price, and the
// tariffs used. `select` turns the document rows into sorted, priced `check_line` records and
// marks which main items are built up; `without_buildup` and `differences` walk those records,
// while `tariffs` makes its own list from the document. Each pass leaves its sum in a member for
// `totals_page`, so all passes run even when only the totals are printed. `warning` comes last, as
// it needs the count of large differences.
struct check_line
{
    bool head = false; // an item head row, else a build-up line
    std::string indicatief, nummer, tekst, eenheid;
    // `bedrag` is the price per unit and `totaal` the amount of the line. `totaal` is not read
    // from the document but filled in by `select` or, for a tariff group, by `tariffs`.
    double calcbedrag = 0, hoeveelhd = 0, bedrag = 0, totaal = 0;
    // `hoevlevel0` is the part of the quantity that counts for the amounts: `tariffs` sets it to 0
    // for a line on a deeper level, while `hoeveelhd` keeps the full quantity.
    double calcset = 0, level = 0, hoevlevel0 = 0;
    std::string nivo, levnr;
    long recno = 0;
};

std::string plain50(const std::string& rtf)
{
    return text::left(rtf::rtf2tekst(rtf), 50);
}

// Leaves `head`, `totaal` and `hoevlevel0` at their defaults; the caller fills them where it needs
// them.
check_line line_of(const bestek_copy_row& c)
{
    const print_row& p = c.p;
    check_line l;
    l.indicatief = p.indicatief;
    l.nummer = p.hoofdcode;
    l.tekst = plain50(p.tekstrtf);
    l.eenheid = p.eenheid;
    l.calcbedrag = p.calcbedrag;
    l.hoeveelhd = p.hoeveelhd;
    l.bedrag = p.prijs;
    l.calcset = p.calcset;
    l.level = p.level;
    l.nivo = c.nivo;
    l.levnr = c.levnr;
    l.recno = p.recno;
    return l;
}

// The sixth character separates main items from sub-items: a head with "211230" is a main item,
// one with "211231" is not.
bool main_head(const check_line& l)
{
    return l.head && text::substr(l.indicatief, 6, 1) == "0";
}

class check_report
{
public:
    // `full_` is false when the option asks for the totals only; the passes then calculate without
    // printing. Without a host, automatic tariffs and the warning are off, and the levels setting
    // comes from the document values.
    explicit check_report(print_job& job)
        : job_(job), o_(job.options), r_(job.raw), s_(job.printcontrol), v_(job.document_values()),
          full_(job.options.c_controletotaal != 1)
    {
        const locals* l = job.host ? job.host->print_locals() : nullptr;
        levels_ = l ? l->level : v_.level;
        automatic_ = l ? l->s_tari_aut : false;
        warn_ = l && l->calc_controle;
    }

    // `select` has to come first, as the next two passes read `lines_` and `built_`. `differences`
    // also needs `listed_` from `without_buildup` to know whether it must start a new page.
    void run()
    {
        doc_ = read_document(job_);
        job_.rawtemp.rows.clear();
        r_.fold_mode = "CALC";
        r_.fold_all = 3;
        select();
        s_.fontsize(o_.fontgrootte23);
        o_.c_kop = "Controle op correctheid calculatie";
        if (full_) {
            r_.kopregels("");
            r_.lijnen("");
        }
        without_buildup();
        differences();
        tariffs();
        totals_page();
        warning();
        job_.rawtemp.rows.clear();
    }

private:
    void down(double lines = 1) { s_.currenty(s_.currenty() + lines * s_.textheight()); }
    // A new page once y has reached the page length, as every builder breaks.
    void page_check(const std::string& part = {})
    {
        if (s_.currenty() >= r_.paginalengte) r_.newpage(part);
    }
    void line(const std::string& nummer, const std::string& tekst, const std::string& eenheid,
              double q, double price, double amount, int type)
    {
        tariefregel(job_, nummer, tekst, eenheid, q, price, amount, type);
    }

    void select()
    {
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (p.bestekdeel != "23" || p.versie_rb.find('*') != std::string::npos) continue;
            if (text::alltrim(sixth(p)).empty() || item_number(p) == "919990") continue;
            const bool head = p.regelnr == 0 && position(p) == "00";
            const bool buildup = position(p) == "CC" && p.aard_regel != "W";
            if (!head && !buildup) continue;
            // Items beginning "99" are kept out of both the item lists and the differences.
            if (text::left(p.indicatief, 2) == "99") continue;
            check_line l = line_of(c);
            l.head = head;
            lines_.push_back(std::move(l));
        }
        // The passes below take a build-up line to belong to the last main item before it, so they
        // depend on this order. The stable sort keeps lines with equal `indicatief` in document
        // order.
        std::stable_sort(
            lines_.begin(), lines_.end(),
            [](const check_line& a, const check_line& b) { return a.indicatief < b.indicatief; });
        for (check_line& l : lines_) {
            if (l.head) {
                l.totaal = l.calcbedrag;
                // The unit price of a head follows from its total: 100 for a quantity of 3 gives
                // 33.33. With quantity 0 the price from the document stays, which also avoids
                // dividing by zero.
                if (l.hoeveelhd != 0) l.bedrag = text::round(l.totaal / l.hoeveelhd, 2);
            } else {
                if (automatic_)
                    l.bedrag = tariff_price(job_, l.recno, l.calcset, l.nummer, l.nivo, l.levnr,
                                            l.bedrag);
                // With levels in use a line below level 0 gets no amount, so that only the highest
                // level counts towards the cost price.
                l.totaal = levels_ && l.level > 0 ? 0 : text::round(l.hoeveelhd * l.bedrag, 2);
            }
        }
        // Whether each main item is built up: a build-up line before the next main item.
        built_.assign(lines_.size(), false);
        // The size of the list stands for "no main item yet", so a build-up line before the first
        // main item marks nothing. A head of a sub-item leaves `main` as it is, and build-up lines
        // under it count for the main item above.
        std::size_t main = lines_.size();
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (main_head(lines_[i]))
                main = i;
            else if (!lines_[i].head && main < lines_.size())
                built_[main] = true;
        }
    }

    void item_line(const check_line& l)
    {
        page_check("23");
        algemeneregel(job_, text::left(l.indicatief, 6), 1);
        line("", l.tekst, l.eenheid, l.hoeveelhd, l.bedrag, l.totaal, 2);
        down();
    }

    // Goes through the main items that are not built up, in sorted order, so that those below "9"
    // come before those of the tail. The amounts are added up in both modes; titles, lines and
    // totals are printed only in the full report.
    void without_buildup()
    {
        bool before_listed = false, tail_listed = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const check_line& l = lines_[i];
            if (!main_head(l) || built_[i]) continue;
            if (text::left(l.indicatief, 1) < "9") {
                if (!before_listed && full_) {
                    page_check("23");
                    line("Posten die niet onderbouwd zijn voor het subtotaal", "", "", 0, 0, 0, 3);
                    down(2);
                }
                before_listed = true;
                before_tail_ += l.totaal;
            } else {
                if (!tail_listed && full_) {
                    // Closes the first list with its total before the tail gets its own page. This
                    // is the only place where that total is printed when both lists exist, since
                    // the end of the method then prints the tail's.
                    if (before_listed) {
                        down();
                        page_check("23");
                        line("", "Totaal", "", 0, 0, before_tail_, 1);
                        r_.newpage("");
                    }
                    page_check("23");
                    line("Posten die niet onderbouwd zijn in de staart", "", "", 0, 0, 0, 3);
                    down(2);
                }
                tail_listed = true;
                tail_ += l.totaal;
            }
            if (full_) item_line(l);
        }
        listed_ = before_listed || tail_listed;
        if (!full_) return;
        if (tail_listed) {
            down();
            line("", "Totaal", "", 0, 0, tail_, 1);
        } else if (before_listed) {
            down();
            line("", "Totaal", "", 0, 0, before_tail_, 1);
        }
    }

    // Settles the item that is open in `tender_` and `cost_`. A tender price of 1000 with build-up
    // lines of 400 and 450 gives a difference of 150; a cost price above the tender price gives a
    // negative one.
    void close_item(bool last)
    {
        const double difference = tender_ - cost_;
        if (full_) {
            down(0.5);
            page_check("23");
            line("", "Verschil", "", 0, 0, difference, 1);
            if (!last) down(2);
        }
        differences_ += difference;
        // The absolute value makes a shortage count as much as a surplus; a difference equal to
        // the limit is not large. `large_item_` ends up as the last large item, which is the one
        // the warning names.
        if (std::abs(difference) > v_.calccontrolebedrag) {
            ++large_;
            large_item_ = current_item_;
        }
    }

    void differences()
    {
        if (full_) {
            if (listed_) r_.newpage("");
            line("Verschillen tussen kostprijs en inschrijfprijs", "", "", 0, 0, 0, 3);
            down(2);
        }
        bool any = false, in_item = false;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const check_line& l = lines_[i];
            if (main_head(l)) {
                // A main item without build-up is skipped here, since `without_buildup` has
                // already counted its full amount.
                in_item = built_[i];
                if (!in_item) continue;
                // The previous item can be closed only once the next built-up one is found, and
                // this must happen before `current_item_`, `tender_` and `cost_` are overwritten
                // below. The last item is closed after the loop.
                if (any) close_item(false);
                any = true;
                if (full_) item_line(l);
                current_item_ = text::rtrim(text::left(l.indicatief, 6));
                tender_ = l.totaal;
                cost_ = 0;
            } else if (!l.head && in_item) {
                if (full_) {
                    page_check("23");
                    line(l.nummer, l.tekst, l.eenheid, l.hoeveelhd, l.bedrag, l.totaal, 2);
                    down();
                }
                cost_ += l.totaal;
            }
        }
        if (any) close_item(true);
        if (full_) {
            down(2);
            page_check();
            line("", "Totaal", "", 0, 0, differences_, 1);
        }
    }

    void tariffs()
    {
        if (full_) {
            // `settabs` is called while the options name the tariff totals; `afdruk` is then set
            // back to this report, while `c_tariefuitdraai` keeps its new value.
            o_.afdruk = "tarieven";
            o_.c_tariefuitdraai = "totalen";
            r_.settabs();
            o_.afdruk = "controlecalc";
            r_.newpage("");
            line("Tarieven", "", "", 0, 0, 0, 3);
            down(2);
        }
        std::vector<check_line> t;
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (p.bestekdeel != "23" || p.indicatief.find("CC") == std::string::npos) continue;
            if (p.regelnr > 1 || p.aard_regel == "W") continue;
            check_line l = line_of(c);
            l.hoevlevel0 = p.hoeveelhd;
            // Without levels each line is put on level 0, so that all of them count in the total.
            l.level = levels_ ? p.level : 0;
            t.push_back(std::move(l));
        }
        master_data* data = job_.host ? job_.host->print_master_data() : nullptr;
        xbase::table* tari = data ? data->master_table("tari") : nullptr;
        if (automatic_)
            for (check_line& l : t) {
                // When the tariff is found, its description and price replace those of the
                // document line; otherwise the line keeps its own. `tariff_price` then gets that
                // price as its last argument, so the lookup has to come first.
                if (data && tari &&
                    data->zoekelement(l.calcset, l.nivo, text::alltrim(l.nummer))) {
                    l.tekst = text::left(tari->get("opmerking").as_string(), 50);
                    l.bedrag = tari->get("bedrag").as_number();
                }
                l.tekst = text::alltrim(text::chrtran(l.tekst, "\r\n", ""));
                l.bedrag =
                    tariff_price(job_, l.recno, l.calcset, l.nummer, l.nivo, l.levnr, l.bedrag);
            }
        for (check_line& l : t) {
            // Rounds per line, as `select` does for the build-up lines, so this is the total that
            // fits the cost prices. The total of the groups can differ from it by some cents.
            if (l.level == 0)
                tariff_total_ += text::round(l.hoeveelhd * l.bedrag, 2);
            else
                l.hoevlevel0 = 0;
        }
        // Grouped by number, description and unit price, in the order of the number.
        using key = std::tuple<std::string, std::string, std::string, double>;
        // The upper-case number comes first in the key and sets the order; the number as written
        // follows, so "ab" and "AB" stand next to each other but remain separate groups.
        std::map<key, check_line> groups;
        for (const check_line& l : t) {
            const std::string trimmed = text::alltrim(l.nummer);
            check_line& g = groups[key{text::upper(trimmed), l.nummer, l.tekst, l.bedrag}];
            // The sums are taken before `g = l`, because that assignment overwrites the whole
            // group with the current line; they are put back afterwards.
            const double q = g.hoeveelhd + l.hoeveelhd, q0 = g.hoevlevel0 + l.hoevlevel0;
            g = l;
            g.hoeveelhd = q;
            g.hoevlevel0 = q0;
        }
        double grouped = 0;
        for (auto& [k, g] : groups) {
            // Rounding per group causes the correction line below. Two lines of 0.4 at 1.01 are
            // 0.40 each, together 0.80, but as a group 0.8 at 1.01 gives 0.81, so the correction
            // is -0.01.
            g.totaal = text::round(g.hoevlevel0 * g.bedrag, 2);
            if (full_) {
                page_check();
                s_.fontsize(o_.fontgrootte23);
                line(g.nummer, g.tekst, g.eenheid, g.hoeveelhd, g.bedrag, g.totaal, 0);
                down();
            }
            grouped += g.totaal;
        }
        grouped = text::round(grouped, 2);
        tariff_total_ = text::round(tariff_total_, 2);
        if (!full_) return;
        down();
        s_.fontbold(true);
        line("", "Totaal", "", 0, 0, grouped, 0);
        s_.fontbold(false);
        // Differences under half a cent are left over from floating-point arithmetic and get no
        // correction line.
        if (std::abs(grouped - tariff_total_) >= 0.005) {
            down();
            line("", "Correctie vanwege afrondingen", "", 0, 0, tariff_total_ - grouped, 0);
            down(1.5);
            s_.fontbold(true);
            line("", "Totaal", "", 0, 0, tariff_total_, 0);
            s_.fontbold(false);
        }
        if (levels_) {
            down(2);
            algemeneregel(job_,
                          "(*) In de totaal-kolom zijn alleen de bedragen van de tarieven op het "
                          "hoogste niveau opgenomen.",
                          1);
        }
    }

    void totals_page()
    {
        // In the totals-only mode nothing has been printed yet, so the totals go on the current
        // page instead of a new one.
        if (full_) s_.newpage();
        s_.currenty(0);
        r_.kopregels("");
        down(2);
        line("Totalen", "", "", 0, 0, 0, 3);
        down(2);
        const std::pair<const char*, double> rows[] = {
            {"Totaal van de posten die niet zijn onderbouwd", before_tail_},
            {"Totaal van de staartposten die niet zijn onderbouwd", tail_},
            {"Totaal van de verschillen tussen kostprijzen en inschrijfprijzen", differences_},
            {"Totaal van de tarieven", tariff_total_}};
        double sum = 0;
        // Each amount is rounded before it is added, so that the sum matches the printed lines. A
        // built-up item of 1000 with a cost price of 850 gives 150 under differences and 850 under
        // tariffs; with an item of 200 that is not built up the sum is 1200.
        for (const auto& [label, amount] : rows) {
            line("", label, "", 0, 0, text::round(amount, 2), 4);
            down();
            sum += text::round(amount, 2);
        }
        down(0.5);
        line("", "Aannemingssom", "", 0, 0, text::round(sum, 2), 5);
        down();
    }

    // Shows a message only when the locals ask for this check and at least one difference was
    // above the limit.
    void warning()
    {
        if (!warn_ || large_ == 0) return;
        if (large_ == 1)
            xakkoord("Er is een groot verschil tussen de kostprijs en inschrijfprijs\nvan "
                     "bestekspost " +
                         large_item_ + ".",
                     "", 64);
        else
            xakkoord("Er zijn " + std::to_string(large_) +
                         " posten met een groot verschil tussen de\nkostprijs en "
                         "inschrijfprijs, waaronder bestekspost " +
                         large_item_ + ".",
                     "", 64);
    }

    print_job& job_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    print_document_values v_;
    bool full_, levels_ = false, automatic_ = false, warn_ = false;
    document_copy doc_;
    std::vector<check_line> lines_;
    // Runs parallel to `lines_` by index and can be true only at a main item; adding or sorting
    // lines after `select` would break the link.
    std::vector<bool> built_;
    bool listed_ = false;
    double before_tail_ = 0, tail_ = 0, differences_ = 0, tariff_total_ = 0;
    // The tender price and the cost price so far of the item `differences` is working on;
    // `close_item` reads them.
    double tender_ = 0, cost_ = 0;
    int large_ = 0;
    std::string current_item_, large_item_;
};

} // namespace

void calc_controle(print_job& job)
{
    check_report(job).run();
}

} // namespace tarnok
