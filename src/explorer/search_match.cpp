#include "explorer/search_match.h"

#include "platform/text/strings.h"

#include <string>
#include <vector>

namespace tarnok {

namespace {

std::u32string chars(std::string_view s)
{
    std::u32string out;
    std::size_t at = 0;
    while (at < s.size())
        out.push_back(text::decode_utf8(s, at));
    return out;
}

bool segment_at(const std::u32string& f, std::size_t at, const std::u32string& seg)
{
    if (at + seg.size() > f.size()) return false;
    for (std::size_t i = 0; i < seg.size(); ++i)
        if (seg[i] != U'?' && seg[i] != f[at + i]) return false;
    return true;
}

} // namespace

bool pattern_match(std::string_view field, std::string_view pattern)
{
    const std::u32string f = chars(field);
    const std::u32string p = chars(pattern);
    std::vector<std::u32string> segments(1);
    for (char32_t c : p)
        if (c == U'*')
            segments.emplace_back();
        else
            segments.back().push_back(c);
    if (segments.size() == 1) return f.size() == p.size() && segment_at(f, 0, p);
    // Between stars the earliest place of each piece is the best one, so one pass
    // left to right decides.
    const std::u32string& first = segments.front();
    const std::u32string& last = segments.back();
    if (!segment_at(f, 0, first)) return false;
    std::size_t at = first.size();
    if (f.size() < at + last.size()) return false;
    const std::size_t end = f.size() - last.size();
    if (!segment_at(f, end, last)) return false;
    for (std::size_t s = 1; s + 1 < segments.size(); ++s) {
        const std::u32string& seg = segments[s];
        while (at + seg.size() <= end && !segment_at(f, at, seg))
            ++at;
        if (at + seg.size() > end) return false;
        at += seg.size();
    }
    return true;
}

bool contains_or_matches(std::string_view field, std::string_view text)
{
    if (text.find('*') != std::string_view::npos)
        return pattern_match(field, "*" + std::string(text) + "*");
    return field.find(text) != std::string_view::npos;
}

} // namespace tarnok
