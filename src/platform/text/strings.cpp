/*
 * Counts, cuts, searches and rewrites UTF-8 text by character while working on byte offsets
 * inside. sequence_length and next_char decide where a character ends, and counting, stepping and
 * decoding all rest on them, so malformed bytes get the same boundaries in each. A character
 * position is turned into a byte offset through advance and the text is then sliced; searches run
 * on bytes and turn a hit back into a 1-based position through char_position. Nothing is kept
 * between calls.
 */
#include "platform/text/strings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace text {

namespace {

constexpr char32_t replacement_char = 0xFFFD;

// True when the 8 bytes at `p` are all ASCII.
bool ascii8(const char* p)
{
    // The caller must have 8 readable bytes at `p`. memcpy allows any alignment, and the mask
    // tests the top bit of each byte, so byte order does not matter.
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return (w & 0x8080808080808080ULL) == 0;
}

bool is_continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Byte length a lead byte announces; 1 for bytes that cannot start a sequence, so
// that stray bytes count as one character each and every function agrees on it.
std::size_t sequence_length(unsigned char b)
{
    if (b < 0x80) return 1;
    // C0 and C1 could only start overlong forms and F5 and up only values past U+10FFFF, so they
    // fall through to 1.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 1;
}

// Byte position just past the character at `pos`.
std::size_t next_char(std::string_view s, std::size_t pos)
{
    const auto n = sequence_length(static_cast<unsigned char>(s[pos]));
    std::size_t end = pos + 1;
    // A sequence cut short ends at the first byte that does not continue it: E2 82 41 is one
    // character of two bytes, then "A". At least one byte is always passed, which keeps the loops
    // built on this moving.
    while (end < s.size() && end < pos + n && is_continuation(static_cast<unsigned char>(s[end])))
        ++end;
    return end;
}

// Byte position of the start of the character that ends at `pos` (pos > 0).
std::size_t prev_char(std::string_view s, std::size_t pos)
{
    std::size_t start = pos - 1;
    std::size_t back = 0;
    // Three steps back are enough, since the longest sequence has four bytes.
    while (start > 0 && back < 3 && is_continuation(static_cast<unsigned char>(s[start]))) {
        --start;
        ++back;
    }
    // Only accept the lead byte when its sequence really spans up to `pos`.
    if (next_char(s, start) == pos) return start;
    // The last byte belongs to no sequence and counts alone: in 41 80, stepping back from 2
    // reaches the "A", whose character ends at 1, so the answer is 1.
    return pos - 1;
}

std::size_t count_chars(std::string_view s, std::size_t from, std::size_t to)
{
    std::size_t n = 0;
    std::size_t i = from;
    while (i < to) {
        // Eight ASCII bytes are eight characters, so plain text is counted a block at a time. The
        // block must lie wholly before `to`.
        if (i + 8 <= to && ascii8(s.data() + i)) {
            i += 8;
            n += 8;
            continue;
        }
        if (static_cast<unsigned char>(s[i]) < 0x80)
            ++i;
        else
            i = next_char(s, i);
        ++n;
    }
    return n;
}

// Byte offset after at most `chars` characters, and how many characters that was.
std::pair<std::size_t, std::size_t> advance(std::string_view s, std::size_t chars)
{
    std::size_t i = 0;
    std::size_t n = 0;
    while (n < chars && i < s.size()) {
        // Both limits are needed: without the first a block could pass the number of characters
        // asked for, without the second it would read past the end.
        if (n + 8 <= chars && i + 8 <= s.size() && ascii8(s.data() + i)) {
            i += 8;
            n += 8;
            continue;
        }
        if (static_cast<unsigned char>(s[i]) < 0x80)
            ++i;
        else
            i = next_char(s, i);
        ++n;
    }
    // The count is below `chars` only when the text ran out; the padding functions derive the
    // number of fill characters from it.
    return {i, n};
}

// 1-based character position of byte offset `pos`.
long char_position(std::string_view s, std::size_t pos)
{
    return static_cast<long>(count_chars(s, 0, pos)) + 1;
}

void append_fill(std::string& out, char32_t fill, std::size_t count)
{
    if (fill < 0x80) {
        out.append(count, static_cast<char>(fill));
        return;
    }
    // A fill character of several bytes is encoded once and then repeated; `count` is in
    // characters, hence the multiplication in the reserve.
    std::string one;
    append_utf8(one, fill);
    out.reserve(out.size() + one.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        out += one;
}

std::size_t to_size(long n)
{
    // A negative count becomes 0 here; a bare cast would wrap it to a huge size.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

char32_t map_upper(char32_t c)
{
    if (c >= U'a' && c <= U'z') return c - 32;
    // ß (U+00DF) lies just below this bound and so stays as it is.
    if (c < 0xE0) return c;
    // Capitals sit 32 below their small letters in this block. U+00FF is left out because its
    // capital lies outside the block, at U+0178.
    if (c <= 0xFE) return c == 0xF7 ? c : c - 32; // à-þ except ÷
    switch (c) {
    case 0xFF:
        return 0x178; // ÿ
    case 0x153:
        return 0x152; // œ
    case 0x161:
        return 0x160; // š
    case 0x17E:
        return 0x17D; // ž
    default:
        return c;
    }
}

char32_t map_lower(char32_t c)
{
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32; // À-Þ except ×
    switch (c) {
    case 0x178:
        return 0xFF;
    case 0x152:
        return 0x153;
    case 0x160:
        return 0x161;
    case 0x17D:
        return 0x17E;
    default:
        return c;
    }
}

template <typename Map>
std::string map_case(std::string_view s, Map map, char ascii_from, char ascii_to, int delta)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const char b = s[i];
        if (static_cast<unsigned char>(b) < 0x80) {
            // ASCII bytes are shifted by `delta` without decoding; `map` sees only characters from
            // U+0080 up.
            out += (b >= ascii_from && b <= ascii_to) ? static_cast<char>(b + delta) : b;
            ++i;
            continue;
        }
        // decode_utf8 moves `i`, so the start is kept to copy the original bytes when decoding
        // fails. A genuine U+FFFD takes the same path and comes out unchanged too.
        const std::size_t start = i;
        const char32_t c = decode_utf8(s, i);
        if (c == replacement_char)
            out.append(s.substr(start, i - start)); // undecodable bytes stay as they were
        else
            append_utf8(out, map(c));
    }
    return out;
}

// Byte offset of the `occurrence`th non-overlapping `needle`, npos when absent.
std::size_t find_nth(std::string_view needle, std::string_view haystack, long occurrence)
{
    // An empty needle would match at each position without moving on, so it counts as absent.
    if (needle.empty() || occurrence < 1) return std::string_view::npos;
    std::size_t pos = 0;
    for (long k = 1;; ++k) {
        pos = haystack.find(needle, pos);
        if (pos == std::string_view::npos || k == occurrence) return pos;
        // Skipping the whole hit prevents overlap: the second "aa" in "aaaa" is at offset 2, not
        // 1.
        pos += needle.size();
    }
}

} // namespace

