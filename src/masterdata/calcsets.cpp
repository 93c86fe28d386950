/*
 * Creates, renumbers, empties and copies whole calculation sets, and keeps the list of parts in
 * `subsets`. Changes to a set run over `tari` and `pm`, with `levprijs` included in renumbering
 * and emptying when it is open, and each helper first collects row numbers and then writes. There
 * is no rollback: a database error is turned into a message with the counts so far, and the order
 * of the steps lets the same call be repeated to finish the work. For that reason renumbering and
 * copying write the `calcsets` row last.
 */
#include "masterdata/calcsets.h"

#include "masterdata/element_key.h"
#include "masterdata/rows_where.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/error.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/session.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace tarnok {

using xbase::table;
using xbase::value;

namespace {

const char* const set_exists = "Deze calculatieset bestaat al.";

// Returns row numbers rather than acting during the walk, so callers can change the compared
// field, delete rows or append new ones without disturbing the search.
std::vector<long> rows_of_set(table& t, const char* field, double set)
{
    return rows_where(t, [&] { return number_of(t, field) == set; });
}

// The row of `calcsets` with that number, other than row `except`; 0 when none.
long set_row(table& calcsets, double number, long except = 0)
{
    // With `except` left at 0 no row is left out, as record numbers start at 1.
    for (long n : rows_of_set(calcsets, "nummer", number))
        if (n != except) return n;
    return 0;
}

std::string step_failed(const std::string& done_so_far, const xbase::error& e)
{
    return "De wijziging is gestopt na " + done_so_far + ": " + e.what() +
           " Voer dezelfde wijziging opnieuw uit om haar af te maken.";
}

// Puts `to` into `field` of the rows, counting them in `done`.
void set_field(table& t, const std::vector<long>& rows, const char* field, double to, long& done)
{
    // `done` is the caller's own counter, raised after each write, so it still holds the right
    // number when an error breaks off the loop.
    xbase::position_guard keep(t);
    for (long n : rows) {
        t.go(n);
        t.set(field, value(to));
        ++done;
    }
}

void remove_rows(table& t, const std::vector<long>& rows, long& done)
{
    xbase::position_guard keep(t);
    for (long n : rows) {
        t.go(n);
        t.remove();
        ++done;
    }
}

// A copy of row n appended to `t`, with `field` set to `to`; the pointer on the copy.
// The changed fields are written first, so that a copy that stops within the row leaves
// it in the target set, where a copy done again finds it, and not as a second source row.
void append_copy(table& t, long n, const std::vector<std::pair<const char*, double>>& changes)
{
    t.go(n);
    // All values are read before the append, because that moves the pointer to the new row.
    std::vector<value> values;
    for (int f = 0; f < t.field_count(); ++f)
        values.push_back(t.get(f));
    // The changes go into the saved values too; otherwise the last loop would put the source's own
    // set number back over them.
    for (const auto& [field, to] : changes)
        values[std::size_t(t.require_field(field))] = value(to);
    t.append_blank();
    for (const auto& [field, to] : changes)
        t.set(field, value(to));
    // A null is not written, which leaves the field as the append made it.
    for (int f = 0; f < t.field_count(); ++f)
        if (!values[f].is_null()) t.set(f, values[f]);
}

// The rows a copy made before already holds, counted by key: a copy done again after it
// stopped halfway appends only the rows still missing.
using key_count = std::map<std::string, int>;

key_count keys_of(table& t, const std::vector<long>& rows, const std::function<std::string()>& key)
{
    xbase::position_guard keep(t);
    key_count out;
    for (long n : rows) {
        t.go(n);
        ++out[key()];
    }
    return out;
}

// Whether the key is among those counted; one of them is used up.
bool taken(key_count& counted, const std::string& key)
{
    // Counting instead of just noting a key matters for duplicates. If the source has two rows
    // with the same key and one was copied, the first use finds it and the second does not, so one
    // more row is appended.
    auto it = counted.find(key);
    if (it == counted.end() || it->second == 0) return false;
    --it->second;
    return true;
}

std::string element_row_key(const table& t)
{
    // The separator keeps level and number apart, so that different pairs cannot run together into
    // the same key.
    return level_key(trimmed(t, "nivo")) + "|" + trimmed(t, "nummer");
}

// A build-up row by its composite (within its set) and its component, whose set is given.
std::string build_up_row_key(const table& t, double component_set)
{
    // The component's set is passed in because a copy changes it: a source row pointing to its own
    // set must be compared under the target number.
    return level_key(trimmed(t, "nivo")) + "|" + trimmed(t, "wpakket") + "|" +
           set_key(component_set) + level_key(trimmed(t, "tnivo")) + "|" + trimmed(t, "tarief");
}

} // namespace

