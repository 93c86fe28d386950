/*
 * Keeps prices and keys of elements in `tari` consistent with the build-up rows in `pm`, where
 * each row ties a composite (`calcset`, `nivo`, `wpakket`) to a component (`tcalcset`, `tnivo`,
 * `tarief`). Most operations first collect the record numbers of one side of an element and then
 * work through that list. A price edit only marks its element; `recalc2` later takes the marked
 * ones and carries their prices up into the composites that use them. A separate walk goes down
 * through all components and calculates without storing. Functions that take no key work on the
 * record where `tari` stands.
 */
#include "masterdata/element_rules.h"

#include "app/procedures/questions.h"
#include "masterdata/element_key.h"
#include "masterdata/rows_where.h"
#include "platform/text/date.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

const char* const number_in_use = "Dit nummer komt al een keer voor.";

std::string key_text(const element_key_parts& k)
{
    return element_key(k.calcset, k.nivo, k.nummer);
}

// The rows of `pm` whose side (composite or component) is the element, in that side's order.
std::vector<long> build_up_rows(table& pm, const element_key_parts& k, bool component_side)
{
    xbase::position_guard keep(pm);
    pm.set_order(component_side ? "pmn2" : "pmn");
    std::vector<long> rows;
    const char* set_field = component_side ? "tcalcset" : "calcset";
    const char* level_field = component_side ? "tnivo" : "nivo";
    const char* number_field = component_side ? "tarief" : "wpakket";
    const std::string level = level_key(k.nivo);
    // The key has no trailing blanks, so the seek matches on the beginning: "A1" also matches
    // "A10". The loop below therefore compares the whole number.
    if (!pm.seek(value(key_text(k)))) return rows;
    for (; !pm.eof(); pm.skip(1)) {
        if (number_of(pm, set_field) != k.calcset || level_key(trimmed(pm, level_field)) != level)
            break;
        const std::string n = trimmed(pm, number_field);
        if (n == k.nummer)
            rows.push_back(pm.recno());
        else if (!n.starts_with(k.nummer))
            break;
    }
    return rows;
}

// Works from record numbers because writing a key field can move a row within the active order,
// which would upset a walk with `skip`.
void set_rows(table& t, const std::vector<long>& rows, const char* field, const value& v)
{
    xbase::position_guard keep(t);
    for (long n : rows) {
        t.go(n);
        t.set(field, v);
    }
}

bool side_is(const table& t, const char* set_field, const char* level_field,
             const char* number_field, const element_key_parts& k)
{
    return number_of(t, set_field) == k.calcset &&
           level_key(trimmed(t, level_field)) == level_key(k.nivo) &&
           trimmed(t, number_field) == k.nummer;
}

// A component that is not in `tari` counts as 0. The guard puts the record pointer back for a
// caller who is still working on another element.
double component_price(table& tari, const element_key_parts& component)
{
    xbase::position_guard keep(tari);
    return seek_element(tari, component) ? number_of(tari, "bedrag") : 0;
}

// A sum of 1200 for quantity 10 gives 120; with `annual` 1 and a life of 5 it gives 24. The
// quantity must not be 0, which both callers rule out first.
double per_quantity(double sum, double quantity, double annual, double life)
{
    if (annual == 1 && life > 0) return text::round(sum / quantity / life, 6);
    return text::round(sum / quantity, 6);
}

struct element_figures
{
    double quantity, annual, life;
};

element_figures figures_of(const table& tari)
{
    return {number_of(tari, "hoeveelhd"), number_of(tari, "jaarlasten"),
            number_of(tari, "levensduur")};
}

// Names only the ring itself: with path A, B, C and a step back to B the text is "B - C - B". The
// same text is kept once, but a ring entered at another element reads differently and is listed
// separately.
void note_cycle(price_walk& walk, const std::vector<element_key_parts>& path,
                const element_key_parts& back_to)
{
    std::string names;
    bool on = false;
    for (const auto& k : path) {
        if (key_text(k) == key_text(back_to)) on = true;
        if (on) names += k.nummer + " - ";
    }
    names += back_to.nummer;
    if (std::find(walk.cycles.begin(), walk.cycles.end(), names) == walk.cycles.end())
        walk.cycles.push_back(names);
}

