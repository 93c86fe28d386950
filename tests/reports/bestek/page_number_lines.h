#pragma once
// The page-number lines a numbered section prints, to compare with what a PDF shows.

#include <initializer_list>
#include <string>
#include <vector>

namespace tarnok::page_number_lines {

// "<word> from" … "<word> to", each followed by " <of>" unless `of` is empty.
inline std::vector<std::string> run(const std::string& word, int from, int to,
                                    const std::string& of)
{
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n)
        out.push_back(word + " " + std::to_string(n) + (of.empty() ? "" : " " + of));
    return out;
}

inline std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace tarnok::page_number_lines
