/*
 * Adds and removes numbered rows in a group while the numbers of the other rows stay in step. Both
 * operations lift the filter, take the group's identity from the current row, list the records
 * that have to move and shift their numbers by one. An insertion reads the fields to carry over
 * before it takes a record for the new row; a deletion removes its row first and then closes the
 * gap. Where fixed rows keep their numbers, the move ends at the first one met.
 */
#include "window/editor/line_rows.h"

#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "window/editor/line_text.h"
#include "window/editor/row_fields_p.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tarnok::line_rows {

namespace {

using namespace editor_rows;

using xbase::value;

// The fields that make a line group, taken from the current row.
struct group_key
{
    std::string part, code, main, defi, package;
    bool with_defi = true, with_package = true;

    // Insertion compares `wpakket` as well; deletion passes false, so rows with another `wpakket`
    // close up with the group.
    static group_key of(const xbase::table& t, bool with_package)
    {
        group_key k{field(t, "bestekdeel"), field(t, "indicatief"), field(t, "hoofdcode"),
                    field(t, "defi_inh"), field(t, "wpakket")};
        k.with_defi = text::rtrim(k.part) != "40";
        k.with_package = with_package;
        return k;
    }
    bool holds(const xbase::table& t) const
    {
        return field(t, "bestekdeel") == part && field(t, "indicatief") == code &&
               field(t, "hoofdcode") == main && (!with_defi || field(t, "defi_inh") == defi) &&
               (!with_package || field(t, "wpakket") == package);
    }
};

// The group's records in line-number order; the filter must be off.
std::vector<long> group_rows(xbase::table& t, const group_key& key)
{
    std::vector<std::pair<double, long>> rows;
    if (!document::seek_row(t, key.part + key.code)) return {};
    for (; !t.eof() && field(t, "bestekdeel") == key.part && field(t, "indicatief") == key.code;
         t.skip())
        if (key.holds(t)) rows.emplace_back(regelnr(t), t.recno());
    std::stable_sort(rows.begin(), rows.end());
    std::vector<long> out;
    for (const auto& [n, r] : rows)
        out.push_back(r);
    return out;
}

// Works on records listed beforehand, so a changed number cannot disturb the walk that finds them.
void renumber(xbase::table& t, const std::vector<long>& rows, double delta)
{
    for (long r : rows) {
        t.go(r);
        t.set("regelnr", value(regelnr(t) + delta));
    }
}

// A free row needs both a free kind and an empty or "0" `code_aanw`; `tariff_rows_too` lets kind
// "W" count as free.
bool free_row(const xbase::table& t, bool tariff_rows_too)
{
    const std::string kind = text::rtrim(field(t, "aard_regel"));
    const std::string aanw = text::alltrim(field(t, "code_aanw"));
    return (kind == "9" || (tariff_rows_too && kind == "W")) && (aanw.empty() || aanw == "0");
}

// An item whose user rows follow its fixed rows: only the free rows are renumbered.
bool keeps_fixed_rows(const group_key& k)
{
    const std::string main = text::rtrim(k.main), defi = text::rtrim(k.defi);
    return text::rtrim(k.part) == "23" && k.code.size() > 5 && k.code[5] != ' ' &&
           !main.ends_with("99") && !defi.ends_with("9");
}

} // namespace

// With rows 0 to 3 and n = 1, rows 2 and 3 become 3 and 4 and the new row gets 2.
void regelinvoegen(xbase::table& t, double n, bool layered)
{
    xbase::position_guard back(t);
    t.clear_filter();
    const long here = t.recno();
    const group_key key = group_key::of(t, true);
    const std::string suffix = line_text::suffix(key.code);
    const std::string part = text::rtrim(key.part);
    const bool layered_line = layered && (suffix == "CC" || suffix == "VG");

    std::vector<std::string> carried = {"bestekdeel", "indicatief", "hoofdcode", "defi_inh",
                                        "selected",   "wpakket",    "postext"};
    std::vector<long> moving;
    std::string kind;
    const auto from_next_row = [&](const std::vector<long>& rows) {
        for (long r : rows) {
            t.go(r);
            if (regelnr(t) >= n + 1) moving.push_back(r);
        }
    };
    const auto rows = group_rows(t, key);
    if (layered_line) {
        carried.insert(carried.end(), {"volgnr", "nivo", "level", "status"});
        from_next_row(rows);
    } else if (keeps_fixed_rows(key) || suffix == "CC") {
        // Only the user's rows after this one move; the fixed rows keep their numbers.
        const auto at = std::find(rows.begin(), rows.end(), here);
        // Starts after the current row and stops at the first fixed row, even if free rows follow
        // it. If the current row is not in the list, nothing moves.
        for (auto it = at == rows.end() ? rows.end() : at + 1; it != rows.end(); ++it) {
            t.go(*it);
            if (!free_row(t, true)) break;
            if (regelnr(t) >= n + 1) moving.push_back(*it);
        }
        kind = suffix == "CC" ? "W" : "9";
    } else {
        from_next_row(rows);
        if (part == "23" || part == "40" || part == "60") {
            kind = "9";
            carried.push_back("volgnr");
        } else if (part == "30") {
            kind = "1";
        } else if (part == "27" || part == "29") {
            carried.push_back("volgnr");
        }
    }
    const bool plan_columns = t.has_field("vgselect");
    if (plan_columns) carried.insert(carried.end(), {"vgselect", "code_hvh"});

    t.go(here);
    // The values are read now, while the pointer is on the original row; renumbering and taking a
    // record both move it.
    std::map<std::string, value> values;
    for (const auto& f : carried)
        if (t.has_field(f)) values[f] = t.get(f);
    // Two-digit suffixes sort up to "99" and get an empty `code_hvh`; "CC" and "VG" sort after
    // them and keep the copied value.
    if (plan_columns && suffix <= std::string("99")) values["code_hvh"] = value(std::string());

    renumber(t, moving, 1);
    document::take_free_row(t);
    t.blank();
    for (const auto& [f, v] : values)
        t.set(f, v);
    t.set("regelnr", value(n + 1));
    t.set("aard_regel", value(kind));
}

void regelwissen(xbase::table& t, double n)
{
    const long here = t.recno();
    const group_key key = group_key::of(t, false);
    {
        xbase::position_guard back(t);
        t.clear_filter();
        // Read before the row is removed, as it decides whether rows may move: in an item with
        // fixed rows, deleting a fixed one leaves its number unused.
        const bool deleted_free = free_row(t, false);
        t.remove();
        const auto rows = group_rows(t, key);
        std::vector<long> moving;
        if (keeps_fixed_rows(key)) {
            if (deleted_free) {
                // The free rows after the deleted one, up to the first fixed row.
                for (long r : rows) {
                    t.go(r);
                    if (regelnr(t) < n) continue;
                    if (!free_row(t, false)) break;
                    if (regelnr(t) >= n + 1) moving.push_back(r);
                }
            }
        } else {
            for (long r : rows) {
                t.go(r);
                if (regelnr(t) >= n) moving.push_back(r);
            }
        }
        // Deleting row 2 of 1 to 4 turns 3 and 4 into 2 and 3.
        renumber(t, moving, -1);
    }
    // The guard has put the filter back by now; ending on the deleted record lets
    // delete_over_lines step up from there.
    t.go(here);
}

} // namespace tarnok::line_rows
