#pragma once
// A typed search text compared with a field, both in capitals, as data: containment, the
// whole field, its beginning or end, or a pattern where "*" is any run of characters and
// "?" any one character. Nothing is ever evaluated.

#include <string>
#include <string_view>

namespace tarnok {

// The place choices of a search: "Gedeelte van het veld" (also empty), "Heel veld",
// "Begin van het veld", "Einde van het veld".
bool search_matches(std::string_view field, std::string_view text, std::string_view place);
// The pattern match itself, over characters; the pattern must cover the whole field.
bool pattern_matches(std::string_view field, std::string_view pattern);
// The text as it is matched in part of a field: a text with "*" gets a leading and a
// trailing "*" where it lacks one.
std::string as_pattern(std::string_view text);

} // namespace tarnok
