#include "platform/registry/registry.h"
#include "platform/base/config_folder.h"

#include "platform/registry/atomic_file.h"
#include "platform/text/strings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include <pwd.h>
#include <unistd.h>

namespace registry {

namespace {

constexpr std::string_view hive_names[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                           "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// Key and value names compare without regard to ASCII case, as the registry's do.
std::string fold(std::string_view name)
{
    return text::lower_ascii(name);
}

bool same_text(std::string_view a, std::string_view b)
{
    return text::same_nocase_ascii(a, b);
}

bool has_control_char(std::string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The full path of a key with its hive, empty parts dropped ("Software\\X\\" is "Software\X");
// nothing for a key path the file could not hold.
std::optional<std::string> full_path(hive h, std::string_view key)
{
    if (has_control_char(key)) return std::nullopt;
    std::string path(hive_name(h));
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t end = std::min(key.find('\\', start), key.size());
        if (end > start) {
            path += '\\';
            path += key.substr(start, end - start);
        }
        start = end + 1;
    }
    return path;
}

std::string hex_byte(unsigned char c)
{
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    return buf;
}

// A quoted string as in a .reg file; line breaks and other control characters are escaped so
// that every value stays on one line.
std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                out += hex_byte(static_cast<unsigned char>(c));
            else
                out += c;
        }
    }
    return out + "\"";
}

// Reads a quoted string at pos and moves pos past it.
std::optional<std::string> unquote(std::string_view line, std::size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++pos >= line.size()) return std::nullopt;
        switch (line[pos]) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            unsigned byte = 0;
            auto* first = line.data() + pos + 1;
            if (pos + 2 >= line.size() ||
                std::from_chars(first, first + 2, byte, 16).ptr != first + 2)
                return std::nullopt;
            out += static_cast<char>(byte);
            pos += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string format_value(const value& v)
{
    if (const auto* text = std::get_if<std::string>(&v)) return quote(*text);
    char buf[16];
    std::snprintf(buf, sizeof buf, "dword:%08x",
                  static_cast<unsigned>(std::get<std::uint32_t>(v)));
    return buf;
}

std::optional<value> parse_value(std::string_view text)
{
    if (text.starts_with('"')) {
        std::size_t pos = 0;
        auto s = unquote(text, pos);
        if (!s || pos != text.size()) return std::nullopt;
        return value(std::move(*s));
    }
    constexpr std::string_view dword = "dword:";
    if (!text.starts_with(dword) || text.size() == dword.size()) return std::nullopt;
    std::uint32_t n = 0;
    auto* first = text.data() + dword.size();
    auto* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, n, 16);
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value(n);
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<hive> hive_of(std::string_view path)
{
    std::string_view first = path.substr(0, path.find('\\'));
    for (std::size_t i = 0; i < std::size(hive_names); ++i)
        if (same_text(first, hive_names[i])) return static_cast<hive>(i);
    return std::nullopt;
}

// Lines that cannot be read, and sections of an unknown hive, are passed over.
template <class Map> void parse(std::istream& in, Map& keys)
{
    typename Map::mapped_type* current = nullptr;
    std::string raw;
    while (std::getline(in, raw)) {
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            current = nullptr;
            std::string_view inner = line.substr(1, line.size() - 2);
            auto h = hive_of(inner);
            if (!h) continue;
            std::size_t slash = inner.find('\\');
            auto path =
                full_path(*h, slash == std::string_view::npos ? "" : inner.substr(slash + 1));
            if (!path) continue;
            auto& data = keys[fold(*path)];
            data.path = *path;
            current = &data;
            continue;
        }
        if (!current) continue;
        std::string name;
        std::size_t pos = 0;
        if (line.front() == '@') {
            pos = 1;
        } else if (auto quoted = unquote(line, pos)) {
            name = std::move(*quoted);
        } else {
            continue;
        }
        std::string_view rest = trim(line.substr(pos));
        if (!rest.starts_with('=')) continue;
        auto v = parse_value(trim(rest.substr(1)));
        if (!v) continue;
        auto& values = current->values;
        auto it = std::find_if(values.begin(), values.end(),
                               [&](const auto& nv) { return same_text(nv.first, name); });
        if (it != values.end())
            it->second = std::move(*v);
        else
            values.emplace_back(std::move(name), std::move(*v));
    }
}

template <class Map> std::string format(const Map& keys)
{
    std::string out = "; Registry values of tarnokv8, one section per key.\n";
    for (const auto& [folded, data] : keys) {
        out += "\n[" + data.path + "]\n";
        for (const auto& [name, v] : data.values)
            out += (name.empty() ? std::string("@") : quote(name)) + "=" + format_value(v) + "\n";
    }
    return out;
}

bool is_below(std::string_view folded, std::string_view folded_key)
{
    return folded.size() > folded_key.size() && folded.starts_with(folded_key) &&
           folded[folded_key.size()] == '\\';
}

} // namespace

std::string_view hive_name(hive h)
{
    return hive_names[static_cast<std::size_t>(h)];
}

std::filesystem::path default_file()
{
    return tarnok::config_folder() / "registry.ini";
}

