/*
 * Picks the stored text to show for a row, the rich one before the plain one, and reduces it to
 * plain text.
 */
#include "document/row_plain_text.h"

#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok::document {

std::string row_plain_text(std::string_view tekstrtf, std::string_view tekst)
{
    if (!text::alltrim(tekstrtf).empty()) return text::rtrim(rtf::rtf2tekst(tekstrtf));
    return text::rtrim(tekst);
}

std::string row_plain_text(const xbase::table& t)
{
    const auto field = [&t](std::string_view name) {
        const int i = t.field_index(name);
        // A missing field and a null both count as empty.
        return i < 0 || t.is_null(i) ? std::string() : t.get(i).as_string();
    };
    return row_plain_text(field("tekstrtf"), field("tekst"));
}

} // namespace tarnok::document
