/*
 * Turns the rows of the open document into rows of the KPD tables, in three walks over the same
 * table. The first only sums the build-up lines, because the item cost prices of the second need
 * those sums. The second makes headings, items and tail costs; the third makes work packages and
 * tariffs, numbering packages after the item and borrowing its quantity where they have none. New
 * units and tail costs go to the database at once, while posts, links and tariffs are collected in
 * memory and inserted at the end of `run`.
 */
#include "exchange/gcb_writer.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "document/calc_interface.h"
#include "document/document_host.h"
#include "document/document_table.h"
#include "document/locals.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <map>

namespace tarnok::kpd {

namespace {

const char* const title = "Exporteren KPD-bestand";
const char* const progress_title = "Exporteren KPD-GwwCalc-begroting";

using document::field_text;
using values = std::vector<odbc::value>;
// Stands for a column a row has no value for. The rows are positional, so such a column has to be
// filled in and cannot be left out.
const odbc::value null{};

// True for the units in which a quantity is itself an amount of money. Blanks and case do not
// count, so " eur" matches.
bool amount_unit(const std::string& unit)
{
    const std::string u = text::upper(text::alltrim(unit));
    return u == "EUR" || u == "GLD";
}

std::string five(long n)
{
    return text::padl(std::to_string(n), 5, U'0');
}

// The order of these names is the order of the values in each row pushed to `posts_`. A column
// added or moved here must be added or moved in all four rows built below.
const std::vector<std::string> post_columns = {"nivo",
                                               "code",
                                               "altvolgnr",
                                               "volgnr",
                                               "hoofdcode",
                                               "omschr",
                                               "eenheid",
                                               "aantal",
                                               "verrekenbaar",
                                               "inschrijfprijspeob",
                                               "inschrijfprijspenp",
                                               "kostprijspeob",
                                               "kostprijspenp",
                                               "btwsoort",
                                               "onderbouwd",
                                               "status"};
// The first four columns name the upper post and the next four the lower one, each by level, code
// and two sequence numbers; `deelvolgnr` holds the number of the last work package.
const std::vector<std::string> link_columns = {
    "nivo",           "code",        "altvolgnr",  "volgnr",          "lagernivo", "lagercode",
    "lageraltvolgnr", "lagervolgnr", "deelvolgnr", "produktieaantal", "aantal",    "type"};

class gcb_writer
{
public:
    gcb_writer(const kpd_context& c, document_host& w, const tarnok::locals& l,
               calc_interface& calc, kpd_tables& t)
        : c_(c), w_(w), l_(l), calc_(calc), t_(t)
    {
    }

    void run()
    {
        zetmessage("Bezig met het exporteren naar een KPD-GwwCalc-bestek");
        post_ = t_.required("Bestekpost");
        unit_ = t_.required("Eenheid");
        tail_ = t_.required("Staartkosten");
        link_ = t_.required("Koppeling");
        tariff_ = t_.required("Tarief");
        t_.empty_table(post_);
        read_units();
        // The tariff table is not emptied, so new tariffs must be numbered above the ones it
        // already holds: with 00002 stored for a code, the next use of that code gets 00003.
        for (const auto& row : t_.rows(tariff_, {"code", "volgnr"}))
            taken(tariff_numbers_, row[0], static_cast<long>(text::val(row[1])));
        read_tail();
        xbase::position_guard keep(c_.session);
        xbase::table& d = c_.session.select(w_.name());
        // A filter left on would keep the rows it hides out of the sums and out of the export.
        d.clear_filter();
        if (d.has_tag("zp1")) d.set_order("zp1");
        cost_sums(d);
        first_pass(d);
        second_pass(d);
        // The posts go in before the links that refer to them.
        t_.insert(post_, post_columns, posts_);
        t_.insert(link_, link_columns, links_);
        t_.insert(tariff_, {"nivo", "code", "altvolgnr", "volgnr", "prijspereenheid", "wf"},
                  tariffs_);
    }

private:
    // The total is held at 1 or more, so an estimate without rows to count gives no total of zero.
    void count() { progress(++done_, std::max(total_, 1.0), progress_title); }