// Compares the built keys, so an empty level and "00" are the same element.
bool on_path(const std::vector<element_key_parts>& path, const element_key_parts& k)
{
    return std::any_of(path.begin(), path.end(),
                       [&](const element_key_parts& p) { return key_text(p) == key_text(k); });
}

// Goes upwards, depth first: each composite that uses the element is priced again, stored and then
// followed in turn. `path` holds the elements from the start to here and is popped on return, so
// an element reached along two separate routes is not taken for a ring. If D is in B and C, and
// both are in A, A can be priced twice, the second time with both new prices.
void propagate(xbase::session& s, const element_key_parts& key,
               std::vector<element_key_parts>& path, price_walk& walk)
{
    table& pm = s.get("pm");
    table& tari = s.get("tari");
    const std::vector<long> rows = build_up_rows(pm, key, true);
    if (rows.empty()) return;
    zetmessage("Doorrekenen calculatieset: " + set_key(key.calcset) + " element: " + key.nummer);
    path.push_back(key);
    for (long n : rows) {
        element_key_parts composite;
        {
            xbase::position_guard keep(pm);
            pm.go(n);
            composite = key_of(pm, "calcset", "nivo", "wpakket");
        }
        // Without this stop a ring in the build-up could recurse without end.
        if (on_path(path, composite)) {
            note_cycle(walk, path, composite);
            continue;
        }
        xbase::position_guard keep(tari);
        if (!seek_element(tari, composite)) continue;
        const element_figures f = figures_of(tari);
        const double price = calctariefbedrag(s, composite, f.quantity, f.annual, f.life);
        // A result of 0 also means there was nothing to calculate from, so the stored price stays.
        // An unchanged price ends this branch, as nothing above it is affected.
        if (price == 0 || price == number_of(tari, "bedrag")) continue;
        // Stored before going further up, because the next composite reads its components'
        // `bedrag` from the table. Gross and net are made equal and the surcharge 0: a calculated
        // price carries none.
        tari.set("bedrag", value(price));
        tari.set("bedragex", value(price));
        tari.set("opslag", value(0));
        tari.set("datum", value(text::date::today()));
        propagate(s, composite, path, walk);
    }
    path.pop_back();
}

// Goes downwards: a component with a build-up of its own is calculated afresh, another one uses
// its stored `bedrag`. Nothing is written to `tari`. A component's line is logged after the lines
// of its own parts, with "->" in front when it was calculated afresh.
double full_depth(xbase::session& s, const element_key_parts& key, const element_figures& f,
                  std::string* log, std::vector<element_key_parts>& path, price_walk& walk)
{
    table& pm = s.get("pm");
    table& tari = s.get("tari");
    if (f.quantity == 0) return 0;
    const std::vector<long> rows = build_up_rows(pm, key, false);
    if (rows.empty()) return 0;
    path.push_back(key);
    double sum = 0;
    for (long n : rows) {
        element_key_parts component;
        double row_quantity = 0;
        {
            xbase::position_guard keep(pm);
            pm.go(n);
            component = key_of(pm, "tcalcset", "tnivo", "tarief");
            row_quantity = number_of(pm, "hoeveelhd");
        }
        double amount = 0;
        bool priced_again = false;
        xbase::position_guard keep(tari);
        const bool exists = seek_element(tari, component);
        if (exists && !build_up_rows(pm, component, false).empty()) {
            // A component that leads back into the path is noted and counts as 0 in the sum.
            if (on_path(path, component)) {
                note_cycle(walk, path, component);
            } else {
                priced_again = true;
                // `figures_of` reads the component's record before the deeper call moves `tari`.
                amount = text::round(
                    row_quantity * full_depth(s, component, figures_of(tari), log, path, walk), 6);
            }
        } else if (exists) {
            amount = text::round(row_quantity * number_of(tari, "bedrag"), 6);
        }
        sum += amount;
        if (log)
            *log += std::string(10, ' ') +
                    text::padr((priced_again ? "->" : "") + component.nummer, 22) +
                    text::str(row_quantity, 10, 5) + text::str(amount, 13, 6) + "\r\n";
    }
    path.pop_back();
    return per_quantity(sum, f.quantity, f.annual, f.life);
}

} // namespace

