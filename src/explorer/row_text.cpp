/*
 * Delegates a row's plain text to the document code and strips line ends without putting a blank
 * in their place.
 */
#include "explorer/row_text.h"

#include "document/row_plain_text.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

namespace tarnok::row_text {

std::string plain(const xbase::table& t)
{
    return document::row_plain_text(t);
}

std::string no_line_ends(std::string_view s)
{
    return text::strtran(text::strtran(s, "\r", ""), "\n", "");
}

} // namespace tarnok::row_text
