/*
 * Works out how wide a row's text is, where its fill-in fields between braces lie, and how the
 * text is shown or stored. Columns count from 1, and field positions travel as pairs of
 * two-character numbers, which the caret and delete code turn back into columns. The functions
 * depend only on their arguments and keep no state.
 */
#include "window/editor/line_text.h"

#include "platform/text/strings.h"

#include <vector>

namespace tarnok::line_text {

namespace {

bool starts(std::string_view s, std::initializer_list<const char*> prefixes)
{
    for (const char* p : prefixes)
        if (s.starts_with(p)) return true;
    return false;
}

bool one_of(const std::string& part, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (part == p) return true;
    return false;
}

int default_field_end(const std::string& part)
{
    if (part == "23") return 50;
    if (part == "60") return 99;
    return 65;
}

struct field_span
{
    long first, last;
};

// Pairs the nth "{" with the nth "}" for at most three fields. In "ab{cd}" the braces are at 3 and
// 6, giving 4 to 5; a field left open runs to the part's default end.
std::vector<field_span> fields_of(const line& l)
{
    std::vector<field_span> out;
    for (long i = 1; i <= 3; ++i) {
        const long open = text::at("{", l.tekst, i);
        if (open == 0) break;
        const long close = text::at("}", l.tekst, i);
        out.push_back({open + 1, close > 0 ? close - 1 : default_field_end(l.bestekdeel)});
    }
    return out;
}

std::string two_digits(long n)
{
    // A single digit comes out with a blank before it, " 7", which std::stol reads as 7. Only two
    // characters remain, so positions above 99 do not fit.
    const std::string s = "0" + text::padl(std::to_string(n), 10);
    return s.substr(s.size() - 2);
}

} // namespace

std::string suffix(std::string_view indicatief)
{
    return text::right(text::rtrim(indicatief), 2);
}

int width(const line& l)
{
    const std::string& part = l.bestekdeel;
    const std::string code = text::rtrim(l.indicatief);
    if (part == "23") {
        if (starts(code, {"91"}) && code.ends_with("00") && (l.regelnr == 0 || l.regelnr == 1) &&
            !(suffix(code) == "CC" && l.aard_regel != "W"))
            return 30;
        return 50;
    }
    if (part == "30") return 59;
    if (one_of(part, {"42", "44", "46", "48", "68"})) return 100;
    if (part == "60") return starts(code, {"10", "15", "20", "47", "62", "70"}) ? 50 : 100;
    if (part == "27" || part == "29") return 50;
    return 65;
}

std::string bepaalinvultekst(const line& l)
{
    const auto fields = fields_of(l);
    if (fields.empty()) return two_digits(1);
    std::string out;
    for (const auto& f : fields)
        out += two_digits(f.first) + two_digits(f.last);
    return out;
}

// With fields 4 to 7 and 12 to 15, column 2 goes to 4, 9 to 12 and 20 to 16. Column 8, just behind
// a field, is allowed.
int controlexpos(const line& l, int caret_column, bool isbasis)
{
    if (isbasis && l.bestekdeel == "60") return caret_column;
    if (text::at("{", l.tekst) == 0) return caret_column;
    // Read back through the two-digit encoding, as every user of the positions does.
    const std::string positions = bepaalinvultekst(l);
    std::vector<field_span> fields;
    for (std::size_t i = 0; i + 4 <= positions.size(); i += 4)
        fields.push_back(
            {std::stol(positions.substr(i, 2)), std::stol(positions.substr(i + 2, 2))});
    long column = caret_column;
    if (column < fields.front().first) return static_cast<int>(fields.front().first);
    if (column > fields.back().last + 1) return static_cast<int>(fields.back().last + 1);
    for (std::size_t i = 0; i + 1 < fields.size(); ++i)
        if (column > fields[i].last + 1 && column < fields[i + 1].first)
            return static_cast<int>(fields[i + 1].first);
    return static_cast<int>(column);
}

std::string tekst2afdruk(const line& l, bool isbasis, bool keep_breaks)
{
    std::string out = text::left(l.tekst, width(l));
    // Each brace is replaced by one blank, so the columns stay the same.
    if (!(isbasis && l.bestekdeel == "60")) out = text::chrtran(out, "{}", "  ");
    if (!keep_breaks) out = text::chrtran(out, "\r\n", "  ");
    if (l.regelnr == 0 && !one_of(l.bestekdeel, {"23", "42", "44", "46", "48", "68"}))
        out = text::upper(out);
    return out;
}

// Leaves one line that ends in one break: "ab" gets a line feed, and "ab\r\ncd" becomes "ab\r". A
// carriage return is looked for first, and an empty text gives a lone line feed.
std::string checklf(std::string_view text)
{
    if (const auto cr = text.find('\r'); cr != std::string_view::npos)
        return std::string(text.substr(0, cr + 1));
    if (const auto lf = text.find('\n'); lf != std::string_view::npos)
        return std::string(text.substr(0, lf + 1));
    return std::string(text) + "\n";
}

} // namespace tarnok::line_text
