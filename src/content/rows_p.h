#pragma once
// Row tests the content operations share.

#include "document/document_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <cctype>
#include <string>

namespace tarnok::content {

inline std::string field(const xbase::table& t, const char* name)
{
    return t.get(name).as_string();
}

inline bool in_part(const xbase::table& t, const char* part)
{
    return field(t, "bestekdeel") == part;
}

// The head row of an item or heading: part "23", position "00", line 0.
inline bool head_row(const xbase::table& t)
{
    return in_part(t, "23") && t.get("regelnr").as_number() == 0 &&
           document::position_code(text::rtrim(field(t, "indicatief"))) == "00";
}

// An item, not a heading: its sixth key character is not blank.
inline bool is_item(const std::string& indicatief)
{
    return text::substr(indicatief, 6, 1) != " " && text::substr(indicatief, 6, 1) != "";
}

// The key length before the position: seven in a notice of information, else six.
inline int item_width(const xbase::table& t)
{
    return t.field(t.require_field("indicatief")).width == 9 ? 7 : 6;
}

// The main code of a picker's node text: the digits among its first six characters,
// filled up with nines.
inline std::string picked_main_code(const std::string& node)
{
    std::string code;
    for (char c : text::left(node, 6))
        if (std::isdigit(static_cast<unsigned char>(c))) code += c;
    return text::padr(code, 6, U'9');
}

} // namespace tarnok::content

namespace tarnok {
// The catalogue row's unit, empty when it holds none.
std::string catalogue_unit(const xbase::table& cat);
} // namespace tarnok
