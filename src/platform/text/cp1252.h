#pragma once
// Windows-1252 (the tables' code page) to and from UTF-8. All of 0x80-0x9F is
// mapped, including the five positions Windows leaves undefined (to U+0081 etc.).

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

std::string from_cp1252(std::string_view bytes);
void append_from_cp1252(std::string& out, std::string_view bytes);

// Characters that have no cp1252 byte become '?'.
std::string to_cp1252(std::string_view utf8);
// True when every character of `utf8` has a cp1252 byte.
bool fits_cp1252(std::string_view utf8);
// The length of the leading run of ASCII bytes (the same in either form), eight at a time.
std::size_t ascii_prefix(std::string_view s);

} // namespace text