double new_set_number(table& calcsets)
{
    // Starting at -1 gives an empty table the number 0. Gaps are not filled: sets 1, 2 and 7 lead
    // to 8.
    double highest = -1;
    for (long n : rows_where(calcsets, [] { return true; })) {
        xbase::position_guard keep(calcsets);
        calcsets.go(n);
        highest = std::max(highest, number_of(calcsets, "nummer"));
    }
    return highest + 1;
}

void append_new_set(table& calcsets)
{
    // Determined before the append, so the new blank row takes no part in the search for the
    // highest number.
    const double number = new_set_number(calcsets);
    calcsets.append_blank();
    calcsets.set("nummer", value(number));
}

void store_set_active(table& calcsets, bool on)
{
    if (!calcsets.eof()) calcsets.set("actief", value(on));
}

set_change renumber_set(xbase::session& s, double from, double to)
{
    if (from == to) return {true, {}};
    table& sets = s.get("calcsets");
    // 0 when `calcsets` has no row for the set; its elements and build-up rows are then renumbered
    // all the same.
    const long own = set_row(sets, from);
    if (set_row(sets, to, own) != 0) return {false, set_exists};
    long elements = 0, build_up = 0, prices = 0;
    try {
        table& tari = s.get("tari");
        set_field(tari, rows_of_set(tari, "calcset", from), "calcset", to, elements);
        table& pm = s.get("pm");
        const std::vector<long> composites = rows_of_set(pm, "calcset", from);
        // Searches the rows of all sets, so build-ups elsewhere that use an element of this set
        // follow to the new number. A row that has the set on both sides is written twice and
        // counted twice.
        const std::vector<long> components = rows_of_set(pm, "tcalcset", from);
        set_field(pm, composites, "calcset", to, build_up);
        set_field(pm, components, "tcalcset", to, build_up);
        if (table* lev = s.find("levprijs"))
            set_field(*lev, rows_of_set(*lev, "calcset", from), "calcset", to, prices);
        // Comes last: as long as this row has the old number, the new one is still free in
        // `calcsets` and the same call passes the check again. Rows already moved no longer match
        // `from` and are not touched a second time.
        if (own != 0) {
            xbase::position_guard keep(sets);
            sets.go(own);
            sets.set("nummer", value(to));
        }
    } catch (const xbase::error& e) {
        return {false, step_failed(std::to_string(elements) + " elementen, " +
                                       std::to_string(build_up) + " onderbouwingsregels en " +
                                       std::to_string(prices) + " leveranciersprijzen",
                                   e)};
    }
    return {true, {}};
}

// The set's row in `calcsets` stays, and so do build-up rows of other sets that use its elements
// as components. A repeated call finds just the rows that are left.
set_change empty_set(xbase::session& s, double set)
{
    long done = 0;
    try {
        table& tari = s.get("tari");
        remove_rows(tari, rows_of_set(tari, "calcset", set), done);
        table& pm = s.get("pm");
        remove_rows(pm, rows_of_set(pm, "calcset", set), done);
        if (table* lev = s.find("levprijs"))
            remove_rows(*lev, rows_of_set(*lev, "calcset", set), done);
    } catch (const xbase::error& e) {
        return {false, step_failed(std::to_string(done) + " verwijderde regels", e)};
    }
    return {true, {}};
}

