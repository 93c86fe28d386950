/*
 * Keeps up the rows and codes that go with a document's text. One pair of methods makes sure that
 * each item with a head row is closed by a filler row, for the whole document or for one item.
 * Another pair copies the unit of the nearest heading above an item into that item's first rows,
 * and a lookup gives the header key and caption of a part. The methods that write work on the
 * host's table under a guard, so the caller's place survives the walking and appending.
 */
#include "content/bestek_content.h"
#include "content/rows_p.h"
#include "platform/xbase/guard.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace tarnok {

using content::field;
using content::head_row;
using content::in_part;

namespace {

// The filler row that closes an item with a head row.
void append_filler(xbase::table& t, const std::string& item)
{
    // Columns not named here stay blank. The new record lands at the physical end of the table,
    // hence behind all the rows of its item.
    t.append_blank();
    t.set("bestekdeel", "23");
    t.set("indicatief", item + "ZZ");
    t.set("hoofdcode", "ZZZZZZ");
    t.set("regelnr", 99.0);
}

} // namespace

void bestek_content::legeregelsinvoegen()
{
    xbase::position_guard keep(s_, {host_.name()});
    xbase::table& t = s_.select(host_.name());
    t.clear_filter();
    const int width = content::item_width(t);
    struct item_rows
    {
        long last = 0; // the last of its other rows, in physical order
        std::vector<long> fillers;
        bool head = false;
    };
    std::map<std::string, item_rows> items;
    std::vector<std::string> heads;
    std::vector<long> stale;
    // The walk goes by record number, not by index order, because whether a filler stands behind
    // its item is judged by comparing record numbers. Deleted records can still be reached this
    // way and are skipped.
    for (long n = 1; n <= t.reccount(); ++n) {
        t.go(n);
        if (t.deleted() || !in_part(t, "23")) continue;
        const std::string position = document::position_code(text::rtrim(field(t, "indicatief")));
        // Rows at position "QQ" are removed on every call, and nothing takes their place.
        if (position == "QQ") {
            stale.push_back(n);
            continue;
        }
        // The first row seen of an item creates its entry, so items without a head row get one
        // too.
        item_rows& rows = items[text::left(field(t, "indicatief"), width)];
        if (position == "ZZ") {
            rows.fillers.push_back(n);
        } else {
            rows.last = n;
            if (head_row(t) && !rows.head) {
                rows.head = true;
                heads.push_back(text::left(field(t, "indicatief"), width));
            }
        }
    }
    // A filler that already closes its item stays: laying every filler again on each call
    // left a deleted record per item behind, so a document grew with every new item. A
    // filler stays physically after its item's rows, as copies of a selection expect.
    std::vector<std::string> missing;
    for (const std::string& key : heads) {
        item_rows& rows = items[key];
        // With rows at records 10 to 14 and one filler at 15, the filler stays. After a row is
        // added at 20 the filler is no longer behind it, so it is removed and a new one appended.
        // Clearing the list keeps a good filler out of the removal below.
        if (rows.fillers.size() == 1 && rows.fillers.front() > rows.last) {
            rows.fillers.clear();
            continue;
        }
        missing.push_back(key);
    }
    // What is left over goes: misplaced fillers, doubles, and fillers of items without a head row.
    for (const auto& [key, rows] : items)
        stale.insert(stale.end(), rows.fillers.begin(), rows.fillers.end());
    std::sort(stale.begin(), stale.end());
    for (long r : stale) {
        t.go(r);
        t.remove();
    }
    // The new fillers are appended after the removals, in the order in which the head rows were
    // met.
    for (const std::string& key : missing)
        append_filler(t, key);
    t.flush();
}

void bestek_content::legeregelsinvoegen(const std::string& item)
{
    xbase::position_guard keep(s_, {host_.name()});
    xbase::table& t = s_.select(host_.name());
    t.clear_filter();
    // In key order the rows of the item stand together, and the loop below relies on this: it
    // stops at the first row that does not match.
    t.set_order(document::tag_zp1);
    const int width = content::item_width(t);
    // A notice's keys carry a digit after the number the caller names: each key of the item
    // gets its own filler, and the other items' rows stay as they are.
    const int named = static_cast<int>(text::len(item));
    // A name longer than the item width could never equal the start of a key, so the whole
    // document is done instead.
    if (named > width) return legeregelsinvoegen();
    std::vector<std::string> heads;
    std::vector<long> fillers;
    if (document::seek_row(t, "23" + item))
        for (; !t.eof() && in_part(t, "23") && text::left(field(t, "indicatief"), named) == item;
             t.skip()) {
            const std::string position =
                document::position_code(text::rtrim(field(t, "indicatief")));
            // Record numbers are only noted here; deleting waits until the walk is over.
            if (position == "QQ" || position == "ZZ")
                fillers.push_back(t.recno());
            else if (const std::string key = text::left(field(t, "indicatief"), width);
                     head_row(t) && (heads.empty() || heads.back() != key))
                heads.push_back(key);
        }
    for (long r : fillers) {
        t.go(r);
        t.remove();
    }
    // Unlike the call for the whole document, this one lays every filler again, even one that was
    // in the right place. An item that is not found, or has no head row, gets none.
    for (const std::string& key : heads)
        append_filler(t, key);
    t.flush();
}

