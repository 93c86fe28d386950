#pragma once
// Delimited strings and "|name=value" lists, as settings and grid layouts store them.

#include <string>
#include <string_view>

namespace tarnok {

// Field n (from 1; below 1 counts as 1) of a text with fields separated by
// `delimiter`; a trailing delimiter is allowed. With a longer delimiter, fields after
// the first begin with its remaining characters ("*." gives ".PDF" of "x|*.PDF").
std::string extract(std::string_view delimiter, std::string_view text, long n);
// Value of the first entry whose name, given with its "=", matches case-sensitively;
// the value runs to the next "|". Empty when there is none.
std::string getoptie(std::string_view name, std::string_view list);
// The list without the first entry whose name begins with `name` (ignoring case);
// a list without it is returned with a "|" in front when it lacks one.
std::string removeoptie(std::string_view name, std::string_view list);
// `target` with its characters from `position` overwritten by `text`; longer when
// the text runs past its end.
std::string midstr(std::string_view text, std::string_view target, long position);

} // namespace tarnok
