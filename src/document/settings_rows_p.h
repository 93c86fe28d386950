#pragma once
// Private: looking up, creating and filling the settings records of a document table
// (parts "00" to "03", found by their key as a prefix of part + line code in zp1).

#include "platform/xbase/table.h"

#include <string>
#include <string_view>

namespace tarnok::document::detail {

// Positioned on the row when found; the filter must be cleared by the caller.
bool find_row(xbase::table& t, std::string_view key);
// Found, or appended with part, line code and the line number a new row of that key
// carries; positioned on it.
void ensure_row(xbase::table& t, std::string_view key);

// `count` characters of `tekst` from position `start`, as stored (blank-padded).
std::string tekst_at(const xbase::table& t, long start, long count);
// Writes `value`, blank-padded or cut to `count`, at position `start` of `tekst`.
void put_tekst(xbase::table& t, long start, long count, std::string_view value);

// A field's text without trailing blanks.
std::string text_of(const xbase::table& t, std::string_view field);
// A digit as its number; a blank or anything else reads as 0.
int digit(std::string_view s);
// "1" for on, blank for off.
inline const char* flag_text(bool on)
{
    return on ? "1" : " ";
}

} // namespace tarnok::document::detail
