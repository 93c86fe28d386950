#include "app/settings/ini_file.h"

#include "platform/files/lookup.h"
#include "platform/text/cp1252.h"
#include "platform/text/strings.h"

#include <QString>

#include <fstream>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

fs::path& current_file()
{
    static fs::path file;
    return file;
}

std::string trim_blanks(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

// Files written on Windows are in its code page; ours in UTF-8.
std::string as_utf8(const std::string& line)
{
    const QByteArray bytes = QByteArray::fromStdString(line);
    const QString decoded = QString::fromUtf8(bytes);
    if (decoded.toUtf8() == bytes && !decoded.contains(QChar::ReplacementCharacter)) return line;
    return text::from_cp1252(line);
}

} // namespace

fs::path rawini_file(const fs::path& gctarnokini, const fs::path& glstartdir)
{
    if (!gctarnokini.empty())
        if (auto f = files::find_nocase(gctarnokini)) return *f;
    if (auto f = files::find_nocase(glstartdir / "tarnok.ini")) return *f;
    return files::resolve_nocase(glstartdir / "raw.ini");
}

void set_rawini_file(fs::path file)
{
    current_file() = std::move(file);
}

const fs::path& rawini_file()
{
    return current_file();
}

std::string leesrawini(const fs::path& file, std::string_view section, std::string_view key)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    bool in_section = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = trim_blanks(line);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            const auto close = t.find(']');
            const std::string name = t.substr(1, close == std::string::npos ? t.npos : close - 1);
            // The first section of a name is the one the profile functions read.
            if (in_section) return {};
            in_section = text::same_nocase(name, section, text::trimming::both_and_tabs);
            continue;
        }
        if (!in_section) continue;
        const auto eq = t.find('=');
        if (eq == std::string::npos ||
            !text::same_nocase(t.substr(0, eq), key, text::trimming::both_and_tabs))
            continue;
        std::string v = trim_blanks(t.substr(eq + 1));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return text::left(as_utf8(v), 254);
    }
    return {};
}

std::string leesrawini(std::string_view section, std::string_view key)
{
    return leesrawini(current_file(), section, key);
}

} // namespace tarnok
