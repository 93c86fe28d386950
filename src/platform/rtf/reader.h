#pragma once
// Reading the stored texts: RTF (a text that begins with "{\rtf") or plain text.

#include "platform/rtf/document.h"

#include <string>
#include <string_view>

namespace rtf {

// True when `text` begins with "{\rtf", the one test every reader of a stored text uses.
bool is_rtf(std::string_view text);

// Reads an RTF or plain UTF-8 text. Plain text takes `plain` as its format and CR LF,
// CR or LF as paragraph breaks. RTF starts from the font and size of `plain` (until
// its font table and \fs say otherwise) and from no other attribute. Malformed RTF is
// read as far as it goes: unknown words are skipped, missing braces closed, numbers
// clamped; reading never fails. A final \par closes the last paragraph and adds no
// empty one, as the rich-edit control reads it.
document read(std::string_view text, const char_format& plain = {});
document read_plain(std::string_view text, const char_format& format = {},
                    const para_format& paragraph = {});

// Plain text of a stored text with CR LF paragraph ends; a text that is not RTF comes
// back unchanged. With `check`, characters below 32 other than tab, LF and CR become
// blanks.
std::string rtf2tekst(std::string_view text, bool check = false);

} // namespace rtf
