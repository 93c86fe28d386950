#pragma once
// Code page 850 (DOS Latin-1), the code page of text files that other systems write for
// the program (GAEB D83 bills), to UTF-8. Every byte has a character.

#include <string>
#include <string_view>

namespace text {

std::string from_cp850(std::string_view bytes);

} // namespace text
