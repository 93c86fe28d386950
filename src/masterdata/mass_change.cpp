/*
 * Changes prices in the element table in bulk, either by one percentage or amount for plain
 * elements, or by recalculating composites from their build-up rows. Both operations first collect
 * record numbers and then visit them one by one, because writing and calculating may disturb a
 * running scan. A plain element and a composite are told apart by the same test on the build-up
 * table, so the mass change leaves composites to the recalculation. The copies are a separate step
 * that the caller makes beforehand.
 */
#include "masterdata/mass_change.h"

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "masterdata/build_up.h"
#include "masterdata/element_key.h"
#include "masterdata/element_rules.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

std::string two(double v)
{
    return text::alltrim(text::str(v, 20, 2));
}

bool has_build_up(xbase::session& s, const table& tari)
{
    // The element's own key is looked up in pm, so tari must stand on the record in question.
    return !composite_rows(s.get("pm"), key_of(tari)).empty();
}

// The description on one line: returns and line feeds as blanks, trimmed, 30 wide.
std::string log_description(const table& tari)
{
    const value v = tari.get("opmerking");
    std::string d = v.is_null() ? std::string() : v.as_string();
    d = text::alltrim(text::chrtran(d, "\r\n", "  "));
    return text::padr(text::left(d, 30), 30);
}

} // namespace

std::string mass_change_question(mass_kind kind, double value, bool selection)
{
    // One example fits both kinds, since on 100 euro a percentage and an amount come out equal: 5
    // gives 105.00 and -5 gives 95.00.
    return std::string("Werkelijk ") + (selection ? "selectie" : "alle tarieven") +
           " aanpassen\r" + "met " + two(value) +
           (kind == mass_kind::percentage ? " procent?" : " euro?") + "\r" +
           "100 euro wordt dan: " + two(100 + value) + " euro\r" +
           "U kunt deze wijzigingen niet ongedaan maken!";
}

double gross_from_net(double net, double surcharge)
{
    // A net price of 110 with a surcharge of 10 gives 100. At -100 the divisor would be 0.
    return surcharge == -100 ? 0 : text::round(net / (1 + surcharge / 100), 6);
}

long mass_change(xbase::session& s, mass_kind kind, double v)
{
    table& tari = s.get("tari");
    xbase::position_guard keep(tari);
    // Filled before the first write, since a changed price or date could move a record in the
    // active order or out of the caller's filter.
    std::vector<long> rows;
    for (tari.go_top(); !tari.eof(); tari.skip(1))
        // Headings keep their price of 0; composites follow through the recalculation.
        if (number_of(tari, "kop") == 0 && !has_build_up(s, tari)) rows.push_back(tari.recno());
    for (long n : rows) {
        tari.go(n);
        const double net = number_of(tari, "bedrag");
        // With v at 10, a net price of 50 becomes 55 as a percentage and 60 as an amount.
        const double price = kind == mass_kind::percentage ? net + net / 100 * v : net + v;
        tari.set("bedrag", value(price));
        tari.set("datum", value(text::date::today()));
        // Uses the new price, so net and gross stay in step.
        tari.set("bedragex", value(gross_from_net(price, number_of(tari, "opslag"))));
    }
    zetmessage();
    return static_cast<long>(rows.size());
}

std::string write_recalculation_copies(xbase::session& s, const std::filesystem::path& folder,
                                       const std::string& stamp)
{
    // A suffix counts as free only when neither file name exists, so the two copies always share
    // it. If either is taken, the stamp is tried with _1, then _2 and so on.
    std::string suffix = stamp;
    for (int n = 1; std::filesystem::exists(folder / ("_element" + suffix + ".dbf")) ||
                    std::filesystem::exists(folder / ("_koppeling" + suffix + ".dbf"));
         ++n)
        suffix = stamp + "_" + std::to_string(n);
    table& tari = s.get("tari");
    table& pm = s.get("pm");
    xbase::copy_to(tari, folder / ("_element" + suffix + ".dbf"));
    {
        // The filter on pm is lifted for the copy, while the one on tari is left in force above.
        const std::function<bool()> filter = pm.filter();
        pm.clear_filter();
        xbase::copy_to(pm, folder / ("_koppeling" + suffix + ".dbf"));
        if (filter) pm.set_filter(filter);
    }
    return "_element" + suffix;
}

std::string herberekenen(xbase::session& s, double calcset)
{
    table& tari = s.get("tari");
    xbase::position_guard keep(tari);
    const std::function<bool()> filter = tari.filter();
    // Composites hidden by the caller's filter belong to the set too and must be recalculated.
    tari.clear_filter();
    std::vector<long> composites;
    {
        order_scope order(tari, "tari_n");
        // In key order the records of a set lie together, so the loop can stop at the first record
        // of another set.
        if (tari.seek(value(set_key(calcset))))
            for (; !tari.eof() && number_of(tari, "calcset") == calcset; tari.skip(1))
                if (has_build_up(s, tari)) composites.push_back(tari.recno());
    }
    const long count = static_cast<long>(composites.size());
    // Limits the progress calls on long runs: 250 composites give a step of 2, and fewer than 100
    // would give 0 without the lower bound of 1.
    const long step = std::max(1L, count / 100);
    std::string result;
    // One walk serves all composites, so its report at the end covers the whole run.
    price_walk walk;
    for (long i = 0; i < count; ++i) {
        if (i % step == 0) progress(double(i), double(count), "Bezig met herberekenen...");
        tari.go(composites[i]);
        const element_key_parts key = key_of(tari);
        const double old_price = number_of(tari, "bedrag");
        const std::string number = text::padr(key.nummer, 22);
        const std::string description = log_description(tari);
        std::string log = "start " + number + " " + description + text::str(old_price, 11, 3) +
                          text::str(double(tari.recno()), 8, 0) + "  \r\n";
        if (tari.has_field("tag")) tari.set("tag", value(text::str(old_price, 12, 6)));
        const double price = calctariefbubbledown(s, key, number_of(tari, "hoeveelhd"),
                                                  number_of(tari, "jaarlasten"),
                                                  number_of(tari, "levensduur"), &log, walk);
        // The calculation may have moved tari, so the composite is made current again before it is
        // written.
        tari.go(composites[i]);
        tari.set("datum", value(text::date::today()));
        tari.set("bedrag", value(price));
        // Compared from memory: the 12 characters of `tag` cannot hold every old price.
        if (text::round(price, 3) != text::round(old_price, 3)) {
            // The mark tells large shifts from small ones: 10.4 to 10.6 changes the whole euro and
            // gets #, 10.1 to 10.3 gets *.
            const bool whole = text::round(price, 0) != text::round(old_price, 0);
            result += log + "eind  " + number + " " + description + text::str(price, 11, 3) +
                      (whole ? " #" : " *") + "\r\n\r\n";
        }
    }
    progress(1, 1);
    // Set back before the position guard returns to the caller's record on leaving.
    if (filter) tari.set_filter(filter);
    zetmessage();
    // Cycles are added even when no price moved, so the "Klaar" text appears only when there is
    // neither a change nor a cycle.
    if (const std::string cycles = walk.report(); !cycles.empty()) result += cycles + "\r\n";
    return result.empty() ? "Klaar met herberekenen. Er zijn geen afwijkingen gevonden" : result;
}

} // namespace tarnok
