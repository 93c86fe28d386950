// `calc_vorda`: the estimate's posts with target quantity, price and cost price per unit
// for the customer's ERP system, then one line per post, tariff kind and tariff.

#include "document/calc_interface.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "print/engine/print_job.h"
#include "print/layouts/line_helpers.h"
#include "reports/bestek/bestek_builder_p.h"
#include "reports/bestek/calc_report.h"

#include <cstdio>
#include <map>
#include <tuple>

namespace tarnok {

namespace {

// A number right-aligned in `width` characters with a decimal comma; one that does not
// fit is printed whole, never cut.
std::string field(double n, int decimals, int width = 10)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, n);
    std::string out = buffer;
    // 1234.5 with two decimals and width 10 becomes "1234,50" behind three blanks.
    for (char& c : out)
        if (c == '.') c = ',';
    return out;
}

bool changed_version(const print_row& p)
{
    return p.versie_rb.find('*') != std::string::npos;
}

// Draws two tables from one reading of the document: posts() lists the items with their prices,
// tariffs() groups the calculation lines below them. What comes from the host stays null without
// one, so the methods test those pointers before use.
class budget_list
{
public:
    explicit budget_list(print_job& job)
        : job_(job), o_(job.options), r_(job.raw), s_(job.printcontrol), engine_(engine_of(job))
    {
        l_ = job.host ? job.host->print_locals() : nullptr;
        levels_ = l_ ? l_->level : job.document_values().level;
        data_ = job.host ? job.host->print_master_data() : nullptr;
        session_ = job.host ? job.host->document_session() : nullptr;
        alias_ = job.host ? job.host->document_alias() : std::string();
    }

    void run()
    {
        r_.fold_mode = "CALC";
        r_.fold_all = 3;
        doc_ = read_document(job_);
        posts();
        tariffs();
        job_.rawtemp.rows.clear();
    }

private:
    void down(double lines) { s_.currenty(s_.currenty() + lines * s_.textheight()); }
    // Breaks while five lines are still free. top_ tells posts() that nothing stands below the
    // page header yet, so a heading there gets no blank line above it.
    void page_check()
    {
        if (s_.currenty() >= r_.paginalengte - 5 * s_.textheight()) {
            r_.newpage("");
            top_ = true;
        }
    }
    void number_at(int column, const std::string& t) { algemeneregel(job_, t, column + 1, 3); }

    // The base price of the document line at `recno`, without surcharges.
    double base_price(long recno)
    {
        // Without a session or an open document table the price is 0, and the line then adds
        // nothing to the cost price.
        if (!session_ || alias_.empty() || !session_->used(alias_)) return 0;
        const xbase::position_guard keep(*session_, {alias_});
        xbase::table& t = session_->select(alias_);
        t.clear_filter();
        t.go(recno);
        engine_.geentoeslagen = true;
        const double p = engine_.gettariefbedrag2();
        engine_.geentoeslagen = false;
        return p;
    }