store::store(std::filesystem::path file) : file_(std::move(file))
{
    reload();
}

bool store::reload()
{
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        keys_.clear();
        return !ec;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) return false;
    key_map keys;
    parse(in, keys);
    if (in.bad()) return false;
    keys_ = std::move(keys);
    return true;
}

bool store::key_exists(hive h, std::string_view key) const
{
    auto path = full_path(h, key);
    if (!path) return false;
    std::string folded = fold(*path);
    if (folded.size() == hive_name(h).size() || keys_.count(folded)) return true;
    auto next = keys_.upper_bound(folded);
    for (; next != keys_.end() && next->first.starts_with(folded); ++next)
        if (is_below(next->first, folded)) return true;
    return false;
}

std::optional<value> store::read(hive h, std::string_view key, std::string_view name) const
{
    auto path = full_path(h, key);
    if (!path) return std::nullopt;
    auto it = keys_.find(fold(*path));
    if (it == keys_.end()) return std::nullopt;
    for (const auto& [n, v] : it->second.values)
        if (same_text(n, name)) return v;
    return std::nullopt;
}

std::optional<std::string> store::read_string(hive h, std::string_view key,
                                              std::string_view name) const
{
    auto v = read(h, key, name);
    if (auto* text = v ? std::get_if<std::string>(&*v) : nullptr) return std::move(*text);
    return std::nullopt;
}

std::optional<std::uint32_t> store::read_number(hive h, std::string_view key,
                                                std::string_view name) const
{
    auto v = read(h, key, name);
    if (auto* number = v ? std::get_if<std::uint32_t>(&*v) : nullptr) return *number;
    return std::nullopt;
}

std::vector<std::string> store::value_names(hive h, std::string_view key) const
{
    std::vector<std::string> names;
    auto path = full_path(h, key);
    auto it = path ? keys_.find(fold(*path)) : keys_.end();
    if (it != keys_.end())
        for (const auto& nv : it->second.values)
            names.push_back(nv.first);
    return names;
}

std::vector<std::string> store::subkeys(hive h, std::string_view key) const
{
    std::vector<std::string> names;
    auto path = full_path(h, key);
    if (!path) return names;
    std::string folded = fold(*path);
    std::set<std::string> seen;
    std::vector<std::pair<std::string, std::string>> found;
    for (auto it = keys_.upper_bound(folded); it != keys_.end() && it->first.starts_with(folded);
         ++it) {
        if (!is_below(it->first, folded)) continue;
        std::string_view rest = std::string_view(it->second.path).substr(folded.size() + 1);
        std::string child(rest.substr(0, rest.find('\\')));
        if (seen.insert(fold(child)).second) found.emplace_back(fold(child), child);
    }
    std::sort(found.begin(), found.end());
    for (auto& [f, child] : found)
        names.push_back(std::move(child));
    return names;
}

template <class Change> bool store::change(Change&& apply)
{
    // Start from the file as it is now, so that another writer's changes are not undone.
    if (!reload()) return false;
    key_map next = keys_;
    if (!apply(next)) return false;
    if (!write_file_atomically(file_, format(next))) return false;
    keys_ = std::move(next);
    return true;
}

bool store::create_key(hive h, std::string_view key)
{
    auto path = full_path(h, key);
    if (!path) return false;
    return change([&](key_map& keys) {
        auto& data = keys[fold(*path)];
        if (data.path.empty()) data.path = *path;
        return true;
    });
}

bool store::write(hive h, std::string_view key, std::string_view name, const value& v)
{
    auto path = full_path(h, key);
    if (!path) return false;
    return change([&](key_map& keys) {
        auto& data = keys[fold(*path)];
        if (data.path.empty()) data.path = *path;
        auto it = std::find_if(data.values.begin(), data.values.end(),
                               [&](const auto& nv) { return same_text(nv.first, name); });
        if (it != data.values.end())
            it->second = v;
        else
            data.values.emplace_back(std::string(name), v);
        return true;
    });
}

bool store::write_string(hive h, std::string_view key, std::string_view name,
                         std::string_view text)
{
    return write(h, key, name, value(std::string(text)));
}

bool store::write_number(hive h, std::string_view key, std::string_view name, std::uint32_t number)
{
    return write(h, key, name, value(number));
}

bool store::delete_value(hive h, std::string_view key, std::string_view name)
{
    auto path = full_path(h, key);
    if (!path) return false;
    return change([&](key_map& keys) {
        auto it = keys.find(fold(*path));
        if (it == keys.end()) return false;
        auto& values = it->second.values;
        auto erased =
            std::erase_if(values, [&](const auto& nv) { return same_text(nv.first, name); });
        return erased > 0;
    });
}

bool store::delete_key(hive h, std::string_view key)
{
    auto path = full_path(h, key);
    if (!path || path->size() == hive_name(h).size()) return false;
    std::string folded = fold(*path);
    return change([&](key_map& keys) {
        auto erased = std::erase_if(keys, [&](const auto& entry) {
            return entry.first == folded || is_below(entry.first, folded);
        });
        return erased > 0;
    });
}

} // namespace registry
