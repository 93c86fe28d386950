#include "app/settings/recent_files.h"

#include "app/procedures/progress.h"
#include "app/settings/settings_access.h"
#include "platform/files/lookup.h"
#include "platform/text/strings.h"

#include <system_error>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

bool is_separator(char32_t c)
{
    return c == U'\\' || c == U'/';
}

std::string same_form(std::string_view path)
{
    return text::lower(text::alltrim(path));
}

std::string display_of(std::string_view path)
{
    return text::strtran(padnaaminkorten(path, 30), "&", "&&");
}

std::string folder_key(const fs::path& folder)
{
    std::string s = text::lower(folder.lexically_normal().string());
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

std::string padnaaminkorten(std::string_view path, int width)
{
    std::string answer(path);
    const long length = static_cast<long>(text::len(path));
    if (length > width) {
        // The drive part: "C:", or a network path's two separators and server name.
        long drive = 0;
        if (length >= 2 && text::substr(path, 2, 1) == ":") {
            drive = 2;
        } else if (length >= 2 && is_separator(text::substr(path, 1, 1)[0]) &&
                   is_separator(text::substr(path, 2, 1)[0])) {
            drive = 2;
            while (drive < length && !is_separator(text::substr(path, drive + 1, 1)[0]))
                ++drive;
        }
        const std::string head = text::left(path, drive);
        std::string rest = text::substr(path, drive + 1);
        char separator = '\\';
        if (!rest.empty() && is_separator(static_cast<unsigned char>(rest[0]))) {
            separator = rest[0];
            rest = text::substr(rest, 2);
        } else if (path.find('/') != std::string_view::npos) {
            separator = '/';
        }
        const long rest_length = static_cast<long>(text::len(rest));
        for (long i = rest_length - width; i >= 1; --i) {
            const std::string c = text::substr(rest, i, 1);
            if (c == "\\" || c == "/") {
                answer = head + separator + "..." + text::substr(rest, i);
                break;
            }
        }
    }
    if (answer.starts_with("\\\\") || answer.starts_with("//")) answer = answer.substr(2);
    return answer;
}

recent_files::recent_files(fs::path temp_folder) : temp_folder_(std::move(temp_folder)) {}

bool recent_files::ignored(std::string_view path) const
{
    if (path.starts_with("NIEUW: ")) return true;
    const fs::path p{std::string(text::alltrim(path))};
    if (text::upper(p.filename().string()) == "REGISTRATIEFORMULIEREN.DBF") return true;
    return !temp_folder_.empty() && p.has_parent_path() &&
           folder_key(p.parent_path()) == folder_key(temp_folder_);
}

void recent_files::load(settings_access& settings)
{
    int length = static_cast<int>(settings.number("aantalrecentfiles", {}, 8));
    length = std::clamp(length, 0, most);
    rows_.assign(static_cast<std::size_t>(length), {});
    std::size_t filled = 0;
    for (int n = 1; n <= length; ++n) {
        const std::string path =
            text::strtran(settings.text("recent" + std::to_string(n), "history"), "\"", "");
        if (text::alltrim(path).empty() || ignored(path)) continue;
        bool twice = false;
        for (std::size_t i = 0; i < filled; ++i)
            twice |= same_form(rows_[i].path) == same_form(path);
        if (twice) continue;
        rows_[filled++] = {path, display_of(path)};
    }
}

void recent_files::store(settings_access& settings) const
{
    for (int n = 1; n <= most; ++n)
        settings.setdefaultvalue("recent" + std::to_string(n), xbase::value(""), "history");
    int n = 0;
    for (const auto& row : rows_)
        if (!row.path.empty())
            settings.setdefaultvalue("recent" + std::to_string(++n), xbase::value(row.path),
                                     "history");
}

void recent_files::addtorecentfilelist(std::string_view path)
{
    if (rows_.empty() || ignored(path)) return;
    const std::string clean = text::strtran(path, "\"", "");
    std::vector<recent_entry> list;
    list.reserve(rows_.size());
    list.push_back({clean, display_of(clean)});
    for (const auto& row : rows_) {
        if (list.size() == rows_.size()) break;
        if (row.path.empty() || same_form(row.path) == same_form(clean)) continue;
        list.push_back(row);
    }
    list.resize(rows_.size());
    rows_ = std::move(list);
}

void openlaatstebestek(std::string_view progparameter, bool isopenlaatstebestek,
                       std::string_view recent1,
                       const std::function<void(const std::string&, bool)>& doform)
{
    std::error_code ec;
    auto open = [&](const std::string& path, bool template_flag) {
        set_geenprogress(true);
        try {
            doform(path, template_flag);
        } catch (...) {
            set_geenprogress(false);
            throw;
        }
        set_geenprogress(false);
    };
    if (!text::alltrim(progparameter).empty()) {
        const std::string path = text::alltrim(progparameter);
        if (auto f = files::find_nocase(path); f && fs::is_regular_file(*f, ec)) open(path, true);
        return;
    }
    if (!isopenlaatstebestek) return;
    const std::string last = text::alltrim(recent1);
    if (last.empty() || last.starts_with("db:")) return;
    if (auto f = files::find_nocase(last); f && fs::is_regular_file(*f, ec)) open(last, false);
}

} // namespace tarnok
