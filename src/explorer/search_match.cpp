#include "explorer/search_match.h"

#include "platform/text/strings.h"

#include <vector>

namespace tarnok {

namespace {

std::u32string wide(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 1, n = text::len(s); i <= n; ++i) {
        const std::string c = text::substr(s, static_cast<long>(i), 1);
        char32_t cp = 0;
        const auto b = static_cast<unsigned char>(c[0]);
        cp = b < 0x80 ? b : b < 0xE0 ? b & 0x1F : b < 0xF0 ? b & 0x0F : b & 0x07;
        for (std::size_t k = 1; k < c.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(c[k]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

} // namespace

bool pattern_matches(std::string_view field, std::string_view pattern)
{
    const std::u32string f = wide(field), p = wide(pattern);
    // Greedy matching with one remembered star: linear in practice, never recursive.
    std::size_t fi = 0, pi = 0, star = std::u32string::npos, mark = 0;
    while (fi < f.size()) {
        if (pi < p.size() && (p[pi] == U'?' || p[pi] == f[fi])) {
            ++fi;
            ++pi;
        } else if (pi < p.size() && p[pi] == U'*') {
            star = pi++;
            mark = fi;
        } else if (star != std::u32string::npos) {
            pi = star + 1;
            fi = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

std::string as_pattern(std::string_view text)
{
    std::string p(text);
    if (p.find('*') == std::string::npos) return p;
    if (p.front() != '*') p.insert(p.begin(), '*');
    if (p.back() != '*') p.push_back('*');
    return p;
}

bool search_matches(std::string_view field, std::string_view text, std::string_view place)
{
    if (place == "Heel veld") return text::rtrim(field) == text;
    if (place == "Begin van het veld") return field.starts_with(text);
    if (place == "Einde van het veld") return std::string_view(text::rtrim(field)).ends_with(text);
    if (text.find('*') != std::string_view::npos) return pattern_matches(field, as_pattern(text));
    return field.find(text) != std::string_view::npos;
}

} // namespace tarnok
