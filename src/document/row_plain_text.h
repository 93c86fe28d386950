#pragma once
// The text of a document row as the user reads it. From catalogue 2010 on the writers
// (catalogue insertion, typed titles, the memo-text conversion) fill only `tekstrtf`, rich
// or plain; older rows hold their text only in `tekst`. Every reader that shows or prints
// a row's text takes it from here.

#include <string>
#include <string_view>

namespace xbase {
class table;
}

namespace tarnok::document {

// The plain text of `tekstrtf` (a text that is not RTF as it stands) when it holds more
// than blanks, else `tekst`; trailing blanks cut.
std::string row_plain_text(std::string_view tekstrtf, std::string_view tekst);
// The same of the current row of a document table; a table without `tekstrtf` gives
// its `tekst`.
std::string row_plain_text(const xbase::table& t);

} // namespace tarnok::document
