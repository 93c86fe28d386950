#pragma once
// The settings records of a document table (parts "00" to "03"), found by their key
// (part and line code, "03020005") as a prefix of part + line code in order zp1: looked
// up, made when missing, and the fixed positions of their `tekst` read and overwritten
// so that the positions after a value never move. The caller clears the filter.

#include "platform/xbase/table.h"

#include <string>
#include <string_view>

namespace tarnok::document {

// Positioned on the row when found.
bool find_settings_row(xbase::table& t, std::string_view key);
// Found, or appended with part, line code and the line number a new row of that key
// carries (1 in part "03"); positioned on it.
void ensure_settings_row(xbase::table& t, std::string_view key);

// `count` characters of `tekst` from position `start`, as stored (blank-padded).
std::string settings_text(const xbase::table& t, long start, long count);
// Writes `value`, blank-padded or cut to `count`, at position `start` of `tekst`.
void put_settings_text(xbase::table& t, long start, long count, std::string_view value);

} // namespace tarnok::document
