#pragma once
// Private: looking up, creating and filling the settings records of a document table
// (parts "00" to "03", found by their key as a prefix of part + line code in zp1).

#include "document/settings_rows.h"
#include "platform/xbase/table.h"

#include <string>
#include <string_view>

namespace tarnok::document::detail {

// The public lookups under their short names (settings_rows.h).
inline bool find_row(xbase::table& t, std::string_view key)
{
    return find_settings_row(t, key);
}
inline void ensure_row(xbase::table& t, std::string_view key)
{
    ensure_settings_row(t, key);
}
inline std::string tekst_at(const xbase::table& t, long start, long count)
{
    return settings_text(t, start, count);
}
inline void put_tekst(xbase::table& t, long start, long count, std::string_view value)
{
    put_settings_text(t, start, count, value);
}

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
