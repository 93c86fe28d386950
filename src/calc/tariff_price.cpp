/*
 * Works out the unit price of a tariff and the cost price of items built from such prices. A price
 * starts from the project table or the master data, may be replaced by the document's own list
 * row, and then gets surcharges and rounding. The calculation reads the selected table's current
 * row, so callers must have the right table and row in place. The flags `geentoeslagen` and
 * `nieuwtarief` change the outcome for calls made while they are set, and master prices are
 * remembered until one of their tables is written.
 */
#include "calc/calc.h"

#include "calc/rows_p.h"
#include "document/locals.h"
#include "document/master_data.h"
#include "masterdata/element_key.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>

namespace tarnok {

using namespace calc_rows;
using xbase::table;
using xbase::value;

namespace {

// The current line has lines of a deeper layer below it (its continuation rows passed).
bool has_lines_below(table& t)
{
    if (!t.has_field("level") || t.eof()) return false;
    xbase::position_guard keep(t);
    const double level = numeric(t, "level");
    // Rows numbered above 1 continue the current line and are passed over; the first other row
    // decides, and the end of the table means nothing lies below.
    for (t.skip(1); !t.eof(); t.skip(1))
        if (regelnr(t) <= 1) return numeric(t, "level") > level;
    return false;
}

// Gives 50 characters in each case, padded with spaces, even when neither field exists.
std::string element_text(const table& tari)
{
    const std::string field = tari.has_field("opmerking") ? "opmerking" : "omschrijf";
    if (!tari.has_field(field)) return text::padr("", 50);
    return text::padr(text::left(tari.get(field).as_string(), 50), 50);
}

// The percentages build on each other and are not added up: 100 with 10 and 5 gives 115.5, not
// 115.
double compound(double price, double p1, double p2, double p3)
{
    return price * (1 + p1 / 100) * (1 + p2 / 100) * (1 + p3 / 100);
}

} // namespace

int calc::price_decimals() const
{
    return calc_rows::price_decimals(l_.prijs_decimals);
}

// Puts a memo in front of `master_price`. It answers false without a lookup when automatic tariffs
// are off or in administration mode, and `price` is then left as the caller set it.
bool calc::element_price(double set, const std::string& number, const std::string& level,
                         const std::string& supplier, double& price, tariff_results& r, bool texts)
{
    if (!l_.s_tari_aut || l_.s_admin) return false;
    // The memo holds no texts, so a caller that wants them goes to the tables.
    element_memo* memo = texts ? nullptr : element_memo_;
    if (!memo) return master_price(set, number, level, supplier, price, r, texts);
    // A newer write to a master table makes all remembered prices stale, so the whole memo is
    // emptied.
    if (const std::uint64_t stamp = master_stamp(); stamp != memo->stamp) {
        memo->entries.clear();
        memo->stamp = stamp;
    }
    // The zero bytes keep the parts apart; without them level "0" with number "12" and level "01"
    // with number "2" would share a key. The supplier joins only when it can affect the price.
    std::string key(reinterpret_cast<const char*>(&set), sizeof set);
    key.append(level).push_back('\0');
    key.append(number);
    if (settings_.levprijzen && !supplier.empty()) key.append(1, '\0').append(supplier);
    if (const auto it = memo->entries.find(key); it != memo->entries.end()) {
        // Failed lookups are remembered as well, which spares searching again for a number the
        // master does not have.
        if (!it->second.found) return false;
        price = it->second.price;
        r.bedragex = it->second.bedragex;
        r.opslag = it->second.opslag;
        return true;
    }
    const bool found = master_price(set, number, level, supplier, price, r, false);
    memo->entries.emplace(std::move(key), element_memo::entry{found, price, r.bedragex, r.opslag});
    return found;
}

bool calc::master_price(double set, const std::string& number, const std::string& level,
                        const std::string& supplier, double& price, tariff_results& r, bool texts)
{
    if (!data_.zoekelement(set, level, number, settings_.extelementnr)) return false;
    table* tari = data_.master_table("tari");
    // The number is compared again, so a row of another element is never used.
    if (!tari || trimmed_text(*tari, "nummer") != text::rtrim(number)) return false;
    price = numeric(*tari, "bedrag");
    r.bedragex = numeric(*tari, "bedragex");
    r.opslag = numeric(*tari, "opslag");
    if (texts) {
        r.tekst = element_text(*tari);
        r.eenheid = trimmed_text(*tari, "eenheid_c");
    }
    if (settings_.levprijzen && !supplier.empty()) {
        if (table* lev = s_.find("levprijs"); lev && lev->has_tag("nummer")) {
            xbase::position_guard keep(*lev);
            order_scope order(*lev, "nummer");
            const std::string key =
                set_key(set) + level_key(level) + text::padr(text::rtrim(number), 22) + supplier;
            // The supplier's row replaces only `price`; `bedragex` and `opslag` keep the general
            // tariff's values.
            if (lev->seek(value(key)) && trimmed_text(*lev, "lev") == text::rtrim(supplier))
                price = numeric(*lev, "bedrag");
        }
    }
    return true;
}

// The highest write stamp of the open tables stands for all three, and a table that is not open is
// skipped.
std::uint64_t calc::master_stamp()
{
    std::uint64_t stamp = 0;
    for (const char* alias : {"tari", "calcsets", "levprijs"})
        if (const table* t = s_.find(alias)) stamp = std::max(stamp, t->own_write_stamp());
    return stamp;
}

bool calc::project_price(double set, const std::string& number, double& price)
{
    if (text::alltrim(l_.s_projekt).empty()) return false;
    table* ptari = s_.find("ptari");
    if (!ptari || !ptari->has_tag("ptari")) return false;
    xbase::position_guard keep(*ptari);
    order_scope order(*ptari, "ptari");
    const std::string key = text::padr(l_.s_projekt, 10) + set_key(set) + text::rtrim(number);
    // On each failing path `price` is left untouched, so callers can keep a value they set
    // beforehand.
    if (!ptari->seek(value(key)) || trimmed_text(*ptari, "tarief") != text::rtrim(number))
        return false;
    price = numeric(*ptari, "bedrag");
    return true;
}

// The part-"80" row of the tariff, preferring the copy of the same set (and supplier);
// positioned there when found.
bool calc::find_list_row(table& list, double set, const std::string& number,
                         const std::string& supplier, bool supplier_counts)
{
    const int width =
        list.has_field("indicatief") ? list.field(list.field_index("indicatief")).width : 8;
    const std::string code = text::rtrim(text::left(number, width));
    const std::string rest = text::rtrim(text::substr(number, width + 1));
    const auto same_tariff = [&] {
        return part(list) == "80" && regelnr(list) == 1 && indicatief(list) == code &&
               trimmed_text(list, "wpakket") == rest;
    };
    const auto same_copy = [&] {
        return numeric(list, "calcset") == set &&
               (!supplier_counts || trimmed_text(list, "levnr") == text::rtrim(supplier));
    };
    const std::string tag = l_.level && list.has_tag("zp5") ? "zp5" : "zp1";
    if (!list.has_tag(tag)) {
        for (list.go_top(); !list.eof(); list.skip(1))
            if (same_tariff() && same_copy()) return true;
        return false;
    }
    order_scope order(list, tag);
    if (!list.seek(value("80" + text::padr(code, width)))) return false;
    long first = 0;
    for (; !list.eof() && part(list) == "80" && indicatief(list) == code; list.skip(1)) {
        if (!same_tariff()) continue;
        if (same_copy()) return true;
        // The first row of the tariff is remembered in case no copy has the wanted set and
        // supplier.
        if (first == 0) first = list.recno();
    }
    if (first == 0) return false;
    list.go(first);
    return true;
}

double calc::gettariefbedrag2(const tariff_query* query, tariff_results* results)
{
    tariff_results own;
    tariff_results& r = results ? *results : own;
    // Only a caller that takes the results gets the texts, which cost a memo and rich-text read.
    const bool texts = results != nullptr;
    table& sel = s_.current();
    // Lines of kind "O" have a unit price of 1, so their amount equals their quantity.
    if (sel.has_field("aard_regel") && !sel.eof() && trimmed_text(sel, "aard_regel") == "O")
        return 1;
    const bool composite = &sel == s_.find(alias_) ? istariefonderbouwd() : has_lines_below(sel);
    // A line built up from deeper ones already has its price. It is returned unrounded, and
    // `results` is not filled.
    if (l_.level && !nieuwtarief && !sel.eof() && composite) return numeric(sel, "prijs");

    double set = 0;
    std::string number, level, supplier;
    // Without a query the current row supplies the key. At the end of the table the number stays
    // empty, and the list lookup below is skipped.
    if (query) {
        set = query->calcset;
        number = query->number;
        level = query->level.empty() ? "00" : query->level;
        supplier = query->supplier;
    } else if (!sel.eof()) {
        set = numeric(sel, "calcset");
        number = trimmed_text(sel, "hoofdcode");
        level = level_of(sel);
        supplier = trimmed_text(sel, "levnr");
    }
    const bool line_row = sel.has_field("indicatief") && !sel.eof() && is_build_up_line(sel);
    // The line's own price stands in for its own tariff only: a query for another tariff,
    // asked while the caret is on a line, must not take that line's price.
    const bool own_tariff = line_row && (!query || (numeric(sel, "calcset") == set &&
                                                    trimmed_text(sel, "hoofdcode") ==
                                                        text::rtrim(number) &&
                                                    level_of(sel) == level));
    // The fallback price counts only for a query that does not name a list of its own.
    const bool plain_fallback = query && query->fallback && query->alias.empty();

    double price = 0;
    bool found = false;
    if (l_.tarieveninbestek == 3) {
        found = project_price(set, number, price);
        if (!found) {
            if (line_row)
                price = numeric(sel, "prijs");
            else if (!sel.has_field("indicatief") && plain_fallback)
                price = *query->fallback;
        }
        r.bedragex = price;
        r.opslag = 0;
    } else {
        found = element_price(set, number, level, supplier, price, r, texts);
        if (!found) {
            if (own_tariff && !nieuwtarief)
                price = numeric(sel, "prijs");
            else if (plain_fallback)
                price = *query->fallback;
        }
    }
    if (!found) {
        r.bedragex = price;
        r.opslag = 0;
    }

    const std::string list_alias = query && !query->alias.empty() ? query->alias : alias_;
    if (table* list = s_.find(list_alias); list && !number.empty()) {
        xbase::position_guard keep(*list);
        const bool supplier_counts = settings_.levprijzen && !supplier.empty();
        if (find_list_row(*list, set, number, supplier, supplier_counts)) {
            // The list row's price wins when it is marked as the document's own, and also when no
            // other source knew the tariff.
            if (trimmed_text(*list, "code_aanw") == "1" || !found) {
                price = numeric(*list, "prijs");
                if (price == 0) price = numeric(*list, "hoeveelhd");
                r.bedragex = price;
                r.opslag = numeric(*list, "perc1");
                if (texts) {
                    r.tekst = list->has_field("tekstrtf")
                                  ? rtf::read(list->get("tekstrtf").as_string()).plain_text()
                                  : trimmed_text(*list, "tekst");
                    r.eenheid = trimmed_text(*list, "eenheid");
                }
            }
            // The list row's surcharges apply even when the price itself came from the master or
            // project: 100 with `perc1` 10 becomes 110.
            if (!geentoeslagen)
                price = compound(price, numeric(*list, "perc1"), numeric(*list, "perc2"),
                                 numeric(*list, "perc3"));
        }
    }
    // While a new tariff is being made the price keeps its full precision.
    if (!nieuwtarief) {
        price = text::round(price, price_decimals());
        r.bedragex = text::round(r.bedragex, price_decimals());
    }
    return price;
}

// Adds the current line's own two surcharges to the tariff price, then rounds once more.
double calc::gettariefbedrag(const tariff_query* query, tariff_results* results)
{
    double price = gettariefbedrag2(query, results);
    table& sel = s_.current();
    if (sel.has_field("perc1") && !geentoeslagen && !sel.eof())
        price = text::round(compound(price, numeric(sel, "perc1"), numeric(sel, "perc2"), 0),
                            price_decimals());
    return price;
}

double calc::gettariefbedrag(double calcset, std::string_view number, std::string_view level,
                             double price)
{
    tariff_query q;
    q.calcset = calcset;
    q.number = std::string(number);
    q.level = std::string(level);
    q.fallback = price;
    return gettariefbedrag(&q);
}

// A main item is cut to five characters, so that the items sharing that beginning are summed along
// with it.
double calc::getkostprijs(const std::string& item)
{
    return cost_of(is_main_item(item) ? text::left(item, 5) : text::left(item, 6), {});
}

double calc::kostprijs(const std::string& prefix)
{
    return cost_of(prefix, "919990");
}

// Quantity times the price without surcharges over the build-up lines of the items whose
// number begins with `prefix`, those of `except` left out; in layers, layer 0 only.
double calc::cost_of(const std::string& prefix, const std::string& except)
{
    xbase::position_guard keep(s_, {alias_});
    table& t = s_.select(alias_);
    const bool was = geentoeslagen;
    // The price calculation reads this member, so it has to be put back on each way out, including
    // an exception; otherwise later prices would lack their surcharges.
    geentoeslagen = true;
    t.clear_filter();
    double sum = 0;
    try {
        if (t.has_tag("zp1")) {
            order_scope order(t, "zp1");
            if (t.seek(value("23" + prefix)))
                for (; !t.eof() && part(t) == "23" &&
                       text::left(indicatief(t), text::len(prefix)) == prefix;
                     t.skip(1)) {
                    if (!is_build_up_line(t) || is_package_head(t)) continue;
                    if (!except.empty() && item_of(t) == except) continue;
                    // Adding a deeper line next to the line it builds up would count the same cost
                    // twice.
                    if (l_.level && numeric(t, "level") != 0) continue;
                    // Asks the price for the row the walk stands on. The call searches the same
                    // table for the list row, and the walk can go on because that search restores
                    // position and order.
                    sum += numeric(t, "hoeveelhd") * gettariefbedrag2();
                }
        }
    } catch (...) {
        geentoeslagen = was;
        throw;
    }
    geentoeslagen = was;
    return sum;
}

// Returns the kind itself when the table lists it and -1 when it does not, or when the table
// cannot be opened.
int calc::bepaaltariefsoort(int tariefsoort)
{
    xbase::position_guard keep(s_);
    table* kinds = s_.find("tsoort");
    if (!kinds) {
        const auto file = settings_.data_folder / "tsoort.dbf";
        try {
            kinds = &s_.open(file, "tsoort");
        } catch (const xbase::error&) {
            return -1;
        }
    }
    xbase::position_guard keep_kinds(*kinds);
    if (!kinds->has_tag("tsoort")) {
        for (kinds->go_top(); !kinds->eof(); kinds->skip(1))
            if (numeric(*kinds, "nummer") == tariefsoort) return tariefsoort;
        return -1;
    }
    order_scope order(*kinds, "tsoort");
    // The key is the number right-aligned in three places, so 7 is sought as two spaces and a 7.
    return kinds->seek(value(text::str(tariefsoort, 3))) ? tariefsoort : -1;
}

} // namespace tarnok
