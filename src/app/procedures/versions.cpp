#include "app/procedures/versions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarnok {

namespace {

std::vector<int> version_parts(std::string_view v, bool& ok)
{
    std::vector<int> parts;
    ok = !v.empty();
    std::size_t start = 0;
    while (ok) {
        std::size_t dot = v.find('.', start);
        std::string_view part =
            v.substr(start, dot == std::string_view::npos ? v.npos : dot - start);
        if (part.empty() || part.find_first_not_of("0123456789") != part.npos) {
            ok = false;
            break;
        }
        parts.push_back(std::stoi(std::string(part)));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    parts.resize(std::max<std::size_t>(parts.size(), 3), 0);
    return parts;
}

} // namespace

int compare_versions(std::string_view a, std::string_view b)
{
    bool ok_a = false, ok_b = false;
    auto pa = version_parts(a, ok_a), pb = version_parts(b, ok_b);
    if (!ok_a || !ok_b) return ok_a == ok_b ? 0 : ok_a ? 1 : -1;
    pa.resize(std::max(pa.size(), pb.size()), 0);
    pb.resize(pa.size(), 0);
    return pa < pb ? -1 : pa == pb ? 0 : 1;
}

} // namespace tarnok
