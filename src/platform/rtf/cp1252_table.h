#pragma once
// Byte-wise code page 1252 for the RTF reader and writer (\'hh escapes), taken from the
// text layer once.

#include <cstdint>

namespace rtf::detail {

char32_t from_cp1252_byte(unsigned char b);
// The cp1252 byte of `c`, or -1 when it has none.
int to_cp1252_byte(char32_t c);

} // namespace rtf::detail
