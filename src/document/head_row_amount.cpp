#include "document/head_row_amount.h"

#include "document/document_table.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::document {

bool text_carries_amount(std::string_view tekst)
{
    const std::string written = text::alltrim(text::substr(tekst, 51, 10));
    std::size_t at = written.starts_with('-') ? 1 : 0;
    bool digit = false, point = false;
    for (; at < written.size(); ++at) {
        const char c = written[at];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

double head_row_amount(std::string_view tekst, double stored)
{
    return text::round(text_carries_amount(tekst) ? number_at(tekst, 51, 60) : stored, 2);
}

double head_row_amount(const xbase::table& t, std::string_view field)
{
    const double stored = t.has_field(field) ? t.get(field).as_number() : 0.0;
    return head_row_amount(t.get("tekst").as_string(), stored);
}

} // namespace tarnok::document
