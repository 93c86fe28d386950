/*
 * Reads, stores and removes header texts, which are rows found by part and `indicatief`. The work
 * goes through `each_row`, which walks the visible rows without an index and puts the table back,
 * so the callers compare trimmed fields instead of seeking. `header_text` falls back from one key
 * to the next, and `write_header` replaces by removing and appending.
 */
#include "content/header_lines.h"

#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <functional>
#include <map>

namespace tarnok {

namespace {

std::string field(const xbase::table& t, const char* name)
{
    return text::alltrim(t.get(name).as_string());
}

// Visits every visible row in physical order; the table is put back afterwards.
void each_row(xbase::table& t, const std::function<void()>& visit)
{
    const xbase::position_guard keep(t);
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip())
        visit();
}

std::string title_of(const std::string& rich)
{
    std::string s = rtf::rtf2tekst(rich);
    // Line breaks go before the hyphens, so that "Alge- \r\nmene" first becomes "Alge- mene" and
    // then "Algemene".
    s = text::strtran(text::strtran(s, "\r", ""), "\n", "");
    return text::strtran(s, "- ", "");
}

} // namespace

std::vector<header_part> header_parts(xbase::table& doc, bool tender)
{
    static const std::vector<std::string> left_out = {"27", "29", "42", "44", "46",
                                                      "48", "60", "68", "80"};
    std::map<std::string, std::string> titles;
    each_row(doc, [&] {
        // The first title row of a part names it, later ones are ignored; the map sorts the parts
        // by code.
        if (!field(doc, "indicatief").empty() || doc.get("regelnr").as_number() != 1) return;
        const std::string part = field(doc, "bestekdeel");
        if (!titles.contains(part)) titles[part] = title_of(doc.get("tekstrtf").as_string());
    });
    std::vector<header_part> out;
    for (const auto& [part, title] : titles) {
        if (std::find(left_out.begin(), left_out.end(), part) != left_out.end()) continue;
        if (title.find("Zelfstandig") != std::string::npos) continue;
        if (part == "39") {
            if (tender) out.push_back({part, "Inschrijvingsstaat"});
            continue;
        }
        out.push_back({part, title});
    }
    return out;
}

std::string header_text(xbase::table& doc, const std::string& key)
{
    // For "0320300000" the tries are that key, "0020300000" and "0020010000". The first row found
    // ends the search even when its text is empty; only a missing row leads to the next key.
    std::vector<std::string> tries = {key};
    if (text::left(key, 2) == "03") tries.push_back("00" + key.substr(2));
    tries.push_back("0020010000");
    for (const std::string& k : tries) {
        std::string found;
        bool there = false;
        each_row(doc, [&] {
            if (there || field(doc, "bestekdeel") + field(doc, "indicatief") != k) return;
            there = true;
            found = doc.get("tekstrtf").as_string();
        });
        if (there) return found;
    }
    return {};
}

void write_header(xbase::table& doc, const std::string& key, const std::string& rich)
{
    const xbase::position_guard keep(doc);
    each_row(doc, [&] {
        if (field(doc, "bestekdeel") + field(doc, "indicatief") == key) doc.remove();
    });
    doc.append_blank();
    // The key needs at least its two part characters; the rest becomes `indicatief`.
    doc.set("bestekdeel", xbase::value(key.substr(0, 2)));
    doc.set("indicatief", xbase::value(key.substr(2)));
    doc.set("regelnr", xbase::value(0.0));
    doc.set("tekstrtf", xbase::value(rich));
}

void remove_part_headers(xbase::table& doc)
{
    each_row(doc, [&] {
        // Both tests on the key must hold: "20010000" goes, while "20010001" and "21010000" stay.
        const std::string k = field(doc, "indicatief");
        if (field(doc, "bestekdeel") == "00" && k.starts_with("20") && k.ends_with("0000"))
            doc.remove();
    });
}

} // namespace tarnok