void bestek_content::setbedrijfsonderdeel()
{
    setbedrijfsonderdeel(document::item_number(field(doc(), "indicatief")));
}

void bestek_content::setbedrijfsonderdeel(const std::string& item)
{
    if (!w_.issap()) return;
    xbase::position_guard keep(s_, {host_.name()});
    xbase::table& t = s_.select(host_.name());
    if (!t.has_field("sapbo")) return;
    t.set_order(document::tag_zp1);
    // Judges the row the table stands on at the moment of the call, so it can be asked again after
    // each move.
    auto text_row = [&] {
        const std::string ind = field(t, "indicatief");
        return !t.eof() && in_part(t, "23") && document::item_number(ind) == item &&
               t.get("regelnr").as_number() == 1 &&
               document::position_code(text::rtrim(ind)) == "00";
    };
    if (!text_row()) {
        // The search arrives at the first row of the item, its head, and the text row is expected
        // right behind it. If it is not there, nothing is changed.
        if (!document::seek_row(t, "23" + item)) return;
        t.skip(1);
        if (!text_row()) return;
    }
    // The walk up to the heading leaves this row, so its record number is needed to come back and
    // write.
    const long own = t.recno();
    // A heading's text row carries the unit of the items below it; without a heading in
    // the part, the row before the part gives it.
    for (t.skip(-1); !t.bof(); t.skip(-1)) {
        if (!in_part(t, "23")) break;
        const std::string ind = field(t, "indicatief");
        if (!content::is_item(ind) && t.get("regelnr").as_number() == 1 &&
            document::position_code(text::rtrim(ind)) == "00")
            break;
    }
    // When the walk runs off the top of the table there is no row to take the unit from, and the
    // item gets an empty one.
    const xbase::value unit = t.bof() ? xbase::value(std::string()) : t.get("sapbo");
    t.go(own);
    t.set("sapbo", unit);
    // The row just in front of the text row gets the same unit, so the two do not differ.
    t.skip(-1);
    if (!t.bof()) t.set("sapbo", unit);
}

void bestek_content::kopregelcode(const std::string& part, std::string& key, std::string& caption,
                                  bool footer)
{
    struct header
    {
        const char* part;
        const char* key;
        const char* caption;
    };
    static const std::array<header, 19> headers{{
        {"00", "20010000", "algemeen"},
        {"03", "20010000", "administratie"},
        {"05", "20110000", "vrij gedeelte voor bestek"},
        {"06", "20110000", "vrij gedeelte voor bestek"},
        {"10", "20210000", "deel 1"},
        {"11", "20260000", "deel 1"},
        {"21", "20310000", "deel 2.1"},
        {"22", "20410000", "deel 2.2 verklaring"},
        {"23", "20510000", "deel 2.2 werkbeschrijving"},
        {"30", "20610000", "deel 3  bepalingen"},
        {"40", "20710000", "inschrijvingsbiljet"},
        {"32", "20870000", "vrij gedeelte na bestek"},
        {"38", "20930000", "vrij gedeelte voor inschrijvingsdocumenten"},
        {"39", "20810000", "inschrijvingsstaat"},
        {"42", "21010000", "kennisgevingsformulier"},
        {"44", "21110000", "veiligheids- en gezondheidsplan"},
        {"46", "21210000", "veiligheids- en gezondheidsdossier"},
        {"60", "21310000", "registratieformulieren"},
        {"50", "21410000", "bijdrageformulier"},
    }};
    // A part that is not in the table leaves key and caption as the caller passed them in, so the
    // caller's own values serve as the default.
    for (const header& h : headers) {
        if (part != h.part) continue;
        key = h.key;
        caption = h.caption;
        // For a footer of part "03" only the key changes; the caption stays "administratie".
        if (part == "03" && footer) key = "21010000";
        // From version 2005 on part "10" is called "deel 0", while part "11" keeps "deel 1";
        // before that both carry the same caption.
        if (part == "10" && l_.s_versie >= 2005) caption = "deel 0";
        return;
    }
}

} // namespace tarnok