char32_t decode_utf8(std::string_view s, std::size_t& byte_pos)
{
    // `byte_pos` must be below s.size(); there is no check for the end of the text.
    const auto b0 = static_cast<unsigned char>(s[byte_pos]);
    if (b0 < 0x80) {
        ++byte_pos;
        return b0;
    }
    const std::size_t start = byte_pos;
    const std::size_t end = next_char(s, start);
    // The position moves before the sequence is judged, so a caller's loop also gets past
    // malformed bytes.
    byte_pos = end;
    const std::size_t n = sequence_length(b0);
    // A length of 1 at this point means a byte of 0x80 or above that cannot start a sequence; the
    // other test catches a sequence cut short.
    if (n == 1 || end - start != n) return replacement_char;
    // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
    // For E2 82 AC this gives 2, then 0x82, then 0x20AC, the euro sign.
    char32_t c = b0 & (0xFF >> (n + 1));
    for (std::size_t i = start + 1; i < end; ++i)
        c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t min_for_length[] = {0, 0, 0x80, 0x800, 0x10000};
    // E0 80 80, for example, has the right shape but yields 0, below the 0x800 that three bytes
    // must reach.
    if (c < min_for_length[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return replacement_char;
    return c;
}

void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The upper bits go in the lead byte and the low six in the next: U+00E9 becomes C3 A9.
        const char buf[2] = {static_cast<char>(0xC0 | (c >> 6)),
                             static_cast<char>(0x80 | (c & 0x3F))};
        out.append(buf, 2);
    } else if (c < 0x10000) {
        // The replacement character also takes three bytes, so the surrogate can be swapped within
        // this branch.
        if (c >= 0xD800 && c <= 0xDFFF) c = replacement_char;
        const char buf[3] = {static_cast<char>(0xE0 | (c >> 12)),
                             static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                             static_cast<char>(0x80 | (c & 0x3F))};
        out.append(buf, 3);
    } else if (c <= 0x10FFFF) {
        const char buf[4] = {
            static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        out.append(buf, 4);
    } else {
        // Goes one level deep at most, as the replacement character is encoded by the three-byte
        // branch.
        append_utf8(out, replacement_char);
    }
}

std::size_t byte_offset(std::string_view s, std::size_t chars)
{
    return advance(s, chars).first;
}

std::size_t len(std::string_view s)
{
    return count_chars(s, 0, s.size());
}

std::string substr(std::string_view s, long start, long count)
{
    // Raising `start` does not shorten `count`: substr("abc", -1, 2) is "ab". It also keeps the
    // cast below from wrapping.
    if (start < 1) start = 1;
    const std::size_t from = byte_offset(s, static_cast<std::size_t>(start - 1));
    // A negative count means the rest of the text only here; left and stuff turn it into 0.
    if (count < 0) return std::string(s.substr(from));
    const std::string_view rest = s.substr(from);
    return std::string(rest.substr(0, byte_offset(rest, static_cast<std::size_t>(count))));
}

std::string left(std::string_view s, long count)
{
    return std::string(s.substr(0, byte_offset(s, to_size(count))));
}

std::string right(std::string_view s, long count)
{
    // Walks back from the end, so the cost follows `count` and not the length of the text. A count
    // past the start gives the whole text, zero or less an empty one.
    std::size_t pos = s.size();
    for (long k = 0; k < count && pos > 0; ++k)
        pos = prev_char(s, pos);
    return std::string(s.substr(pos));
}

std::string padr(std::string_view s, long width, char32_t fill)
{
    const std::size_t w = to_size(width);
    // One pass gives both the cut point and the number of characters present. `have` never exceeds
    // `w`, so the subtraction below cannot wrap: "abc" in 5 gets two fills, "abcdef" in 3 is cut
    // to "abc".
    const auto [cut, have] = advance(s, w);
    std::string out;
    out.reserve(cut + (w - have));
    out.append(s.substr(0, cut));
    if (have < w) append_fill(out, fill, w - have);
    return out;
}

std::string padl(std::string_view s, long width, char32_t fill)
{
    const std::size_t w = to_size(width);
    const auto [cut, have] = advance(s, w);
    std::string out;
    out.reserve(cut + (w - have));
    if (have < w) append_fill(out, fill, w - have);
    // Text that is too long loses its right end here as well: padl("abcdef", 3) is "abc", not
    // "def".
    out.append(s.substr(0, cut));
    return out;
}

std::string padc(std::string_view s, long width, char32_t fill)
{
    const std::size_t w = to_size(width);
    const auto [cut, have] = advance(s, w);
    // An odd spare character goes to the right: "abc" in 6 has three to spare, one before and two
    // after.
    const std::size_t before = (w - have) / 2;
    std::string out;
    out.reserve(cut + (w - have));
    append_fill(out, fill, before);
    out.append(s.substr(0, cut));
    append_fill(out, fill, w - have - before);
    return out;
}

std::string ltrim(std::string_view s)
{
    const auto pos = s.find_first_not_of(' ');
    return pos == std::string_view::npos ? std::string() : std::string(s.substr(pos));
}

std::string rtrim(std::string_view s)
{
    const auto pos = s.find_last_not_of(' ');
    return pos == std::string_view::npos ? std::string() : std::string(s.substr(0, pos + 1));
}

std::string alltrim(std::string_view s)
{
    const auto first = s.find_first_not_of(' ');
    // Text of blanks only must leave here, since the length below needs two real positions.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

long at(std::string_view needle, std::string_view haystack, long occurrence)
{
    const auto pos = find_nth(needle, haystack, occurrence);
    return pos == std::string_view::npos ? 0 : char_position(haystack, pos);
}

long rat(std::string_view needle, std::string_view haystack, long occurrence)
{
    // Also spares the search when the needle cannot fit.
    if (needle.empty() || occurrence < 1 || needle.size() > haystack.size()) return 0;
    std::size_t end = haystack.size();
    for (long k = 1;; ++k) {
        // Each search sees only the text before the previous hit, so hits do not overlap. Counting
        // from the end can pick other places than `at`: the first "aa" in "aaa" is at position 2
        // here and at 1 there.
        const auto pos = haystack.substr(0, end).rfind(needle);
        if (pos == std::string_view::npos) return 0;
        if (k == occurrence) return char_position(haystack, pos);
        end = pos;
    }
}

long occurs(std::string_view needle, std::string_view haystack)
{
    // With an empty needle the loop below would find offset 0 again without end.
    if (needle.empty()) return 0;
    long n = 0;
    for (auto pos = haystack.find(needle); pos != std::string_view::npos;
         pos = haystack.find(needle, pos + needle.size()))
        ++n;
    return n;
}

std::string stuff(std::string_view s, long start, long count, std::string_view insert)
{
    if (start < 1) start = 1;
    const std::size_t from = byte_offset(s, static_cast<std::size_t>(start - 1));
    // The count is measured from `from` and stops at the end of the text, so `to` stays in range.
    // For stuff("abcdef", 2, 3, "X") the offsets are 1 and 4, giving "aXef".
    const std::size_t to = from + byte_offset(s.substr(from), to_size(count));
    std::string out;
    out.reserve(s.size() - (to - from) + insert.size());
    out.append(s.substr(0, from));
    out.append(insert);
    out.append(s.substr(to));
    return out;
}

std::string strtran(std::string_view s, std::string_view find, std::string_view replacement)
{
    // An empty `find` matches without advancing, so the text goes back unchanged.
    if (find.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    for (auto pos = s.find(find); pos != std::string_view::npos; pos = s.find(find, from)) {
        out.append(s.substr(from, pos - from));
        out.append(replacement);
        // The search resumes in the source after the hit, so inserted text is not searched again:
        // replacing "a" by "aa" in "aa" gives "aaaa" and ends.
        from = pos + find.size();
    }
    out.append(s.substr(from));
    return out;
}

std::string chrtran(std::string_view s, std::string_view from, std::string_view to)
{
    // A character listed twice in `from` keeps its first mapping, as in xBase.
    struct entry
    {
        // Both views point into the arguments and hold only during the call.
        std::string_view find;
        std::string_view replace; // empty: remove
    };
    std::vector<entry> map;
    std::size_t t = 0;
    for (std::size_t f = 0; f < from.size();) {
        const std::size_t f_end = next_char(from, f);
        std::string_view replace;
        // A repeated character in `from` still uses up its place in `to`: chrtran("abc", "aab",
        // "xyz") pairs b with z and gives "xzc".
        if (t < to.size()) {
            const std::size_t t_end = next_char(to, t);
            replace = to.substr(t, t_end - t);
            t = t_end;
        }
        const std::string_view find = from.substr(f, f_end - f);
        if (std::none_of(map.begin(), map.end(), [&](const entry& e) { return e.find == find; }))
            map.push_back({find, replace});
        f = f_end;
    }
    std::string out;
    out.reserve(s.size());
    if (std::all_of(from.begin(), from.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        // Only an ASCII byte can be an ASCII character (a byte of a longer one is 0x80 or
        // above), so the text is mapped byte by byte, the unmapped runs copied whole.
        std::array<const entry*, 0x80> of{};
        // The table points into `map`, which must not grow from here on.
        for (const entry& e : map)
            of[static_cast<unsigned char>(e.find[0])] = &e;
        // `run` is the start of the text not yet copied; it is written out just before a mapped
        // byte and once more after the loop.
        std::size_t run = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto b = static_cast<unsigned char>(s[i]);
            if (b >= 0x80 || !of[b]) continue;
            out.append(s.substr(run, i - run));
            out.append(of[b]->replace);
            run = i + 1;
        }
        out.append(s.substr(run));
        return out;
    }
    // With a longer character in `from`, whole characters are compared, so that part of one is not
    // taken for another.
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t end = next_char(s, i);
        const std::string_view c = s.substr(i, end - i);
        const auto hit =
            std::find_if(map.begin(), map.end(), [&](const entry& e) { return e.find == c; });
        out.append(hit == map.end() ? c : hit->replace);
        i = end;
    }
    return out;
}

std::string replicate(std::string_view s, long times)
{
    std::string out;
    // Returning early also keeps a negative count out of the size computed below.
    if (times <= 0 || s.empty()) return out;
    out.reserve(s.size() * static_cast<std::size_t>(times));
    for (long k = 0; k < times; ++k)
        out.append(s);
    return out;
}

std::string space(long count)
{
    return std::string(to_size(count), ' ');
}

std::string upper(std::string_view s)
{
    return map_case(s, map_upper, 'a', 'z', -32);
}

std::string lower(std::string_view s)
{
    return map_case(s, map_lower, 'A', 'Z', 32);
}

char upper_ascii(char c)
{
    // Works on the byte alone without a locale, so bytes of 0x80 and above pass through unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string upper_ascii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = upper_ascii(c);
    return out;
}

std::string lower_ascii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = lower_ascii(c);
    return out;
}

namespace {

std::string_view trimmed(std::string_view s, trimming ignore)
{
    if (ignore == trimming::none) return s;
    const char* blanks = ignore == trimming::both_and_tabs ? " \t" : " ";
    const auto last = s.find_last_not_of(blanks);
    // Once blank text has left here, the search for the first non-blank below is sure to find one.
    if (last == std::string_view::npos) return {};
    s = s.substr(0, last + 1);
    return ignore == trimming::right ? s : s.substr(s.find_first_not_of(blanks));
}

} // namespace

bool same_nocase(std::string_view a, std::string_view b, trimming ignore)
{
    // Compares mapped copies, so é equals É, at the cost of building two strings on each call.
    return upper(trimmed(a, ignore)) == upper(trimmed(b, ignore));
}

bool same_nocase_ascii(std::string_view a, std::string_view b)
{
    // Field lookups by name run this for every field of every row: kept inline.
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    // The sizes must be compared first: std::equal reads as many characters from `b` as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return x == y || up(x) == up(y);
           });
}

std::string xml_escaped(std::string_view text)
{
    std::string out;
    // Each source byte is handled once, so the ampersands added are not escaped again, but an
    // entity already in the text is. Bytes of longer characters never equal these five ASCII ones.
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace text
