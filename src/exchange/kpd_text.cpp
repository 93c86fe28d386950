/*
 * Converts between the text forms of a KPD database and those of the document: lines of limited
 * width, marked fill-in fields, tab stops, quantity options and flagged units. The functions keep
 * no state, and where positions or character codes matter they go through `wide` and `narrow`, so
 * that one accented letter counts as one character and not as several bytes.
 */
#include "exchange/kpd_text.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <cmath>

namespace tarnok::kpd {

std::u32string wide(std::string_view s)
{
    std::u32string out;
    // `decode_utf8` moves `i` on itself, hence the loop without an increment.
    for (std::size_t i = 0; i < s.size();)
        out += text::decode_utf8(s, i);
    return out;
}

std::string narrow(std::u32string_view s)
{
    std::string out;
    for (char32_t c : s)
        text::append_utf8(out, c);
    return out;
}

std::span<const document_kind> document_kinds()
{
    static const document_kind kinds[] = {
        {"overeenkomst zonder open posten", "O", "N", "0"},
        {"overeenkomst met open posten", "O", "J", "0"},
        {"staat van meer werk zonder open posten", "O", "N", "2"},
        {"staat van meer werk met open posten", "O", "J", "2"},
        {"staat van minder werk", "O", "N", "3"},
        {"staat van meer en minder werk zonder open posten", "O", "N", "5"},
        {"staat van meer en minder werk met open posten", "O", "J", "5"},
        {"nota van inlichtingen", "N", "N", "0"},
    };
    return kinds;
}

std::vector<std::string> format_memo(std::string_view textv, long width)
{
    std::vector<std::string> lines;
    std::u32string rest = wide(textv);
    // A width of at least 1 means that each pass over a non-empty text removes a character, so the
    // loop ends.
    const std::size_t w = static_cast<std::size_t>(std::max(1L, width));
    do {
        const std::size_t cr = rest.find(U'\r');
        const std::size_t seg_end = cr == std::u32string::npos ? rest.size() : cr;
        if (seg_end > w) {
            // The search looks at the first `w` characters only, so the cut never exceeds the
            // width. With width 5, "een twee" has its blank at index 3 and is cut at 4, into "een
            // " and "twee".
            const std::size_t blank = rest.find_last_of(U' ', w - 1);
            const std::size_t cut = blank == std::u32string::npos ? w : blank + 1;
            lines.push_back(narrow(rest.substr(0, cut)));
            rest.erase(0, cut);
            continue;
        }
        // The carriage return goes along with its line, so a text that ends in one yields no extra
        // empty line.
        const std::size_t take = cr == std::u32string::npos ? rest.size() : cr + 1;
        lines.push_back(narrow(rest.substr(0, take)));
        rest.erase(0, take);
    } while (!rest.empty());
    return lines;
}

std::string invultekst(std::string_view line, std::string_view code)
{
    std::u32string l = wide(line);
    // Positions count from 1; a mark beyond the end first lengthens the line with blanks.
    auto put = [&l](long pos, char32_t mark) {
        if (pos < 1) return;
        if (l.size() < static_cast<std::size_t>(pos))
            l.resize(static_cast<std::size_t>(pos), U' ');
        l[static_cast<std::size_t>(pos - 1)] = mark;
    };
    auto at = [&l](long pos) {
        return pos >= 1 && static_cast<std::size_t>(pos) <= l.size()
                   ? l[static_cast<std::size_t>(pos - 1)]
                   : U'\0';
    };
    long first_b = 0, first_e = 0;
    // Each group of four digits holds a field's first and last position, and the marks overwrite
    // the characters just outside it. Code "0305" turns "abcdef" into "a{cde}". With "03050709"
    // the second field opens at position 6, where the first one closed, so "abcdefghij" becomes
    // "a{cde#ghi}".
    for (int g = 0; g < 3; ++g) {
        const std::string group = text::substr(code, g * 4 + 1, 4);
        if (text::len(group) < 4) break;
        const long b = static_cast<long>(text::val(text::left(group, 2)));
        const long e = static_cast<long>(text::val(text::right(group, 2)));
        if (g == 0) {
            first_b = b;
            first_e = e;
            if (b > 1) put(b - 1, U'{');
        } else if (b > 1) {
            put(b - 1, at(b - 1) == U'}' ? U'#' : U'{');
        }
        if (e >= 2 && e <= 49) put(e + 1, U'}');
    }
    // A field starting at position 1 has no character before it to overwrite, so its "{" is
    // inserted. This comes last because it shifts the line by one, which would displace the marks
    // of later groups. An end of 50 or more, as in "0150", gets no marks at all.
    if (text::len(code) >= 4 && first_e < 50 && first_b == 1 && (l.empty() || l[0] != U'{'))
        l.insert(l.begin(), U'{');
    return narrow(l);
}

std::string line_end(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') return std::string(line);
    return text::rtrim(line) + "\n";
}

std::string tab_text(std::string_view mm)
{
    std::string out;
    std::size_t start = 0;
    while (start <= mm.size()) {
        const std::size_t comma = mm.find(',', start);
        const std::string_view v = mm.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const double n = text::val(v);
        // Entries not above zero are dropped without leaving a separator: "25,0,40" becomes
        // "2520;4020".
        if (n > 0) {
            if (!out.empty()) out += ";";
            out += std::to_string(static_cast<long>(std::lround(n * 100 + 20)));
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

std::vector<quantity_option> parse_options(std::string_view s)
{
    std::vector<quantity_option> out;
    std::size_t pos = 0;
    while ((pos = s.find("[|", pos)) != std::string_view::npos) {
        const std::size_t close = s.find("|]", pos);
        if (close == std::string_view::npos) break;
        quantity_option o;
        auto field = [](std::string_view body, std::string_view name) {
            const std::string key = "|" + std::string(name) + "=";
            const std::size_t p = body.find(key);
            if (p == std::string_view::npos) return std::string();
            const std::size_t from = p + key.size();
            const std::size_t to = body.find('|', from);
            return std::string(body.substr(from, to == std::string_view::npos ? to : to - from));
        };
        // The slice runs from the "|" after "[" up to and including the "|" before "]", so the
        // first and last fields are also enclosed in bars and one search pattern fits all.
        const std::string_view body = s.substr(pos + 1, close - pos);
        o.line = static_cast<int>(text::val(field(body, "r")));
        o.unit = field(body, "e");
        o.quantity = field(body, "h");
        o.code = field(body, "a");
        // A formula follows the entry at once, before the next entry.
        const std::size_t next = s.find("[|", close);
        // The tail stops at the next "[|", so a formula is not credited to an earlier entry.
        const std::string_view tail = s.substr(
            close + 1, next == std::string_view::npos ? std::string_view::npos : next - close - 1);
        o.formula = field(tail, "f");
        o.decimals = field(tail, "fa");
        // A comma that separates entries ends up on the last field read: on the decimals when
        // there are any, otherwise on the formula.
        if (!o.decimals.empty() && o.decimals.back() == ',') o.decimals.pop_back();
        if (!o.formula.empty() && o.formula.back() == ',' && o.decimals.empty())
            o.formula.pop_back();
        out.push_back(std::move(o));
        pos = close + 2;
    }
    return out;
}

std::optional<quantity_option> option_for(const std::vector<quantity_option>& options, int line)
{
    for (const quantity_option& o : options)
        if (o.line == line) return o;
    return std::nullopt;
}

bool unflag_unit(std::string& unit)
{
    std::u32string u = wide(unit);
    // The first character alone decides; an unflagged unit is left untouched.
    if (u.empty() || u[0] <= 127) return false;
    for (char32_t& c : u)
        if (c >= 128) c -= 128;
    unit = narrow(u);
    return true;
}

std::string flag_unit(std::string_view unit)
{
    std::u32string u = wide(unit);
    // Shifting every character makes the change reversible: "m2", codes 109 and 50, becomes 237
    // and 178, and `unflag_unit` lowers both again.
    for (char32_t& c : u)
        c += 128;
    return narrow(u);
}

} // namespace tarnok::kpd
