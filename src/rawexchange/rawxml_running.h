#pragma once
// Running text of a RAW XML block (head, paragraph and clause texts, contribution form)
// built up in the widget-free rich-edit object and stored as one RTF text. Instructions of
// the standards body end up as shadow text ("\shad " ... "\shad0 ").

#include "platform/rtf/rich_edit.h"
#include "platform/xml/document.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnok::raw {

// The formatter `rtfedit` and its spare slot `tag`, which holds an instruction that opens
// a block until the block's end.
struct text_formatter
{
    rtf::rich_edit edit;
    std::string tag;
};

// Appends the block's content to the formatter (`part` tells "30" apart).
void tekst(text_formatter& f, const xml::node& block, std::string_view part, bool instruction);

struct running_options
{
    // Tab stops in pixels set on the whole text (a paragraph's or clause's tab positions).
    std::vector<double> tabs{};
    // A paragraph text: an instruction closing the text does not stand on a line of its own.
    bool join_end_note = false;
};

// The whole block as its caller stores it: formatter emptied, the block read, tab stops
// set, a held instruction appended, trailing line breaks removed, markers made shadow
// switches. `plain` receives the plain text (markers included).
std::string running_text(text_formatter& f, const xml::node& block, std::string_view part,
                         const running_options& options = {}, std::string* plain = nullptr);

// "L567;L1134" as tab stops in pixels.
std::vector<double> tab_positions(std::string_view list);

} // namespace tarnok::raw