set_change copy_set(xbase::session& s, double from, double to,
                    const std::function<void(const std::string&)>& step)
{
    table& sets = s.get("calcsets");
    // May be 0; the rows are then still copied, and the new description has nothing after "Kopie
    // van".
    const long source = set_row(sets, from);
    if (from == to || set_row(sets, to) != 0) return {false, set_exists};
    auto say = [&step](const char* what) {
        // An empty function is allowed and means that no progress is shown.
        if (step) step(what);
    };
    long elements = 0, build_up = 0;
    try {
        say("Bezig met het kopiëren van de elementen");
        table& tari = s.get("tari");
        {
            xbase::position_guard keep(tari);
            // Normally empty. After a copy that broke off, it holds the rows that made it into the
            // target set, which the loop then passes over.
            key_count copied = keys_of(tari, rows_of_set(tari, "calcset", to),
                                       [&] { return element_row_key(tari); });
            for (long n : rows_of_set(tari, "calcset", from)) {
                tari.go(n);
                if (taken(copied, element_row_key(tari))) continue;
                append_copy(tari, n, {{"calcset", to}});
                ++elements;
            }
        }
        say("Bezig met het kopiëren van de onderbouwingen");
        table& pm = s.get("pm");
        {
            xbase::position_guard keep(pm);
            key_count copied = keys_of(pm, rows_of_set(pm, "calcset", to), [&] {
                return build_up_row_key(pm, number_of(pm, "tcalcset"));
            });
            for (long n : rows_of_set(pm, "calcset", from)) {
                pm.go(n);
                // A component from the set itself must point into the copy, one from elsewhere
                // stays. Copying 5 to 8 turns component set 5 into 8, while component set 3
                // remains 3.
                const bool own_component = number_of(pm, "tcalcset") == from;
                if (taken(copied,
                          build_up_row_key(pm, own_component ? to : number_of(pm, "tcalcset"))))
                    continue;
                std::vector<std::pair<const char*, double>> changes{{"calcset", to}};
                if (own_component) changes.push_back({"tcalcset", to});
                append_copy(pm, n, changes);
                ++build_up;
            }
        }
        std::string description;
        if (source != 0) {
            xbase::position_guard keep(sets);
            sets.go(source);
            description = text::alltrim(sets.get("omschrijf").as_string());
        }
        // Written after all rows: without it the target number still counts as free, so a copy
        // that stopped earlier can be started again. The copy begins as inactive.
        sets.append_blank();
        sets.set("nummer", value(to));
        sets.set("omschrijf", value(text::left("Kopie van " + description, 50)));
        sets.set("actief", value(false));
    } catch (const xbase::error& e) {
        return {false, step_failed(std::to_string(elements) + " elementen en " +
                                       std::to_string(build_up) + " onderbouwingsregels",
                                   e)};
    }
    return {true, {}};
}

table& open_subsets(xbase::session& s, const std::filesystem::path& data_folder)
{
    std::filesystem::path file = data_folder / "subsets.dbf";
    if (!std::filesystem::exists(file))
        table::create(
            file,
            xbase::parse_field_list("nummer N(6); volgnummer N(3); subset C(254); soort C(1)"),
            xbase::table_variant::visual_foxpro);
    xbase::open_options o;
    // The key puts the parts of a set together in their sequence: set 12, part 3 becomes "12"
    // right-aligned in six positions followed by "3" in three.
    o.index_tags = {{"subsets", "STR(nummer,6)+STR(volgnummer,3)"}};
    table& t = s.open(file, "subsets", o);
    t.set_order("subsets");
    return t;
}

