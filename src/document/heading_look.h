#pragma once
// The look of a heading's typed text in the item list (part "23"): the document grid gives
// it after every key typed in a heading's row, and the first display line it leaves is
// the title the grid stores on the heading's head row. It needs no window, only the text.

#include <string_view>

namespace rtf {
class document;
class rich_edit;
} // namespace rtf

namespace tarnok::document {

// `d` with the characters [start, start + length) in capitals, their formats kept.
rtf::document in_capitals(const rtf::document& d, long start, long length);

// The first display line of `edit` in bold capitals for a heading number of up to three
// characters (a blank fourth character of `indicatief`), underlined for a longer one; a
// note row (OA, OB, OC) keeps its look. The caret is left at the selection's start and
// the maximum length as it was. Measuring display lines needs a QGuiApplication.
void heading_look(rtf::rich_edit& edit, std::string_view indicatief);

} // namespace tarnok::document
