#pragma once
// The explorer's text match: a typed text is data, never a query. `pattern_match` reads
// "*" as any run of characters (also none) and "?" as any one character, over characters
// (not bytes), in time linear in the field's length for a given pattern.

#include <string_view>

namespace tarnok {

// Whether the whole field matches the pattern.
bool pattern_match(std::string_view field, std::string_view pattern);
// The search page's rule: with an asterisk in the text the pattern anywhere in the field,
// else the field contains the text.
bool contains_or_matches(std::string_view field, std::string_view text);

} // namespace tarnok