// Level and number come out normalised, so keys read from different tables and sides can be
// compared directly.
element_key_parts key_of(const table& t, const char* set_field, const char* level_field,
                         const char* number_field)
{
    return {number_of(t, set_field), level_key(trimmed(t, level_field)), trimmed(t, number_field)};
}

// The seek can stop at a longer number, "A10" for "A1", hence the second test. When found, `tari`
// stays on the element; when not, its position is of no use, so callers that need their place hold
// a guard.
bool seek_element(table& tari, const element_key_parts& key)
{
    order_scope order(tari, "tari_n");
    return tari.seek(value(key_text(key))) && trimmed(tari, "nummer") == key.nummer;
}

// Keeps the surcharge and lets the net price follow: gross 200 with 12.5 percent gives 225.
void set_gross_price(table& tari, double gross)
{
    const double surcharge = number_of(tari, "opslag");
    tari.set("bedragex", value(gross));
    tari.set("bedrag", value(gross + text::round(gross / 100 * surcharge, 6)));
    bedragvalid(tari);
}

// Keeps the gross price: 80 with a new surcharge of 25 percent gives a net price of 100.
void set_surcharge(table& tari, double surcharge)
{
    const double gross = number_of(tari, "bedragex");
    tari.set("opslag", value(surcharge));
    tari.set("bedrag", value(gross + text::round(gross / 100 * surcharge, 6)));
    bedragvalid(tari);
}

// Gross 80 and net 100 give 25. With a gross price of 0 no percentage exists, and the result is 0
// whatever the net price is.
double derived_surcharge(double gross, double net)
{
    return gross != 0 ? text::round((net - gross) / gross * 100, 3) : 0.0;
}

// Takes the percentage already rounded to three decimals. Gross 1 with net 11 gives 1000 and is
// out of range; so is a net price of 0 over a positive gross price, which gives -100.
bool surcharge_in_range(double surcharge)
{
    return surcharge >= -99.999 && surcharge <= 999.999;
}

std::string set_net_price(table& tari, double net)
{
    const double surcharge = derived_surcharge(number_of(tari, "bedragex"), net);
    if (!surcharge_in_range(surcharge))
        return "Deze nettoprijs geeft een opslag van " +
               text::alltrim(text::str(surcharge, 20, 3)) +
               " procent; de opslag ligt tussen -99,999 en 999,999.";
    // The net price is stored as given, not derived back from the rounded surcharge: gross 3 and
    // net 10 give 233.333 percent, which would return 9.99999.
    tari.set("bedrag", value(net));
    tari.set("opslag", value(surcharge));
    bedragvalid(tari);
    return {};
}

// Goes one level deep, on the stored prices of the components. Rows of 2 at 10 and 0.5 at 8 add up
// to 24, which for quantity 4 gives 6. The figures come from the caller, so they need not be those
// in the record. Without a quantity or rows the result is 0.
double calctariefbedrag(xbase::session& s, const element_key_parts& key, double quantity,
                        double annual, double life)
{
    if (quantity == 0) return 0;
    table& pm = s.get("pm");
    table& tari = s.get("tari");
    const std::vector<long> rows = build_up_rows(pm, key, false);
    if (rows.empty()) return 0;
    double sum = 0;
    xbase::position_guard keep(pm);
    for (long n : rows) {
        pm.go(n);
        sum += text::round(number_of(pm, "hoeveelhd") *
                               component_price(tari, key_of(pm, "tcalcset", "tnivo", "tarief")),
                           6);
    }
    return per_quantity(sum, quantity, annual, life);
}

