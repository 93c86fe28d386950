/*
 * Rewrites the rows of an open table in place, part by part: the text of a line group is gathered
 * into `tekstrtf` of its first row, and the rows it came from are deleted. The steps collect
 * record numbers with `rows_where` before they visit rows, so their own changes do not disturb the
 * scan. `convert_rows` keeps a set order, because later steps delete rows whose text earlier ones
 * still read. The set of joined item rows is filled by `join_item_texts` and used up by
 * `finish_parts`, which deletes them.
 */
#include "document/conversion_steps.h"

#include "document/conversion_steps_p.h"
#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <set>

namespace tarnok::document {

using namespace detail;

namespace {

std::string part_of(const xbase::table& t)
{
    return t.get("bestekdeel").as_string();
}
double line_of(const xbase::table& t)
{
    return t.get("regelnr").as_number();
}
std::string code(const xbase::table& t, const char* field)
{
    return t.get(field).as_string();
}
bool in(const std::string& part, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (part == p) return true;
    return false;
}

// Two steps may name the same row, so one that is already deleted is passed over. The table is
// left on the last row visited, not where it was.
void remove_rows(xbase::table& t, const std::vector<long>& rows)
{
    for (long n : rows) {
        t.go(n);
        if (!t.deleted()) t.remove();
    }
}

// With `tekst` emptied, a later step that reads it from this row finds nothing, so a row can be
// converted from it only once.
void store(xbase::table& t, const std::string& text)
{
    t.set("tekstrtf", text);
    t.set("tekst", "");
}

// Joins the texts of the rows that follow the current one while `same` holds.
std::string joined(xbase::table& t, std::string text, const std::function<bool()>& same,
                   const std::function<bool()>& skip = {},
                   const std::function<std::string()>& row_text = {})
{
    // The row numbers are collected while the table still stands on the first row. Afterwards it
    // stands on the last row visited, so callers go back to the first row before they store.
    for (long n : following_rows(t, same)) {
        t.go(n);
        // A skipped row leaves its text out but does not end the group.
        if (skip && skip()) continue;
        text = join_line(text, row_text ? row_text() : tekst_of(t));
    }
    return text;
}

// Step: notes of the modules, whose line 10 takes the text of the lines after it.
void join_notes(xbase::table& t)
{
    auto is_note = [&] {
        const std::string pos = position_code(code(t, "indicatief"));
        return pos == "OA" || pos == "OB" || pos == "OC";
    };
    for (long n : rows_where(t, [&] { return is_note() && line_of(t) == 10; })) {
        t.go(n);
        const std::string key = key_of(t);
        std::string text = joined(t, tekst_of(t), [&] { return key_of(t) == key; });
        t.go(n);
        store(t, trim_end(text));
    }
    // Deleted after the loop, which still reads their texts.
    remove_rows(t, rows_where(t, [&] { return is_note() && line_of(t) > 10; }));
}

// Steps: paragraphs of the free parts and part 0 and 1, and the provisions of part 3.
void join_paragraphs(xbase::table& t, const std::string& last_paragraaf_10)
{
    auto text_part = [&] {
        return in(part_of(t), {"05", "10", "11", "21", "32", "38", "42", "44", "46", "48", "68"});
    };
    auto at_sign = [&] { return text::ltrim(tekst_of(t)).starts_with("@"); };
    for (long n : rows_where(t, [&] { return text_part() && line_of(t) <= 1; })) {
        t.go(n);
        const std::string key = key_of(t);
        std::string text = tekst_of(t);
        const bool head = line_of(t) == 0;
        if (!head)
            text = joined(
                t, text, [&] { return key_of(t) == key; }, at_sign);
        t.go(n);
        text = trim_end_fully(text);
        store(t, head ? remove_chars(text::upper(text), "\r") : text);
        const std::string part = part_of(t);
        const std::string chapter = text::left(code(t, "indicatief"), 2);
        // Chapters are compared as two-character text: with "07" as the last one, "07" is marked
        // and "08" is not. A blank chapter would sort before the digits and be marked too, hence
        // the test for it.
        const bool fixed =
            !text::alltrim(chapter).empty() &&
            ((part == "10" && chapter <= last_paragraaf_10) || (part == "11" && chapter <= "06") ||
             (part == "21" && chapter <= "02"));
        if (fixed) t.set("niet", "MV");
    }
    // Rows of part 22 are not joined: each keeps its own text, stripped of line ends.
    for (long n : rows_where(t, [&] { return part_of(t) == "22"; })) {
        t.go(n);
        const std::string text = remove_chars(tekst_of(t), "\r\n");
        store(t, line_of(t) == 0 ? text::upper(text) : text);
    }
    for (long n : rows_where(t, [&] {
             return part_of(t) == "30" && line_of(t) <= 1 && code(t, "opmaakcode") != "L";
         })) {
        t.go(n);
        const std::string key = key_of(t);
        std::string text = tekst_of(t);
        if (line_of(t) == 1)
            text = joined(
                t, text, [&] { return key_of(t) == key && line_of(t) > 1; }, at_sign);
        t.go(n);
        text = trim_end(text);
        if (position_code(code(t, "indicatief")) == "00")
            text = remove_chars(text::upper(text), "\r");
        store(t, text);
    }
}

// Steps: calculation lines of part 23, extra claims (27) and discounts (29).
void join_calculation_lines(xbase::table& t, bool multi_layer)
{
    auto calc = [&] { return part_of(t) == "23" && position_code(code(t, "indicatief")) == "CC"; };
    for (long n : rows_where(t, [&] { return calc() && line_of(t) == 1; })) {
        t.go(n);
        // Package and main code belong to the key, so lines of one item that differ in either form
        // separate texts.
        const std::string key = key_of(t) + code(t, "wpakket") + code(t, "hoofdcode");
        std::string text = joined(
            t, first50(t),
            [&] { return key_of(t) + code(t, "wpakket") + code(t, "hoofdcode") == key; }, {},
            [&] { return first50(t); });
        t.go(n);
        text = trim_end(text);
        // Outside kind "W" and without the multi-layer setting the joined text is cut back to 50
        // characters on one line, so text of the later rows survives only as far as it fits.
        if (code(t, "aard_regel") != "W" && !multi_layer)
            text = text::rtrim(remove_chars(text::left(text, 50), "\r\n"));
        store(t, text);
    }
    remove_rows(t, rows_where(t, [&] { return calc() && line_of(t) > 1; }));

    auto claims = [&] { return in(part_of(t), {"27", "29"}); };
    for (long n : rows_where(t, [&] { return claims() && line_of(t) == 1; })) {
        t.go(n);
        // Claims can share a line code; `wpakket` then keeps their texts apart.
        const std::string key = key_of(t) + code(t, "wpakket");
        std::string text = joined(
            t, first50(t), [&] { return key_of(t) + code(t, "wpakket") == key; }, {},
            [&] { return first50(t); });
        t.go(n);
        store(t, trim_end(text));
    }
    remove_rows(t, rows_where(t, [&] { return claims() && line_of(t) > 1; }));
}

bool has_nine(const std::string& s)
{
    return s.find('9') != std::string::npos;
}
// Characters five and six decide, as in "123499".
bool free_main_code(const xbase::table& t)
{
    return text::substr(code(t, "hoofdcode"), 5, 2) == "99";
}

// Lengths of the fill-in fields of a text, joined by ",".
std::string field_lengths(const std::string& text, int code_aanw)
{
    // Positions count characters from 1, not bytes, so a letter of several bytes before a brace
    // does not shift the result.
    std::vector<long> opens, closes;
    long pos = 1;
    for (std::size_t b = 0; b < text.size();) {
        const char c = text[b];
        if (c == '{') opens.push_back(pos);
        if (c == '}') closes.push_back(pos);
        text::decode_utf8(text, b);
        ++pos;
    }
    std::string out;
    for (std::size_t i = 0; i < opens.size(); ++i) {
        // The n-th opening brace is paired with the n-th closing one: "{ab}" gives 4 - 1 - 1 = 2.
        // Without a closing brace the length is the rest of the first 50 characters plus
        // `code_aanw` + 1 times 50: a brace at position 11 with `code_aanw` 1 gives 39 + 100 =
        // 139.
        const long length =
            i < closes.size() ? closes[i] - opens[i] - 1 : (code_aanw + 1) * 50 + (50 - opens[i]);
        out += (out.empty() ? "" : ",") + std::to_string(length);
    }
    return out;
}

// Steps: the text rows of the items, with their fill-in rows and fields.
void join_item_texts(xbase::table& t, std::set<long>& joined_rows)
{
    auto item_row = [&] { return part_of(t) == "23"; };
    // This is a text comparison: digits sort before letters, so codes such as CC and FF fall
    // outside.
    auto up_to_99 = [&] { return position_code(code(t, "indicatief")) <= "99"; };
    // This pass must come first. As kind 1 these rows begin a text of their own; left at kind 9,
    // the loop below could append them to the row before.
    for (long n : rows_where(t, [&] {
             return item_row() && up_to_99() && line_of(t) > 1 &&
                    !text::alltrim(code(t, "eenheid")).empty() && code(t, "aard_regel") == "9" &&
                    (has_nine(code(t, "defi_inh")) || free_main_code(t));
         })) {
        t.go(n);
        t.set("aard_regel", "1");
        t.set("tekst", "{" + tekst_of(t));
    }

    auto text_row = [&] {
        if (!item_row()) return false;
        const std::string ind = code(t, "indicatief");
        const std::string pos = position_code(ind);
        if (pos == "CC") return false;
        const std::string kind = code(t, "aard_regel");
        const bool nine = kind == "9";
        // A kind 9 row begins a text only through `code_aanw`, version "*", a 9 in `defi_inh` or
        // its line number. Other kind 9 rows are continuations.
        return kind == "0" || kind == "1" || kind == "4" || kind == "5" ||
               (nine && !text::alltrim(code(t, "code_aanw")).empty()) ||
               (nine && code(t, "versie_rb") == "*") || has_nine(code(t, "defi_inh")) ||
               line_of(t) == 0 || (line_of(t) == 1 && pos == "00");
    };
    for (long n : rows_where(t, text_row)) {
        // Already appended to an earlier row; handling it again would store its text twice.
        if (joined_rows.count(n)) continue;
        t.go(n);
        std::string text = first50(t);
        if (line_of(t) > 0) {
            const std::string key = key_of(t);
            const std::string version = code(t, "versie_rb");
            // The run ends at the first row with another key, kind or version, or with a
            // `code_aanw` of its own.
            for (long f : following_rows(t, [&] {
                     return key_of(t) == key && code(t, "aard_regel") == "9" &&
                            text::alltrim(code(t, "code_aanw")).empty() &&
                            code(t, "versie_rb") == version;
                 })) {
                t.go(f);
                // The pieces are put together without a blank or a hyphen rule, unlike in
                // `join_line`.
                text += first50(t);
                joined_rows.insert(f);
            }
            t.go(n);
        } else {
            text = text::left(remove_chars(text, "\r\n"), 50);
        }
        // Line feeds become blanks first, so that carriage returns are the only line breaks left
        // when each is written as CR LF below.
        text = text::rtrim(text::strtran(text, "\n", " "));
        if (text.ends_with("\r")) text.pop_back();

        const std::string ind = code(t, "indicatief");
        const bool defi_nine = has_nine(code(t, "defi_inh"));
        const bool tail_heading =
            text::left(ind, 1) == "9" && text::left(code(t, "hoofdcode"), 6) == "000000";
        if (code(t, "aard_regel") == "9" && !text.starts_with("{") &&
            text::substr(ind, 6, 1) != " " && line_of(t) > 0 && up_to_99() && !free_main_code(t) &&
            !defi_nine && !tail_heading)
            text = "{" + text;
        if (defi_nine && !text.starts_with("{")) text = "{" + text;

        const int aanw = static_cast<int>(text::val(code(t, "code_aanw")));
        // "{naar keuze" with `code_aanw` 1 gives 49 + 100 = 149. The list is cut at 20 characters,
        // so with many fields the last lengths drop out.
        t.set("maxvrij", text::left(field_lengths(text, aanw), 20));
        // A field opened at the very end has no text yet; the dots give it content and do not
        // count in the lengths above.
        if (text.ends_with("{")) text += ".....";
        t.set("tekst", "");
        t.set("tekstrtf", text::strtran(text, "\r", "\r\n"));
    }
}

// Steps: rows left over from the older layout, the tariff list and registration forms.
void finish_parts(xbase::table& t, const std::set<long>& joined_rows)
{
    remove_rows(t, {joined_rows.begin(), joined_rows.end()});
    // This also removes the "@" lines that `join_paragraphs` left out of the texts.
    remove_rows(t, rows_where(t, [&] {
                    return in(part_of(t), {"05", "10", "11", "21", "30", "32", "38", "42", "44",
                                           "46", "48", "68"}) &&
                           line_of(t) > 1;
                }));
    // Rows with a two-character line code go whatever their line number, even when an earlier step
    // stored their text.
    remove_rows(t, rows_where(t, [&] {
                    return in(part_of(t), {"05", "10", "11", "21", "23", "30", "32", "38"}) &&
                           text::len(text::alltrim(code(t, "indicatief"))) == 2;
                }));
    // These parts are converted row by row, without joining. In part 60 a tab replaces the eight
    // blanks before a colon.
    for (long n : rows_where(t, [&] { return in(part_of(t), {"80", "60"}); })) {
        t.go(n);
        std::string text = text::rtrim(remove_chars(tekst_of(t), "\r\n"));
        if (part_of(t) == "60") text = text::strtran(text, "        :", "\t:");
        store(t, text);
    }
    // Compared as text: "05" stays, "06" goes.
    remove_rows(t, rows_where(t, [&] {
                    return part_of(t) == "60" && text::left(code(t, "indicatief"), 2) > "05";
                }));
    // From here on no step may read `tekst` of these parts.
    for (long n : rows_where(t, [&] { return in(part_of(t), {"22", "23", "30"}); })) {
        t.go(n);
        t.set("tekst", "");
    }
}

} // namespace

void convert_rows(xbase::table& t, const document_settings& settings,
                  const conversion_options& options)
{
    // The settings are read before any row changes; a missing record counts as off.
    const bool multi_layer = seek_row(t, "0200") && t.get("btw").as_number() == 1;
    const bool open_agreement = seek_row(t, "0010") && t.get("code_aanw").as_string() == "J" &&
                                t.get("opmaakcode").as_string() == "O";
    // `catalogue_year` gives 90 and 95 for the older catalogues, which compare below 2005 and so
    // get "11"; 2010 gets "07".
    const std::string last10 = options.last_paragraaf_10.empty()
                                   ? (catalogue_year(t) >= 2005 ? "07" : "11")
                                   : options.last_paragraaf_10;
    join_notes(t);
    join_paragraphs(t, last10);
    join_calculation_lines(t, multi_layer);
    std::set<long> joined_rows;
    join_item_texts(t, joined_rows);
    finish_parts(t, joined_rows);
    // The values stand in the old part 40 rows, which the replacement below deletes.
    const tender_values tender = read_tender_values(t);
    if (!options.paste) {
        replace_tender_documents(t, settings, options, tender, open_agreement);
        join_header_lines(t);
    }
}

} // namespace tarnok::document
