/*
 * Matches a field against a typed text by cutting the pattern at its stars and placing the pieces
 * from left to right. `text_matcher` does the cutting once, so one matcher can serve many fields;
 * the free functions build a matcher for each call.
 */
#include "explorer/search_match.h"

#include "platform/text/strings.h"

namespace tarnok {

namespace {

bool ascii(std::string_view s)
{
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

std::u32string chars(std::string_view s)
{
    std::u32string out;
    std::size_t at = 0;
    while (at < s.size())
        out.push_back(text::decode_utf8(s, at));
    return out;
}

// "?" is a wildcard in the pattern piece only; in the field it is an ordinary character.
template <class F, class S> bool segment_at(const F& f, std::size_t at, const S& seg)
{
    if (at + seg.size() > f.size()) return false;
    for (std::size_t i = 0; i < seg.size(); ++i)
        if (seg[i] != '?' && seg[i] != f[at + i]) return false;
    return true;
}

// Gives at least one piece: "a*b" gives "a" and "b", "*a*" gives "", "a" and "".
template <class S> std::vector<S> split_at_stars(const S& p)
{
    std::vector<S> segments(1);
    for (auto c : p)
        if (c == '*')
            segments.emplace_back();
        else
            segments.back().push_back(c);
    return segments;
}

// Between stars the earliest place of each piece is the best one, so one pass left to
// right decides.
template <class F, class S> bool match_segments(const F& f, const std::vector<S>& segments)
{
    // One piece means there was no star, so the lengths must be equal.
    if (segments.size() == 1)
        return f.size() == segments[0].size() && segment_at(f, 0, segments[0]);
    const S& first = segments.front();
    const S& last = segments.back();
    if (!segment_at(f, 0, first)) return false;
    std::size_t at = first.size();
    // The first and last piece may not overlap: "ab*ba" does not match "aba", as 3 is less than 2
    // + 2.
    if (f.size() < at + last.size()) return false;
    const std::size_t end = f.size() - last.size();
    if (!segment_at(f, end, last)) return false;
    for (std::size_t s = 1; s + 1 < segments.size(); ++s) {
        const S& seg = segments[s];
        while (at + seg.size() <= end && !segment_at(f, at, seg))
            ++at;
        if (at + seg.size() > end) return false;
        at += seg.size();
    }
    return true;
}

} // namespace

// Without a star and with `anywhere` set, the text is searched for literally, "?" included.
text_matcher::text_matcher(std::string_view text, bool anywhere)
    : text_(text), pattern_(text.find('*') != std::string_view::npos || !anywhere)
{
    if (!pattern_) return;
    const std::string p = anywhere ? "*" + text_ + "*" : text_;
    ascii_ = ascii(p);
    if (ascii_) bytes_ = split_at_stars(p);
    // Also filled for an ASCII pattern, because the field may hold other characters.
    chars_ = split_at_stars(chars(p));
}

bool text_matcher::operator()(std::string_view field) const
{
    if (!pattern_) return field.find(text_) != std::string_view::npos;
    // Bytes may be compared only when both sides are ASCII; otherwise "?" would match one byte of
    // a longer character.
    if (ascii_ && ascii(field)) return match_segments(field, bytes_);
    return match_segments(chars(field), chars_);
}

bool pattern_match(std::string_view field, std::string_view pattern)
{
    return text_matcher(pattern, false)(field);
}

bool contains_or_matches(std::string_view field, std::string_view text)
{
    return text_matcher(text)(field);
}

std::string as_pattern(std::string_view text)
{
    std::string p(text);
    // An empty text also returns here, before `front()` and `back()` are used.
    if (p.find('*') == std::string::npos) return p;
    if (p.front() != '*') p.insert(p.begin(), '*');
    if (p.back() != '*') p.push_back('*');
    return p;
}

// A star works as a wildcard only in the last case, which also takes any unknown place. Trailing
// blanks are trimmed from the field, not from the text.
bool search_matches(std::string_view field, std::string_view text, std::string_view place)
{
    if (place == "Heel veld") return text::rtrim(field) == text;
    if (place == "Begin van het veld") return field.starts_with(text);
    if (place == "Einde van het veld") return std::string_view(text::rtrim(field)).ends_with(text);
    return contains_or_matches(field, text);
}

} // namespace tarnok
