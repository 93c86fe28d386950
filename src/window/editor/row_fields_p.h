#pragma once
// Reading the current row of a document table the way the line editor compares fields:
// character fields as stored (padded), or without their trailing blanks.

#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarnok::editor_rows {

inline std::string field(const xbase::table& t, std::string_view name)
{
    return t.get(name).as_string();
}
inline std::string trimmed(const xbase::table& t, std::string_view name)
{
    return text::rtrim(field(t, name));
}
inline double regelnr(const xbase::table& t)
{
    return t.get("regelnr").as_number();
}
inline bool one_of(const std::string& s, std::initializer_list<const char*> values)
{
    for (const char* v : values)
        if (s == v) return true;
    return false;
}

} // namespace tarnok::editor_rows