    void posts()
    {
        r_.settabs();
        r_.kopregels("");
        r_.lijnen("");
        top_ = true;
        const std::vector<bestek_copy_row>& rows = doc_.rows;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const print_row& p = rows[i].p;
            // One row per item or heading: its first text line at position "00". Rows marked as
            // changed and rows of kind "W" are passed over.
            if (p.bestekdeel != "23" || p.regelnr != 1 || position(p) != "00" ||
                changed_version(p) || p.aard_regel == "W")
                continue;
            page_check();
            s_.fontsize(o_.fontgrootte);
            const std::string number = text::rtrim(text::left(p.indicatief, 6));
            // The row directly before, when its regelnr is 0, supplies the quantity, the amount,
            // the unit test and the text; otherwise the line does so itself. This relies on
            // doc_.rows being in the document's main order.
            const print_row* head = i > 0 && rows[i - 1].p.regelnr == 0 ? &rows[i - 1].p : &p;
            const bool money =
                text::left(number, 1) == "9" || text::alltrim(head->eenheid) == "EUR";
            // Items starting with 9 and items in EUR are listed as an amount at price 1: 1250
            // gives quantity 1250,00 and price 1,00. For others the price is amount over quantity,
            // 500 over 40 giving 12,50, and a zero quantity gives 0 instead of a division.
            const double Q = money ? head->calcbedrag : head->hoeveelhd;
            const double P = money ? 1
                             : head->hoeveelhd == 0
                                 ? 0
                                 : text::round(head->calcbedrag / head->hoeveelhd, 2);
            // Only a number that fills all six characters is a post with figures. Shorter ones are
            // headings: bold below four characters, underlined at four, plain at five.
            const bool post = number.size() == 6;
            if (!post && !top_) down(1);
            algemeneregel(job_, number, 1);
            s_.fontbold(number.size() < 4);
            s_.fontunderline(number.size() == 4);
            algemeneregel(job_, text::rtrim(rtf::rtf2tekst(head->tekstrtf)), 2);
            s_.fontbold(false);
            s_.fontunderline(false);
            if (post) {
                algemeneregel(job_, p.eenheid, 3);
                number_at(4, field(Q, 2));
                number_at(5, field(P, 2));
                number_at(6, field(cost_price(number, Q), 2));
                algemeneregel(job_, p.code_hvh, 7);
            }
            down(1);
            top_ = false;
        }
        down(1);
        algemeneregel(job_, "Aannemingssom:", 1);
        // The sum is not added up from the rows above but taken from the window's locals; without
        // them it prints as 0.
        const double sum = l_ ? l_->s_subtot + l_->s_totaal : 0;
        algemeneregel(job_, text::alltrim(field(sum, 2, 15)), 2);
    }

    // The cost price per unit: the base price times the quantity of every "CC" line of the item,
    // summed and divided by Q. Lines of 3 at 10 and 2 at 5 make 40, which over a Q of 20 is 2. For
    // an item listed as an amount, Q is that amount, so the result is the cost per euro.
    double cost_price(const std::string& number, double Q)
    {
        if (Q == 0) return 0;
        // A sixth character "0" stands for the whole group: "211010" is cut to "21101" and also
        // takes in the lines of "211012", while "211012" matches only its own.
        const std::string range =
            text::substr(number, 6, 1) == "0" ? text::left(number, 5) : number;
        double sum = 0;
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (p.bestekdeel != "23" || position(p) != "CC" || p.aard_regel == "W" ||
                p.regelnr != 1 || text::left(p.indicatief, long(range.size())) != range)
                continue;
            // In a layered calculation only the lines at level 0 count towards the sum.
            if (levels_ && p.level != 0) continue;
            sum += base_price(long(p.recno)) * p.hoeveelhd;
        }
        return sum / Q;
    }

    std::string supplier_name(const std::string& number) const
    {
        // No table, an empty number or no match gives an empty name; the first match wins. The
        // guard puts the table's position back after the walk.
        xbase::table* t = data_ ? data_->master_table("reken") : nullptr;
        if (!t || number.empty()) return {};
        const xbase::position_guard keep(*t);
        for (t->go_top(); !t->eof(); t->skip())
            if (text::alltrim(t->get("nummer").as_string()) == number)
                return text::rtrim(t->get("omschrijf").as_string());
        return {};
    }

    void tariffs()
    {
        s_.newpage();
        s_.currenty(0);
        s_.tabname = "tarieven";
        s_.settabname();
        r_.reportdeel = "tarieven";
        // The report code changes before the tabs, header and rules are set, so that they are made
        // for the second table. It is not put back here, which is why posts() has to run first.
        o_.afdruk = "vorda2";
        r_.settabs();
        r_.kopregels("");
        r_.lijnen("");
        struct group
        {
            // Points into doc_.rows, which must not change while the groups are in use. The last
            // line of a group supplies the unit, price, supplier and other single values; only the
            // two quantities are summed.
            const bestek_copy_row* last = nullptr;
            double hoev = 0, hoevtar = 0;
        };
        // The map's key order is also the print order: item, then tariff kind, then tariff code.
        std::map<std::tuple<std::string, std::string, double, std::string>, group> groups;
        for (const bestek_copy_row& c : doc_.rows) {
            const print_row& p = c.p;
            if (p.bestekdeel != "23" || p.regelnr != 1 || position(p) != "CC" ||
                changed_version(p) || p.aard_regel == "W")
                continue;
            group& g = groups[{p.bestekdeel, p.indicatief, c.tsoort, p.hoofdcode}];
            g.last = &c;
            g.hoev += p.hoeveelhd;
            g.hoevtar += p.hvrtarief;
        }
        const int width = doc_.indicatief_width;
        for (const auto& [key, g] : groups) {
            page_check();
            s_.fontsize(o_.fontgrootte);
            const bestek_copy_row& c = *g.last;
            const print_row& p = c.p;
            const std::string post = text::left(p.indicatief, 6);
            algemeneregel(job_, post, 1);
            algemeneregel(job_, text::alltrim(text::str(c.tsoort, 20, 0)), 2);
            algemeneregel(job_, p.hoofdcode, 3);
            algemeneregel(job_, c.sapartikel, 4);
            algemeneregel(job_, text::rtrim(text::chrtran(rtf::rtf2tekst(p.tekstrtf), "\r\n", "")),
                          5);
            algemeneregel(job_, p.eenheid, 6);
            number_at(8, field(g.hoev, 2));
            number_at(9, field(p.prijs, 2));
            tariff_query q;
            q.calcset = p.calcset;
            q.number = text::rtrim(p.hoofdcode);
            q.level = c.nivo;
            q.supplier = c.levnr;
            // Asked at the line itself: a tariff found nowhere keeps the line's own price.
            const double cost = ask_engine(job_, p.recno, [&q](calc_interface& e) {
                const without_surcharges off(e);
                return e.gettariefbedrag2(&q, nullptr);
            });
            number_at(10, field(cost, 2));
            algemeneregel(job_, c.levnr, 11);
            algemeneregel(job_, supplier_name(c.levnr), 12);
            algemeneregel(job_, text::alltrim(text::str(p.werksoort, 20, 0)), 13);
            algemeneregel(job_, c.contractnr, 14);
            const std::string tariff = text::rtrim(p.hoofdcode);
            const bool longer = long(tariff.size()) > width;
            // A tariff code longer than the indicatief field is split over two fields. With width
            // 8, "ABCDEFGHIJ" is looked up as "ABCDEFGH" in indicatief and "IJ" in wpakket; a
            // shorter code is padded to the width.
            const std::string base =
                longer ? text::left(tariff, width) : text::padr(tariff, width);
            const std::string rest = longer ? text::substr(tariff, width + 1) : std::string();
            // The first part "80" row with the same code and calcset supplies the validity dates;
            // when none matches, both columns stay empty.
            for (const bestek_copy_row& t : doc_.rows)
                if (t.p.bestekdeel == "80" && text::padr(t.p.indicatief, width) == base &&
                    text::alltrim(t.p.wpakket) == text::alltrim(rest) &&
                    t.p.calcset == p.calcset) {
                    algemeneregel(job_, t.begindatum, 15);
                    algemeneregel(job_, t.einddatum, 16);
                    break;
                }
            double production = 0;
            if (g.hoev != 0) {
                const std::string two = text::left(post, 2);
                if (two >= "91" && two <= "95")
                    production = text::round(g.hoevtar / g.hoev, 3);
                else
                    for (const bestek_copy_row& h : doc_.rows)
                        if (h.p.bestekdeel == "23" && h.p.regelnr == 0 &&
                            text::rtrim(h.p.indicatief) == text::rtrim(post) + "00") {
                            production = text::round(h.p.hoeveelhd / g.hoev, 3);
                            break;
                        }
            }
            // Column 7 is filled last because its value is worked out last; the position has not
            // moved down yet, so it still lands on the same line.
            number_at(7, field(production, 3));
            down(1);
        }
    }

    print_job& job_;
    settings& o_;
    rawprint& r_;
    vsview& s_;
    calc_interface& engine_;
    locals* l_ = nullptr;
    bool levels_ = false, top_ = true;
    master_data* data_ = nullptr;
    xbase::session* session_ = nullptr;
    std::string alias_;
    document_copy doc_;
};

} // namespace

void calc_vorda(print_job& job)
{
    budget_list(job).run();
}

} // namespace tarnok