// Uses the same two conditions under which `calctariefbedrag` has something to calculate: a
// quantity and at least one build-up row.
bool iscalculated(xbase::session& s)
{
    table& tari = s.get("tari");
    if (tari.eof() || number_of(tari, "hoeveelhd") == 0) return false;
    return !build_up_rows(s.get("pm"), key_of(tari), false).empty();
}

std::string price_walk::report() const
{
    if (cycles.empty()) return {};
    std::string text = "De onderbouwing verwijst in een kring naar zichzelf:";
    for (const auto& c : cycles)
        text += "\r" + c;
    return text;
}

// The element itself is not priced again, only the composites above it. `walk` gathers rings over
// several calls, while each call starts with an empty path.
void recalc(xbase::session& s, const element_key_parts& key, price_walk& walk)
{
    std::vector<element_key_parts> path;
    propagate(s, key, path, walk);
}

// Only sets the mark, so an edit stays cheap; the composites follow when `recalc2` runs.
void bedragvalid(table& tari)
{
    tari.set("recalc", value(true));
}

// Collects the marked records before calculating, because the calculation moves `tari` and changes
// its records. The filter is off meanwhile, so marked elements outside the current selection are
// included.
price_walk recalc2(xbase::session& s)
{
    table& tari = s.get("tari");
    xbase::position_guard keep(s, {"tari", "pm"});
    price_walk walk;
    const std::function<bool()> filter = tari.filter();
    tari.clear_filter();
    std::vector<long> marked;
    {
        order_scope order(tari, "tari_n");
        for (tari.go_top(); !tari.eof(); tari.skip(1))
            if (tari.get("recalc").as_logical()) marked.push_back(tari.recno());
    }
    for (long n : marked) {
        tari.go(n);
        const element_key_parts key = key_of(tari);
        recalc(s, key, walk);
        tari.go(n);
        // The mark goes only after the walk, so an element whose recalculation throws is still
        // marked for the next run.
        tari.set("recalc", value(false));
        tari.set("datum", value(text::date::today()));
    }
    if (filter) tari.set_filter(filter);
    zetmessage();
    return walk;
}

// Can differ from `calctariefbedrag` while stored component prices are behind their own build-up.
// `log` may be null.
double calctariefbubbledown(xbase::session& s, const element_key_parts& key, double quantity,
                            double annual, double life, std::string* log, price_walk& walk)
{
    std::vector<element_key_parts> path;
    return full_depth(s, key, {quantity, annual, life}, log, path, walk);
}

// Returns an error text, or an empty one when the number can be used. The references in `pm` and
// `levprijs` then already carry the new number, but `nummer` in `tari` is not written here. The
// old key is needed to find those references.
std::string nummervalid(xbase::session& s, const element_key_parts& old_key,
                        const std::string& typed)
{
    const std::string new_number = text::rtrim(typed);
    if (text::alltrim(new_number).empty()) return "U heeft geen nummer ingevuld";
    if (new_number == old_key.nummer) return {};
    table& tari = s.get("tari");
    {
        xbase::position_guard keep(tari);
        // The number only has to be free within the same set and level.
        element_key_parts there = old_key;
        there.nummer = new_number;
        if (seek_element(tari, there)) return number_in_use;
    }
    table& pm = s.get("pm");
    set_rows(pm, build_up_rows(pm, old_key, false), "wpakket", value(new_number));
    set_rows(pm, build_up_rows(pm, old_key, true), "tarief", value(new_number));
    if (table* lev = s.find("levprijs"))
        set_rows(
            *lev,
            rows_where(*lev, [&] { return side_is(*lev, "calcset", "nivo", "nummer", old_key); }),
            "nummer", value(new_number));
    return {};
}

