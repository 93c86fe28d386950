/*
 * Stores two lists, "info" and "para", as settings records of part 03 whose `indicatief` is the
 * prefix followed by a four-digit sequence. Reading walks those records in zp1 order; writing
 * removes the whole list and inserts it again from 0000, so the sequence carries the order of the
 * entries. `write_parameters` also has formulas recalculated for parameters that were written or
 * have gone.
 */
#include "document/properties_lists.h"

#include "document/document_table.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace tarnok {

namespace {

std::vector<keyed_entry> read_list(xbase::table& t, std::string_view prefix)
{
    std::vector<keyed_entry> out;
    t.set_order(document::tag_zp1);
    if (!document::seek_row(t, "03" + std::string(prefix))) return out;
    for (; !t.eof(); t.skip()) {
        const std::string ind = t.get("indicatief").as_string();
        // The order keeps a list's rows together, so the first row outside the prefix ends it.
        if (text::alltrim(t.get("bestekdeel").as_string()) != "03" || !ind.starts_with(prefix))
            break;
        keyed_entry e;
        e.indicatief = text::rtrim(ind);
        // Joins what `insert_entry` split over three fields of 22, 12 and 15 characters: a key of
        // 30 has its last 8 in `wpakket`. Only the end of the whole is trimmed.
        e.kenmerk = text::rtrim(t.get("hoofdcode").as_string() + t.get("wpakket").as_string() +
                                t.get("prod_norm").as_string());
        e.inhoud = text::chrtran(text::rtrim(t.get("tekst").as_string()), "\r\n", "");
        e.vast = t.get("opmaakcode").as_string() == "1";
        out.push_back(e);
    }
    return out;
}

void remove_list(xbase::table& t, std::string_view prefix)
{
    // Collected first and removed afterwards, so that the walk does not run over rows that are
    // disappearing.
    std::vector<long> doomed;
    t.set_order(document::tag_zp1);
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == "03" &&
            t.get("indicatief").as_string().starts_with(prefix))
            doomed.push_back(t.recno());
    for (long rec : doomed) {
        t.go(rec);
        t.remove();
    }
}

void insert_entry(xbase::table& t, std::string_view prefix, int counter, const keyed_entry& e)
{
    char sequence[8];
    // The leading zeros make text order equal number order: "para0009" comes before "para0010".
    std::snprintf(sequence, sizeof sequence, "%04d", counter);
    t.append_blank();
    t.set("bestekdeel", "03");
    t.set("indicatief", std::string(prefix) + sequence);
    t.set("hoofdcode", text::left(e.kenmerk, 22));
    t.set("wpakket", text::substr(e.kenmerk, 23, 12));
    t.set("prod_norm", text::substr(e.kenmerk, 35, 15));
    t.set("tekst", e.inhoud);
    t.set("opmaakcode", e.vast ? "1" : "0");
}

std::string name_of(const keyed_entry& e)
{
    return text::rtrim(e.kenmerk);
}

} // namespace

std::vector<keyed_entry> read_extra_info(xbase::table& t)
{
    std::vector<keyed_entry> out = read_list(t, "info");
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].regelnr = static_cast<int>(i + 1);
    // An empty list yields one starter entry, so the caller has a row to edit.
    if (out.empty()) out.push_back({1, "", "", "nieuw", false});
    return out;
}

std::vector<keyed_entry> read_parameters(xbase::table& t)
{
    return read_list(t, "para");
}

void write_extra_info(xbase::table& t, const std::vector<keyed_entry>& entries)
{
    remove_list(t, "info");
    std::vector<keyed_entry> ordered = entries;
    // Entries with the same `regelnr` keep the order they came in.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const keyed_entry& a, const keyed_entry& b) { return a.regelnr < b.regelnr; });
    int counter = 0;
    // Entries without a name are dropped and use up no sequence number.
    for (const keyed_entry& e : ordered)
        if (!name_of(e).empty()) insert_entry(t, "info", counter++, e);
    t.flush();
}

void write_parameters(xbase::table& t, const std::vector<keyed_entry>& entries,
                      bool wijzigparameters, long record, calc_interface& calc)
{
    // Must be read before `remove_list`; names still in it after the loop are those the user
    // deleted or renamed.
    std::vector<std::string> gone;
    for (const keyed_entry& e : read_parameters(t))
        gone.push_back(name_of(e));
    remove_list(t, "para");
    auto recompute = [&](const std::string& name) {
        // Inserting leaves the table on the new row, so the caller's record is made current again
        // before each calculation, if its number exists.
        if (record >= 1 && record <= t.reccount()) t.go(record);
        calc.berekenformule2(name, true);
    };
    std::set<std::string> written;
    int counter = 0;
    for (const keyed_entry& e : entries) {
        const std::string name = name_of(e);
        // Of entries with the same name the first is kept.
        if (name.empty() || written.count(name)) continue;
        insert_entry(t, "para", counter++, e);
        written.insert(name);
        if (wijzigparameters) recompute(name);
        gone.erase(std::remove(gone.begin(), gone.end(), name), gone.end());
    }
    t.flush();
    // Vanished names are recalculated whatever `wijzigparameters` says, and only once the new list
    // is complete.
    for (const std::string& name : gone)
        if (!name.empty()) recompute(name);
}

} // namespace tarnok
