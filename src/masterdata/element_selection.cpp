/*
 * Filters elements on the criteria of the selection page and reports build-up rows that repeat.
 * The filter holds a copy of the criteria and calls `meets` for the current row of `tari`; set and
 * level are tested first, then each filled criterion, and the first that fails rejects the row.
 * The report walks `pm` by itself and leaves that table where it stood.
 */
#include "masterdata/element_selection.h"

#include "masterdata/element_key.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <map>
#include <utility>

namespace tarnok {

namespace {

// A range counts only with both bounds filled; a single bound or one of blanks leaves the
// criterion out.
bool both(const std::string& a, const std::string& b)
{
    return !text::alltrim(a).empty() && !text::alltrim(b).empty();
}

// Bounds compare over as many leading characters as each has: 2 to 3 takes 2xx and 3xx.
bool number_in_range(const std::string& nummer, const std::string& from, const std::string& to)
{
    // The comparison is one of text, not of value: for 9 to 20 the number 10 is cut to "1", which
    // sorts before "9", so it falls outside.
    const std::string f = text::alltrim(from), t = text::alltrim(to);
    return text::left(nummer, static_cast<long>(text::len(f))) >= f &&
           text::left(nummer, static_cast<long>(text::len(t))) <= t;
}

} // namespace

bool element_criteria::any() const
{
    return both(van_nummer, tot_nummer) || both(van_datum, tot_datum) ||
           !text::alltrim(trefwoord).empty() || btw != 0 || prijsindex.has_value();
}

bool in_set_and_level(const xbase::table& tari, double calcset, const std::string& nivo)
{
    return number_of(tari, "calcset") == calcset &&
           level_key(trimmed(tari, "nivo")) == level_key(nivo);
}

bool meets(const xbase::table& tari, const element_criteria& c)
{
    if (!in_set_and_level(tari, c.calcset, c.nivo)) return false;
    if (both(c.van_nummer, c.tot_nummer) &&
        !number_in_range(trimmed(tari, "nummer"), c.van_nummer, c.tot_nummer))
        return false;
    if (both(c.van_datum, c.tot_datum)) {
        const xbase::value v = tari.get("datum");
        const text::date d = v.is_null() ? text::date() : v.as_date();
        const text::date from = text::date::from_dmy(text::alltrim(c.van_datum));
        const text::date to = text::date::from_dmy(text::alltrim(c.tot_datum));
        // An element without a date fails as soon as a date range is filled; both bounds
        // themselves are included.
        if (d.empty() || d < from || d > to) return false;
    }
    if (const std::string word = text::lower(text::alltrim(c.trefwoord)); !word.empty()) {
        if (text::lower(trimmed(tari, "opmerking")).find(word) == std::string::npos) return false;
    }
    if (c.btw != 0 && number_of(tari, "btw_code") != c.btw) return false;
    // Being optional, the index can be asked for as 0, whereas 0 for `btw` means no criterion.
    // Rows with a `kop` other than 0 never match an index.
    if (c.prijsindex &&
        (number_of(tari, "prijsindex") != *c.prijsindex || number_of(tari, "kop") != 0))
        return false;
    return true;
}

std::function<bool()> element_filter(const xbase::table& tari, element_criteria c)
{
    // The table is held by reference, so it must outlive the returned function.
    return [&tari, c = std::move(c)] { return meets(tari, c); };
}

std::string dubbele_onderbouwingen(xbase::table& pm, double calcset, const std::string& nivo)
{
    xbase::position_guard keep(pm);
    order_scope order(pm, "pmn");
    std::map<std::pair<std::string, std::string>, int> counts;
    std::vector<std::pair<std::string, std::string>> in_order;
    const std::string level = level_key(nivo);
    // Under order `pmn` the rows of one set and level lie together, so the walk starts at the
    // first and stops at the first row outside them.
    if (pm.seek(xbase::value(set_key(calcset) + level))) {
        for (; !pm.eof(); pm.skip(1)) {
            if (number_of(pm, "calcset") != calcset || level_key(trimmed(pm, "nivo")) != level)
                break;
            const auto pair = std::make_pair(trimmed(pm, "wpakket"), trimmed(pm, "tarief"));
            // Only the second occurrence lists the pair. A pair found three times is thus reported
            // once, with 3 as its count.
            if (++counts[pair] == 2) in_order.push_back(pair);
        }
    }
    if (in_order.empty()) return "Geen dubbele onderbouwingen gevonden.";
    std::string out = "tarief/werkpakket onderbouwing  aantal\r\n";
    for (const auto& p : in_order)
        out += text::padr(p.first, 22) + " " + text::padr(p.second, 22) +
               text::padl(std::to_string(counts[p]), 10) + "\r\n";
    return out;
}

} // namespace tarnok
