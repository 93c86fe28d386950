/*
 * Swaps rows of the document for the rows of a work table. `replace_rows` first turns the work
 * rows into key ranges and tariff keys, then gathers the record numbers they cover, removes those
 * records, and finally appends the work rows. Gathering is finished before the first removal, so
 * the walks in `rows_with` never run over rows that are being deleted.
 */
#include "window/journal/restore_rows.h"

#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace tarnok::journal {

std::string range_prefix(std::string_view part, std::string_view key)
{
    // Trimming comes first because a short key in a wider field ends in blanks, which would hide
    // the closing "00". Part 23 with key "10101000" then gives "23101010".
    const std::string k = text::rtrim(key);
    const std::string p(part);
    if (p == "23" && text::len(k) >= 8 && text::right(k, 2) == "00") return p + text::left(k, 6);
    if (p == "30" && text::len(k) == 8 && text::right(k, 2) == "00") return p + text::left(k, 6);
    return p + k;
}

std::vector<long> rows_with(xbase::table& doc, const std::string& prefix)
{
    std::vector<long> out;
    // Moves the table and does not put it back; the caller restores the position.
    if (!document::seek_row(doc, prefix)) return out;
    std::string part, ind;
    const int pf = doc.require_field("bestekdeel");
    const int kf = doc.require_field("indicatief");
    for (; !doc.eof(); doc.skip()) {
        doc.get_text(pf, part);
        doc.get_text(kf, ind);
        if (!(part + ind).starts_with(prefix)) break;
        if (!text::alltrim(ind).empty()) out.push_back(doc.recno());
    }
    return out;
}

long replace_rows(xbase::table& doc, xbase::table& work)
{
    std::set<std::string> prefixes;
    std::set<std::pair<std::string, std::string>> tariffs;
    {
        xbase::position_guard keep(work);
        work.clear_filter();
        for (work.go_top(); !work.eof(); work.skip()) {
            const std::string part = document::field_text(work, "bestekdeel");
            const std::string ind = work.get("indicatief").as_string();
            // A row without a key removes nothing, yet the second pass over the work table still
            // appends it.
            if (text::alltrim(ind).empty()) continue;
            if (part == "80")
                tariffs.emplace(text::rtrim(ind), work.has_field("wpakket")
                                                      ? document::field_text(work, "wpakket")
                                                      : std::string());
            else
                prefixes.insert(range_prefix(part, ind));
        }
    }
    // Leaves before the filter and order are touched, so an empty work table changes nothing in
    // the document.
    if (prefixes.empty() && tariffs.empty() && work.reccount() == 0) return 0;

    const auto filter = doc.filter();
    doc.clear_filter();
    const std::string order = doc.order();
    std::vector<long> gone;
    for (const std::string& p : prefixes) {
        const auto at = rows_with(doc, p);
        gone.insert(gone.end(), at.begin(), at.end());
    }
    for (const auto& [ind, pakket] : tariffs) {
        for (long r : rows_with(doc, "80" + ind)) {
            doc.go(r);
            // The prefix search for tariff "1" also finds "12", so key and work package are
            // compared in full before a row is given up.
            if (document::field_text(doc, "indicatief") == ind &&
                document::field_text(doc, "wpakket") == pakket)
                gone.push_back(r);
        }
    }
    std::sort(gone.begin(), gone.end());
    // Ranges can overlap, as a row's own key may lie inside the range of its item, and then the
    // same record is gathered twice.
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    for (long r : gone) {
        doc.go(r);
        doc.remove();
    }

    std::vector<std::pair<int, int>> pairs; // work field, document field
    std::vector<bool> blank_stays;          // per pair: a blank field stays blank
    for (int f = 0; f < work.field_count(); ++f) {
        const int d = doc.field_index(work.field(f).name);
        // A field the document lacks, or holds with another type, is left out; document fields
        // without a partner stay blank in the appended rows.
        if (d < 0 || doc.field(d).type != work.field(f).type) continue;
        pairs.emplace_back(f, d);
        // A field that allows null is copied whatever its bytes, since the bytes alone need not
        // tell null from blank.
        blank_stays.push_back(!work.field(f).nullable);
    }
    long first = 0, appended = 0;
    xbase::position_guard keep(work);
    std::vector<std::pair<int, xbase::value>> values;
    for (work.go_top(); !work.eof(); work.skip()) {
        values.clear();
        // What the work row holds blank the appended row holds already, byte for byte: a
        // number never set stays blank, not zero.
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const auto [f, d] = pairs[i];
            if (blank_stays[i] && work.raw(f) == work.blank_raw(f)) continue;
            values.emplace_back(d, work.get(f));
        }
        doc.append_blank();
        // One write of the row, not one per field.
        doc.set_fields(values);
        if (first == 0) first = doc.recno();
        ++appended;
    }
    // One write of the appended rows, so that the index takes them at once.
    doc.flush();
    // Order and filter go back before the final move, so that move is made under the caller's own
    // settings.
    if (!order.empty()) doc.set_order(order);
    if (filter) doc.set_filter(filter);
    if (first) doc.go(first);
    return appended;
}

} // namespace tarnok::journal
