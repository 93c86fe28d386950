#include "app/settingsdialog/ini_text.h"

#include "platform/crypto/protect.h"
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

struct password_key
{
    const char* section; // "[REGISTRATIE]"
    const char* key;     // "PROXYPASSWORD"
    bool protect_typed;  // a value typed in the clear is written protected
};
constexpr password_key password_keys[] = {{"[REGISTRATIE]", "PROXYPASSWORD", false},
                                          {"[SAP]", "SAP_FTPWACHTWOORD", true},
                                          {"[MAIL]", "SMTP_WACHTWOORD", true}};

// The value of the password key in its section; nothing when there is none.
std::optional<password_line> find_password(const std::string& text, const password_key& k)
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
            in_section = text::upper(trimmed) == k.section;
        } else if (in_section) {
            const auto eq = line.find('=');
            if (eq != std::string::npos && text::upper(text::alltrim(line.substr(0, eq))) == k.key)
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
    std::string out = text;
    for (const password_key& k : password_keys) {
        const auto p = find_password(out, k);
        if (p && p->length > 0) out.replace(p->start, p->length, ini_password_mask);
    }
    return out;
}

std::string unmask_ini_password(const std::string& edited, const std::string& original)
{
    std::string out = edited;
    for (const password_key& k : password_keys) {
        const auto p = find_password(out, k);
        if (!p) continue;
        const std::string value = out.substr(p->start, p->length);
        if (value == ini_password_mask) {
            if (const auto o = find_password(original, k))
                out.replace(p->start, p->length, original.substr(o->start, o->length));
        } else if (k.protect_typed && !text::alltrim(value).empty() &&
                   !crypto::is_protected(value)) {
            try {
                out.replace(p->start, p->length, crypto::protect(value));
            } catch (const std::exception&) {
                // Without a usable key the value stays as typed, as the reader allows.
            }
        }
    }
    return out;
}

} // namespace tarnok