    void read_units()
    {
        for (const auto& row : t_.rows(unit_, {"eenheid", "code"})) {
            const long n = static_cast<long>(text::val(row[0]));
            units_.emplace_back(n, text::rtrim(row[1]));
            highest_unit_ = std::max(highest_unit_, n);
        }
    }

    // `GetEenheid`.
    long unit_number(const std::string& unit)
    {
        std::string u = text::alltrim(unit);
        // EUR and GLD both end up as the document's own currency, whichever of the two the row
        // names; other units are compared as written, case included.
        if (amount_unit(u))
            u = text::upper(text::alltrim(l_.valuta_short)) == "GLD" ? "gld" : "EUR";
        // Number 0 stands for no unit, as in the heading rows.
        if (u.empty()) return 0;
        // Starts at -1 because 0 could be a stored number. When a code occurs twice in the table,
        // the last one read wins.
        long found = -1;
        for (const auto& [n, code] : units_)
            if (code == u) found = n;
        if (found >= 0) return found;
        // A new unit gets the number above the highest and is remembered, so a second row with the
        // same unit finds it and adds nothing.
        const long n = ++highest_unit_;
        units_.emplace_back(n, u);
        t_.insert(unit_, {"eenheid", "code"}, std::vector<values>{{std::int64_t(n), u}});
        return n;
    }

    void read_tail()
    {
        for (const std::string& n : t_.column_values(tail_, "nummer"))
            tail_numbers_.push_back(n);
    }

    // `setstaart`: the rows whose number is the item number or a leading part of it. A row
    // with an empty number matches none: taking it would put every tail cost in that one
    // row, which the reader then passes over for want of a number.
    void setstaart(const std::string& number, const std::string& tekst, bool percentage,
                   double value)
    {
        bool found = false;
        // Each matching row is updated, not just the first: item 939990 fills a row numbered "93"
        // as well as one numbered "939990". The update looks a row up by the stored text, so that
        // is passed with its trailing blanks.
        for (const std::string& stored : tail_numbers_) {
            const std::string n = text::rtrim(stored);
            if (n.empty() || !begins(number, n)) continue;
            found = true;
            t_.update(tail_, {"parameter", "invoertype", "waarde", "percentage_min"},
                      {text::rtrim(tekst), std::int64_t(percentage ? 1 : 0), value, value},
                      "nummer", stored);
        }
        if (found) return;
        t_.insert(tail_, {"nummer", "parameter", "invoertype", "waarde", "percentage_min"},
                  std::vector<values>{{number, text::rtrim(tekst),
                                       std::int64_t(percentage ? 1 : 0), value, value}});
        // Remembered so that a later row with this number updates the new row and does not add
        // another.
        tail_numbers_.push_back(number);
    }

    // Per item number the sum of price times quantity of its build-up lines.
    void cost_sums(xbase::table& d)
    {
        // `total_` is counted with the same tests that let a row reach `count` in the other two
        // walks. When one of those tests changes, this one must follow, or the progress no longer
        // ends at the total.
        for (d.go_top(); !d.eof(); d.skip()) {
            if (field_text(d, "bestekdeel") != "23") continue;
            const std::string key = field_text(d, "indicatief");
            if (text::right(key, 2) == "CC") {
                build_up_[text::rtrim(text::left(key, 6))] +=
                    field_number(d, "prijs") * field_number(d, "hoeveelhd");
                if (field_number(d, "regelnr") == 1) total_ += 1;
            } else if (text::right(key, 2) == "00" && field_number(d, "regelnr") == 0) {
                total_ += 1;
            }
        }
    }

    double lines_of(const std::string& n) const
    {
        const auto f = build_up_.find(n);
        return f == build_up_.end() ? 0 : f->second;
    }
    // The numbers that share their first five characters lie side by side in the map.
    double lines_sharing(const std::string& n) const
    {
        const std::string head = text::left(n, 5);
        double sum = 0;
        // `lower_bound` lands on the first number not below the five characters, and the loop
        // stops at the first with another head. With 40 under 100010 and 60 under 100015, both
        // numbers give 100.
        for (auto at = build_up_.lower_bound(head);
             at != build_up_.end() && text::left(at->first, 5) == head; ++at)
            sum += at->second;
        return sum;
    }

