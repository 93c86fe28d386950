#include "platform/files/lookup.h"

#include <QString>

#include <string>
#include <system_error>

namespace files {

namespace fs = std::filesystem;

namespace {

bool is_ascii(const std::string& s)
{
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Folders can hold thousands of entries: plain ASCII names are compared without making
// Unicode strings of them.
bool same_nocase(const std::string& a, const std::string& b)
{
    if (is_ascii(a) && is_ascii(b)) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
            if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    }
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The entry of `folder` named `name` in any case; the smallest name when several
// differ only in case, so the answer does not depend on the folder's order.
std::optional<fs::path> entry_nocase(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    std::optional<std::string> best;
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        if (same_nocase(candidate, name) && (!best || candidate < *best)) best = candidate;
    }
    if (!best) return std::nullopt;
    return folder / *best;
}

// Walks `p` component by component; stops at the first one that exists in no case.
// Returns the resolved head and leaves `rest` at the first unresolved component.
fs::path walk(const fs::path& p, fs::path::const_iterator& rest)
{
    fs::path current = p.root_path();
    rest = p.begin();
    if (p.has_root_name()) ++rest;
    if (p.has_root_directory()) ++rest;
    std::error_code ec;
    for (; rest != p.end(); ++rest) {
        const fs::path& part = *rest;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current /= part;
            continue;
        }
        const fs::path exact = current / part;
        if (fs::exists(exact, ec)) {
            current = exact;
            continue;
        }
        const std::optional<fs::path> found = entry_nocase(current, part.string());
        if (!found) break;
        current = *found;
    }
    return current;
}

} // namespace

std::optional<fs::path> find_nocase(const fs::path& p)
{
    std::error_code ec;
    if (p.empty()) return std::nullopt;
    if (fs::exists(p, ec)) return p;
    fs::path::const_iterator rest;
    fs::path found = walk(p, rest);
    if (rest != p.end()) return std::nullopt;
    return found;
}

fs::path resolve_nocase(const fs::path& p)
{
    std::error_code ec;
    if (p.empty() || fs::exists(p, ec)) return p;
    fs::path::const_iterator rest;
    fs::path result = walk(p, rest);
    for (; rest != p.end(); ++rest)
        result /= *rest;
    return result;
}

std::vector<std::optional<fs::path>> find_nocase_each(const fs::path& folder,
                                                      const std::vector<std::string>& names)
{
    std::vector<std::optional<fs::path>> out(names.size());
    if (folder.empty()) {
        for (std::size_t i = 0; i < names.size(); ++i)
            out[i] = find_nocase(names[i]);
        return out;
    }
    const std::optional<fs::path> where = find_nocase(folder);
    if (!where) return out;
    std::error_code ec;
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < names.size(); ++i) {
        fs::path exact = *where / names[i];
        if (fs::exists(exact, ec))
            out[i] = std::move(exact);
        else
            missing.push_back(i);
    }
    if (missing.empty()) return out;
    // The smallest name when several differ only in case, as entry_nocase has it.
    std::vector<std::optional<std::string>> best(names.size());
    for (fs::directory_iterator it(*where, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string candidate = it->path().filename().string();
        for (std::size_t i : missing)
            if (same_nocase(candidate, names[i]) && (!best[i] || candidate < *best[i]))
                best[i] = candidate;
    }
    for (std::size_t i : missing)
        if (best[i]) out[i] = *where / *best[i];
    return out;
}

bool exists_nocase(const fs::path& p)
{
    return find_nocase(p).has_value();
}

fs::path from_windows(std::string_view text, const fs::path& base)
{
    std::string s(text);
    if (!s.empty() && s.front() == '/') return resolve_nocase(fs::path(s).lexically_normal());
    for (char& c : s)
        if (c == '\\') c = '/';
    if (s.size() >= 2 && s[1] == ':' &&
        ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')))
        s.erase(0, 2);
    else if (s.rfind("//", 0) == 0) {
        // \\server\share\rest: the share has no place here; keep the rest.
        std::size_t server_end = s.find('/', 2);
        std::size_t share_end =
            server_end == std::string::npos ? std::string::npos : s.find('/', server_end + 1);
        s = share_end == std::string::npos ? std::string() : s.substr(share_end);
    }
    while (!s.empty() && s.front() == '/')
        s.erase(0, 1);
    return resolve_nocase((base / s).lexically_normal());
}

} // namespace files
