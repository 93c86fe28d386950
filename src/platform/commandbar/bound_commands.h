#pragma once
// Command strings as menus store them ("oapp.doform('bestek1')", "bestek.herbouwen",
// "gcStatehandler.isbestekactive()") parsed into a call of a bound method: a name and
// literal arguments. Nothing is ever evaluated as code; a text that is not such a call,
// or whose name is not bound, does nothing.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace commandbar {

// A literal argument: text ('x' or "x"), number, or logical (.t. / .f.).
using argument = std::variant<std::string, double, bool>;

struct call
{
    std::string name; // "oapp.doform", lower case: names are matched without case
    std::vector<argument> arguments;
};

struct parse_options
{
    // Numbers are whole, with an optional leading minus ("-1", not "1.5" or "+1").
    bool whole_numbers = false;
};

// The call a command string holds: a dotted name, optionally followed by a parenthesised
// list of literals separated by commas; in a text literal a doubled quote is one quote. A text
// literal followed by "+ chr(13)" is that text with a carriage return. None when the text is
// anything else.
std::optional<call> parse_call(std::string_view text, const parse_options& options = {});

class bound_commands
{
public:
    using method = std::function<argument(const std::vector<argument>&)>;

    // Binds `name` (any case). A later bind of the same name replaces it.
    void bind(std::string_view name, method m);
    bool bound(std::string_view name) const;
    // Runs the command string; none when it does not parse or is not bound.
    std::optional<argument> run(std::string_view text) const;
    // Calls the method bound to `name` (any case); none when it is not bound.
    std::optional<argument> call(std::string_view name, const std::vector<argument>& args) const;

private:
    std::map<std::string, method> methods_;
};

// Convenience readers of an argument list; `fallback` when absent or of another kind.
std::string text_argument(const std::vector<argument>& args, std::size_t i,
                          std::string fallback = {});
double number_argument(const std::vector<argument>& args, std::size_t i, double fallback = 0);
bool logical_argument(const std::vector<argument>& args, std::size_t i, bool fallback = false);

} // namespace commandbar