    void first_pass(xbase::table& d)
    {
        for (d.go_top(); !d.eof(); d.skip()) {
            const std::string key = field_text(d, "indicatief");
            if (field_text(d, "bestekdeel") != "23" || text::right(key, 2) != "00" ||
                field_number(d, "regelnr") != 0)
                continue;
            // Counted before the rows that are passed over further down, since `cost_sums` counted
            // those too.
            count();
            const std::string n = text::rtrim(text::left(key, 6));
            // KPD keeps the head text only; the blanks a read-in head is padded with go.
            const std::string tekst = text::rtrim(plain_text(d));
            // Fewer than six characters make a heading, with neither quantity nor price; the upper
            // levels, up to three characters, are written in capitals.
            if (text::len(n) < 6) {
                posts_.push_back({"01", n, "000", "00000", null,
                                  text::len(n) < 4 ? text::upper(tekst) : tekst, std::int64_t(0),
                                  null, null, null, null, null, null, null, null,
                                  std::int64_t(1)});
                continue;
            }
            // Keeps the document's quantity, before an amount may take its place below, for work
            // packages that have none of their own.
            item_quantity_[n] = field_number(d, "hoeveelhd");
            double quantity = field_number(d, "hoeveelhd");
            const double amount =
                begins(n, "95") ? quantity : text::round(field_number(d, "calcbedrag"), 2);
            double price;
            // An amount is written as that many units at price 1: 1250.50 in EUR becomes quantity
            // 1250.50, price 1. Otherwise the price follows from the amount: 100.00 for 4 pieces
            // gives 25.
            if (begins(n, "9") || amount_unit(field_text(d, "eenheid"))) {
                quantity = amount;
                price = 1;
            } else {
                price = quantity == 0 ? 0 : amount / quantity;
            }
            // A sixth character "0" marks the main item of the numbers that share its first five.
            // Only a main item gets `inschrijfprijspenp`, and its `kostprijspeob` covers the lines
            // of the whole group, while `kostprijspenp` covers just its own.
            const bool main = text::substr(n, 6, 1) == "0";
            // Copies `quantity` as it is here, so it has to stay below the branch that may replace
            // the quantity by an amount.
            auto per = [quantity](double sum) { return quantity == 0 ? 0 : sum / quantity; };
            const odbc::value penp = main ? odbc::value(price) : null;
            const double kost_eob = main ? per(lines_sharing(n)) : per(lines_of(n));
            const double kost_enp = main ? per(lines_of(n)) : 0;
            if (n == "919990") continue;
            // These numbers go to the tail costs and make no post. A percentage other than 0 takes
            // precedence over the amount.
            if (n == "929990" || begins(n, "93") || begins(n, "94") || begins(n, "96")) {
                const double perc = field_number(d, "calcperc");
                setstaart(n, tekst, perc != 0, perc != 0 ? perc : amount);
                continue;
            }
            // Looked up only after the tail items have left the loop, so their units are not added
            // to the unit table.
            const long unit = unit_number(field_text(d, "eenheid"));
            // The codes run the other way round in the database: 3 becomes 0, 2 becomes 1, and
            // anything else, 0 included, becomes 2.
            const int btw = static_cast<int>(field_number(d, "btw"));
            posts_.push_back({"01", n, "000", "00000", std::string(), tekst, std::int64_t(unit),
                              quantity, field_text(d, "code_hvh"), price, penp, kost_eob, kost_enp,
                              std::int64_t(btw == 3   ? 0
                                           : btw == 2 ? 1
                                                      : 2),
                              std::int64_t(1), std::int64_t(1)});
            // The item itself takes "00000", so its first work package gets "00001".
            taken(post_numbers_, n, 0);
        }
    }

    // A sequence number of `code` in use.
    static void taken(std::map<std::string, long>& highest, const std::string& code, long n)
    {
        // `emplace` leaves a known code as it is; the maximum then makes the result independent of
        // the order in which the numbers come in.
        const auto [at, added] = highest.emplace(text::rtrim(code), n);
        if (!added) at->second = std::max(at->second, n);
    }

    // `getvolgnr`: the highest sequence number of `code` in use plus one, "00000" for none.
    static std::string next(std::map<std::string, long>& highest, const std::string& code)
    {
        const auto at = highest.find(code);
        const long n = at == highest.end() ? 0 : at->second + 1;
        highest[code] = n;
        return five(n);
    }

