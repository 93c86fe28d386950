#include "app/settingsdialog/ini_text.h"

#include "platform/text/strings.h"

#include <optional>
#include <sstream>
#include <vector>

namespace tarnok {

namespace {

struct password_line
{
    std::size_t start = 0; // of the value
    std::size_t length = 0;
};

// The value of the password key in section registratie; nothing when there is none.
std::optional<password_line> find_password(const std::string& text)
{
    bool in_section = false;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = text::alltrim(line);
        if (trimmed.starts_with("[")) {
            in_section = text::upper(trimmed) == "[REGISTRATIE]";
        } else if (in_section) {
            const auto eq = line.find('=');
            if (eq != std::string::npos &&
                text::upper(text::alltrim(line.substr(0, eq))) == "PROXYPASSWORD")
                return password_line{at + eq + 1, line.size() - eq - 1};
        }
        if (end == text.size()) break;
        at = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::string mask_ini_password(const std::string& text)
{
    const auto p = find_password(text);
    if (!p || p->length == 0) return text;
    std::string out = text;
    out.replace(p->start, p->length, ini_password_mask);
    return out;
}

std::string unmask_ini_password(const std::string& edited, const std::string& original)
{
    const auto p = find_password(edited);
    const auto o = find_password(original);
    if (!p || !o || edited.substr(p->start, p->length) != ini_password_mask) return edited;
    std::string out = edited;
    out.replace(p->start, p->length, original.substr(o->start, o->length));
    return out;
}

} // namespace tarnok
