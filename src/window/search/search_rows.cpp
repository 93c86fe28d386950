// Searching the rows of a document and the go-to lists.

#include "window/search/search_rows.h"

#include "document/document_table.h"
#include "platform/rtf/reader.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

namespace tarnok::search {

namespace {

std::string part_of(const xbase::table& t)
{
    return text::alltrim(t.get("bestekdeel").as_string());
}

} // namespace

std::string plain_text(const xbase::table& t)
{
    return rtf::rtf2tekst(t.get("tekstrtf").as_string());
}

// The result counts from 0 and is -1 for an empty text or no further match; `text::at` counts from
// 1. For "bc" in "abcabc" with `after` 1, the match at 1 is passed over and 4 comes back. An
// `after` of -1 includes a match at the very start.
long occurrence(const std::string& plain, const std::string& text, long after)
{
    const std::string hay = text::upper(plain), needle = text::upper(text);
    if (needle.empty()) return -1;
    for (long n = 1;; ++n) {
        const long at = text::at(needle, hay, n);
        if (at <= 0) return -1;
        if (at - 1 > after) return at - 1;
    }
}

// Walks on from the current row, which itself counts, and leaves the table on the row found; 0
// means the end was reached. A text starting with "PAG", in capitals or not, looks for layout code
// "1" instead of for words.
long find_row(xbase::table& t, const std::string& text)
{
    const std::string wanted = text::upper(text);
    const bool page_break = wanted.starts_with("PAG");
    // Field numbers and buffers are set up once, as the loop may read every row of the document.
    const int part_field = t.require_field("bestekdeel");
    const int key_field = t.require_field("indicatief");
    const int rtf_field = t.require_field("tekstrtf");
    std::string part, key, rtf;
    for (; !t.eof(); t.skip()) {
        if (page_break) {
            if (text::rtrim(t.get("opmaakcode").as_string()) == "1") return t.recno();
            continue;
        }
        t.get_text(rtf_field, rtf);
        std::string haystack = text::upper(rtf);
        t.get_text(part_field, part);
        // In part "23" an item can also be found by its number, its main code or its unit.
        if (text::alltrim(part) == "23") {
            t.get_text(key_field, key);
            haystack = text::left(key, 6) + t.get("hoofdcode").as_string() + haystack +
                       t.get("eenheid").as_string();
        }
        if (haystack.find(wanted) != std::string::npos) return t.recno();
    }
    return 0;
}

void go_start(xbase::table& t)
{
    t.set_order(std::string(document::tag_zp1));
    // Without a row of part "05" the near seek settles on the next one in the order.
    xbase::seek_options near;
    near.near = true;
    t.seek(xbase::value(std::string("05")), near);
}

long shown_row(xbase::table& t, long found, const tarnok::locals& l)
{
    // The caller's row is restored; just a record number goes back. Folded items, headings (sixth
    // character blank, as in "1234  ") and part "30" give the row after their head row, or the
    // head row itself when the table ends there.
    xbase::position_guard keep(t);
    t.go(found);
    const std::string part = part_of(t);
    const std::string key = t.get("indicatief").as_string();
    const bool head = t.get("regelnr").as_number() == 0;
    const bool folded = (l.fold_all == 1 && l.fold_romp == 1) || l.fold_all == 3;
    const bool heading = key.size() >= 6 && key[5] == ' ';
    if (!head || !((part == "23" && (folded || heading)) || part == "30")) return found;
    t.skip();
    return t.eof() ? found : t.recno();
}

goto_lists vulcombos(xbase::table& t, const tarnok::locals& l)
{
    goto_lists out;
    xbase::position_guard keep(t);
    t.set_order(std::string(document::tag_zp1));
    // A part's title is added when the part changes, so it comes once as long as the order keeps a
    // part's rows together.
    std::string last_part;
    for (t.go_top(); !t.eof(); t.skip()) {
        if (t.get("regelnr").as_number() != 0) continue;
        const std::string part = part_of(t);
        const std::string key = text::rtrim(t.get("indicatief").as_string());
        if (part == "23" || part == "30")
            if (!key.ends_with("00")) continue;
        if (part == "23") {
            out.items.push_back(text::left(t.get("indicatief").as_string(), 6));
        } else if (part == "30") {
            // The zeros of the lower levels are cut off: "050000" gives "05" and "051200" gives
            // "0512".
            const std::string six = text::left(t.get("indicatief").as_string(), 6);
            out.provisions.push_back(text::substr(six, 3, 4) == "0000" ? text::left(six, 2)
                                     : text::substr(six, 5, 2) == "00" ? text::left(six, 4)
                                                                       : six);
        } else if (part == "05" || part == "10" || part == "11" || part == "21" || part == "32" ||
                   part == "38") {
            if (part != last_part) {
                const std::string name =
                    part == "05"   ? "Vrije gedeelte voor bestek"
                    : part == "10" ? (l.s_versie >= 2005 ? "Deel 0. Totstandkoming overeenkomst"
                                                         : "Deel 1. Algemeen")
                    : part == "11" ? "Deel 1. Algemeen"
                    : part == "21" ? "Deel 2.1. Algemene gegevens"
                    : part == "32" ? "Vrije gedeelte na bestek"
                                   : "Vrije gedeelte voor inschrijvingsdocumenten";
                out.paragraphs.emplace_back(name, long(text::val(part)));
                last_part = part;
            }
            // Part and paragraph form one number: paragraph "02" of part "05" becomes 502, while
            // the part's title has 5.
            out.paragraphs.emplace_back("  " + text::left(key, 2),
                                        long(text::val(part + text::left(key, 2))));
        }
    }
    return out;
}

// Puts back the leading zero lost in the number: 5 gives "05", 502 gives "0502" and 1012 stays
// "1012".
std::string paragraph_key(long number)
{
    std::string s = std::to_string(number);
    if (s.size() == 1 || s.size() == 3) s.insert(0, "0");
    return s;
}

} // namespace tarnok::search