std::vector<subset_entry> read_subsets(table& subsets, table* calcsets, double set)
{
    std::vector<subset_entry> out;
    {
        xbase::position_guard keep(subsets);
        // Falls back to record order when the table was opened without this tag. The walk covers
        // the whole table, so the result does not depend on the order being there.
        subsets.set_order(subsets.has_tag("subsets") ? "subsets" : "");
        for (subsets.go_top(); !subsets.eof(); subsets.skip(1)) {
            if (number_of(subsets, "nummer") != set) continue;
            const std::string part = text::alltrim(subsets.get("subset").as_string());
            // Any kind other than "C" is taken as a document, shown by its stored path.
            if (text::alltrim(subsets.get("soort").as_string()) != "C") {
                out.push_back({part, false});
                continue;
            }
            // A set that is not found, or a call without `calcsets`, shows the bare number.
            std::string shown = part;
            if (calcsets) {
                const double number = text::val(part);
                xbase::position_guard keep_sets(*calcsets);
                calcsets->set_order("");
                for (calcsets->go_top(); !calcsets->eof(); calcsets->skip(1))
                    if (number_of(*calcsets, "nummer") == number) {
                        // The blank after the number is relied on elsewhere: `part_key` and
                        // `schrijfsubsets` cut the text there to get the number back, so "12  Dak"
                        // yields "12".
                        shown += "  " + text::rtrim(calcsets->get("omschrijf").as_string());
                        break;
                    }
            }
            out.push_back({shown, true});
        }
    }
    // Sorted as text, so "10" comes before "9". The stored sequence decides just between equal
    // texts.
    std::stable_sort(out.begin(), out.end(),
                     [](const subset_entry& a, const subset_entry& b) { return a.text < b.text; });
    return out;
}

namespace {

// What a part is known by: a set's number up to the first blank, a document's whole path.
std::string part_key(const subset_entry& e)
{
    const std::string t = text::alltrim(e.text);
    // Without a blank, find returns npos and the whole text is taken. Upper case makes paths that
    // differ in case alone count as the same part.
    return text::upper(e.set ? t.substr(0, t.find(' ')) : t);
}

} // namespace

bool subset_listed(const std::vector<subset_entry>& list, const subset_entry& candidate)
{
    return std::any_of(list.begin(), list.end(), [&](const subset_entry& e) {
        // The kind must agree too, so a document named "12" does not clash with set 12.
        return e.set == candidate.set && part_key(e) == part_key(candidate);
    });
}

set_change schrijfsubsets(table& subsets, double set, const std::vector<subset_entry>& list)
{
    // The width comes from the table itself. All entries are tested before the old list is
    // removed, so a path that is too long leaves the list as it was. For a set just the number is
    // measured, as its description is not stored.
    const long width = subsets.field(subsets.require_field("subset")).width;
    for (const subset_entry& e : list)
        if (static_cast<long>(text::len(e.set ? part_key(e) : e.text)) > width)
            return {false, "Het pad " + e.text + " is langer dan de " + std::to_string(width) +
                               " tekens die de lijst kan bewaren."};
    long done = 0;
    try {
        xbase::position_guard keep(subsets);
        remove_rows(subsets, rows_of_set(subsets, "nummer", set), done);
        double position = 0;
        for (const subset_entry& e : list) {
            subsets.append_blank();
            subsets.set("nummer", value(set));
            // Numbered from 1 in the order of the given list, not in the order of the rows that
            // were replaced.
            subsets.set("volgnummer", value(++position));
            subsets.set("soort", value(e.set ? "C" : "B"));
            const std::string t = text::alltrim(e.text);
            subsets.set("subset", value(e.set ? t.substr(0, t.find(' ')) : e.text));
        }
    } catch (const xbase::error& e) {
        return {false, step_failed(std::to_string(done) + " verwijderde onderdelen", e)};
    }
    return {true, {}};
}

} // namespace tarnok
