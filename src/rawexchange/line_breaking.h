#pragma once
// The line form of a rich-text paragraph: its plain text broken at word boundaries into
// lines of the part's field width, each ending in CR at a paragraph end and in LF where
// the paragraph goes on.

#include <string>
#include <string_view>
#include <vector>

namespace tarnok::raw {

// Field width of a part's text in the RAW text records: 65, 59 (provisions) or 50
// (items); 0 for parts without a text field.
long part_width(std::string_view part);

// The lines of a plain text whose paragraphs end in CR LF (or CR, or LF). A word longer
// than the width is cut. An empty text gives no lines.
std::vector<std::string> break_into_lines(std::string_view plain, long width);

} // namespace tarnok::raw