std::string move_element(xbase::session& s, double calcset, const std::string& nivo)
{
    table& tari = s.get("tari");
    const element_key_parts from = key_of(tari);
    element_key_parts to{calcset, level_key(nivo), from.nummer};
    if (key_text(to) == key_text(from)) return {};
    {
        xbase::position_guard keep(tari);
        if (seek_element(tari, to)) return number_in_use;
    }
    table& pm = s.get("pm");
    // Both lists are made before the first write: once `calcset` has changed, a row no longer
    // matches the old key and would be missed when `nivo` is written.
    const std::vector<long> composite = build_up_rows(pm, from, false);
    const std::vector<long> component = build_up_rows(pm, from, true);
    set_rows(pm, composite, "calcset", value(to.calcset));
    set_rows(pm, composite, "nivo", value(to.nivo));
    set_rows(pm, component, "tcalcset", value(to.calcset));
    set_rows(pm, component, "tnivo", value(to.nivo));
    if (table* lev = s.find("levprijs")) {
        const std::vector<long> prices =
            rows_where(*lev, [&] { return side_is(*lev, "calcset", "nivo", "nummer", from); });
        set_rows(*lev, prices, "calcset", value(to.calcset));
        set_rows(*lev, prices, "nivo", value(to.nivo));
    }
    tari.set("calcset", value(to.calcset));
    tari.set("nivo", value(to.nivo));
    return {};
}

// "A100" is copied to "A100K" together with the rows of its own build-up. Rows that use the
// original as a component are not copied, nor are the `levprijs` rows. `tari` ends on the new
// record.
std::string copy_element(xbase::session& s)
{
    table& tari = s.get("tari");
    const element_key_parts from = key_of(tari);
    element_key_parts to = from;
    to.nummer = from.nummer + "K";
    if (text::len(to.nummer) > 22) return "Nummer van kopie wordt te lang";
    {
        xbase::position_guard keep(tari);
        if (seek_element(tari, to)) return "Kopie bestaat al";
    }
    // Reads all fields before appending, because the append moves the table to the new record.
    // Null fields are left as the blank record has them.
    const auto copy_row = [](table& t, long n, const char* field, const std::string& number) {
        t.go(n);
        std::vector<value> values;
        for (int f = 0; f < t.field_count(); ++f)
            values.push_back(t.get(f));
        t.append_blank();
        for (int f = 0; f < t.field_count(); ++f)
            if (!values[f].is_null()) t.set(f, values[f]);
        t.set(field, value(number));
    };
    table& pm = s.get("pm");
    {
        xbase::position_guard keep(pm);
        // The list is complete before the loop starts, so the appended rows are not copied again.
        for (long n : build_up_rows(pm, from, false))
            copy_row(pm, n, "wpakket", to.nummer);
    }
    copy_row(tari, tari.recno(), "nummer", to.nummer);
    return {};
}

// Refuses while a composite uses the element, and then while it still has components of its own,
// naming the first one found. Both tests come before any removal, so a refusal changes nothing.
std::string delete_element(xbase::session& s)
{
    table& tari = s.get("tari");
    const element_key_parts key = key_of(tari);
    table& pm = s.get("pm");
    xbase::position_guard keep(pm);
    if (const auto used = build_up_rows(pm, key, true); !used.empty()) {
        pm.go(used.front());
        return "Dit element is nog in gebruik in onderbouwing " + trimmed(pm, "wpakket");
    }
    if (const auto own = build_up_rows(pm, key, false); !own.empty()) {
        pm.go(own.front());
        return "Dit element is nog onderbouwd met element " + trimmed(pm, "tarief");
    }
    if (table* lev = s.find("levprijs")) {
        xbase::position_guard keep_prices(*lev);
        for (long n :
             rows_where(*lev, [&] { return side_is(*lev, "calcset", "nivo", "nummer", key); })) {
            lev->go(n);
            lev->remove();
        }
    }
    tari.remove();
    return {};
}

} // namespace tarnok
