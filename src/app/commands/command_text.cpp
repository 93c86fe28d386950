/*
 * Splits a menu command into member, method and constant arguments. The name part is cut up and
 * checked here, while the argument list goes to the command bar's own call parser; failure in
 * either gives no command at all.
 */
#include "app/commands/command_text.h"

#include "platform/text/strings.h"

#include <cctype>

namespace tarnok {

namespace {

// An empty text is refused, so "x." and ".x" both fail as commands.
bool is_name(std::string_view s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

} // namespace

std::optional<command_text> parse_command(std::string_view text)
{
    const std::size_t open = text.find('(');
    const std::string name = text::alltrim(text.substr(0, open));
    command_text out;
    const std::size_t point = name.find('.');
    if (point == std::string::npos) {
        out.method = name;
    } else {
        out.member = text::alltrim(name.substr(0, point));
        // Only the first point splits: "a.b.c" gives method "b.c", which is_name then refuses.
        out.method = text::alltrim(name.substr(point + 1));
        if (!is_name(out.member)) return std::nullopt;
    }
    if (!is_name(out.method)) return std::nullopt;
    if (open == std::string_view::npos) return out;

    // The argument list read as the call of a one-letter name.
    const auto call = commandbar::parse_call("f" + std::string(text.substr(open)),
                                             commandbar::parse_options{.whole_numbers = true});
    if (!call) return std::nullopt;
    out.arguments = call->arguments;
    return out;
}

} // namespace tarnok