    // Depends on the row order: the build-up lines of an item must lie together, each work package
    // before the lines that belong to it.
    void second_pass(xbase::table& d)
    {
        std::string item, package = "00000", part = "00000";
        for (d.go_top(); !d.eof(); d.skip()) {
            const std::string key = field_text(d, "indicatief");
            if (field_text(d, "bestekdeel") != "23" || text::right(key, 2) != "CC" ||
                field_number(d, "regelnr") != 1)
                continue;
            count();
            const std::string n = text::rtrim(text::left(key, 6));
            // A new item closes the package of the previous one. Lines that come before the first
            // package hang directly under the item, whose number is "00000".
            if (n != item) {
                item = n;
                package = part = "00000";
            }
            const long unit = unit_number(field_text(d, "eenheid"));
            double quantity = field_number(d, "hoeveelhd");
            if (field_text(d, "aard_regel") == "W") {
                // A package becomes a post under the item's own code with the next number, plus a
                // link from the item to it. The following lines then link to that number until
                // another package or item comes.
                const std::string v = next(post_numbers_, n);
                part = v;
                // The item's quantity stands in for a missing one, so the package amount can still
                // be divided into a price; when both are 0 the price is 0.
                if (quantity == 0) quantity = item_quantity_[n];
                const double price = quantity == 0 ? 0 : field_number(d, "calcbedrag") / quantity;
                posts_.push_back({"01", n, "000", v, std::string(),
                                  text::rtrim(without_breaks(plain_text(d))), std::int64_t(unit),
                                  quantity, null, price, null, price, null, null, std::int64_t(1),
                                  null});
                links_.push_back(
                    {"01", n, "000", "00000", "01", n, "000", v, v, null, null, std::string()});
                package = v;
            } else {
                const std::string code = text::alltrim(field_text(d, "hoofdcode"));
                // Each use gets a tariff row, a post and a number of its own: a code new to the
                // table, used twice, gives 00000 and 00001.
                const std::string t = next(tariff_numbers_, code);
                // Neither call is given the row or its code, so both must be made while the table
                // stands on this line.
                const double price = calc_.gettariefbedrag(nullptr, nullptr);
                const double production = calc_.getproductie();
                // Makes the document table the selected one again, whichever the engine calls left
                // selected.
                c_.session.select(w_.name());
                tariffs_.push_back({"00", code, "000", t, price, std::int64_t(1)});
                posts_.push_back({"00", code, "000", t, std::string(), text::rtrim(plain_text(d)),
                                  std::int64_t(unit), quantity, null, null, null, null, null, null,
                                  std::int64_t(0), std::int64_t(0)});
                // The other package's layout knows no fixed quantity nor a number per unit:
                // every use is a rate on its production.
                links_.push_back({"01", n, "000", package, "00", code, "000", t, part, production,
                                  1.0, std::string("R")});
            }
        }
    }

    const kpd_context& c_;
    document_host& w_;
    const tarnok::locals& l_;
    calc_interface& calc_;
    kpd_tables& t_;
    std::string post_, unit_, tail_, link_, tariff_;
    std::vector<std::pair<long, std::string>> units_;
    long highest_unit_ = 0;
    std::vector<std::string> tail_numbers_;
    // Both are keyed by the item number without trailing blanks, as `text::rtrim(text::left(key,
    // 6))` gives it.
    std::map<std::string, double> build_up_, item_quantity_;
    // Per code the highest sequence number in use in `Bestekpost` and in `Tarief`.
    std::map<std::string, long> post_numbers_, tariff_numbers_;
    std::vector<values> posts_, links_, tariffs_;
    double total_ = 0, done_ = 0;
};

} // namespace

bool exp_gwwcalc(const kpd_context& c, document_host& window, const tarnok::locals& l,
                 calc_interface& calc, const std::string& target)
{
    return write_from_template(c, "export.gcb", target, title, [&](kpd_tables& tables) {
        // Made anew for each export, so numbers, sums and collected rows start empty.
        gcb_writer w(c, window, l, calc, tables);
        w.run();
        return std::string();
    });
}

} // namespace tarnok::kpd
