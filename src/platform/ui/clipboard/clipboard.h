#pragma once
// The system clipboard, shared with every other program. Each call opens and releases it
// by itself; nothing is kept between calls. Every call fails quietly: without a clipboard,
// or without the format asked for, reading gives an empty text and writing changes nothing.

#include <cstddef>
#include <string>
#include <string_view>

namespace ui::clipboard {

// What another program leaves on the clipboard is read up to this many bytes. Longer rich
// text is not read at all (a cut RTF is garbled); longer plain text is cut.
inline constexpr std::size_t max_bytes = 8 * 1024 * 1024;

// Empties the clipboard.
void empty();

// Replaces the clipboard's contents by the plain text in the standard text format.
void set_text(std::string_view text);

// Adds a format to what the clipboard holds, without emptying it: with `plain` the text
// under the name "Text", otherwise rich text under "Rich Text Format" and "text/rtf".
// Callers empty, set the plain text, then add the rich text and the "Text" copy.
void add(std::string_view text, bool plain);

// The clipboard's rich text up to a first zero byte; empty when there is none, when it is
// longer than `max_bytes`, or when it is not RTF, so that the caller takes the plain text.
std::string rich_text();

// The clipboard's plain text up to a first zero byte, cut to `max_bytes` on a character
// boundary; empty when there is none.
std::string plain_text();

} // namespace ui::clipboard
