#pragma once
// A command text of the menus as the dispatcher reads it: a method name, optionally
// after one member name and a point, and an optional list of constant arguments. The
// text is only ever split and read, never evaluated.

#include "platform/commandbar/bound_commands.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

struct command_text
{
    std::string member; // empty: a method of the window itself
    std::string method;
    std::vector<commandbar::argument> arguments;
};

// None for anything but that form. Arguments are whole numbers (a leading minus
// allowed), texts between single or double quotation marks, .t. and .f. in any case,
// and a text followed by "+ chr(13)", which is that text with a carriage return. The
// name part ends at the first "(", so a point inside the arguments never makes a member.
std::optional<command_text> parse_command(std::string_view text);

} // namespace tarnok
