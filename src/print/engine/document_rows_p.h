#pragma once
// The engine's reads of the document table in its main order zp1 (part, line code, ...).

#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <string>
#include <string_view>

namespace tarnok {

// The first row whose part and line code begin with `key`; true and positioned there.
inline bool seek_document_row(xbase::table& t, std::string_view key)
{
    if (text::lower(t.order()) != "zp1") t.set_order("zp1"); // capitals from the index file
    return t.seek(xbase::value(std::string(key)));
}

inline std::string field_text(const xbase::table& t, std::string_view field)
{
    return text::rtrim(t.get(field).as_string());
}

} // namespace tarnok
