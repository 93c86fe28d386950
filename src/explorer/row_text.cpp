#include "explorer/row_text.h"

#include "explorer/tree_fields.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok::row_text {

std::string plain(const xbase::table& t)
{
    const std::string rich = t.has_field("tekstrtf") ? tree_fields::field(t, "tekstrtf") : "";
    if (!text::alltrim(rich).empty()) return rtf::rtf2tekst(rich);
    return tree_fields::field(t, "tekst");
}

std::string no_line_ends(std::string_view s)
{
    return text::strtran(text::strtran(s, "\r", ""), "\n", "");
}

} // namespace tarnok::row_text
