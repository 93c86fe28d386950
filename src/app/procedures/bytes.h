#pragma once
// Numbers packed into little-endian byte strings, for fixed binary layouts such as
// the header of a table file.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnok {

// 2 bytes: the number modulo 256, then the number divided by 256 (0 to 65535).
std::string num2word(std::uint32_t number);
// 4 bytes, least significant first; a negative number counts from 2^32.
std::string num2dword(std::int64_t number);
// First byte plus 256 times the second.
std::uint32_t buf2word(std::string_view two_bytes);
std::uint32_t str2word(std::string_view two_bytes);
// Unsigned, least significant byte first.
std::uint32_t buf2dword(std::string_view four_bytes);
// Byte i weighted with 256 to the power i-1; at most the first 8 bytes count.
std::uint64_t binstrtoint(std::string_view bytes);
// Digits "0"-"9" and "A"-"F"; lower-case digits are read the same.
std::uint64_t hex2dec(std::string_view digits);

} // namespace tarnok
