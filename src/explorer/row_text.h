#pragma once
// Texts of document rows as the navigation pane's trees show them.

#include <string>
#include <string_view>

namespace xbase {
class table;
}

namespace tarnok::row_text {

// The plain text of the row's rich text `tekstrtf`, or its `tekst` where it has none.
std::string plain(const xbase::table& t);
// Carriage returns and line feeds removed.
std::string no_line_ends(std::string_view s);

} // namespace tarnok::row_text
