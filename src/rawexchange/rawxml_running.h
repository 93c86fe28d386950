#pragma once
// Running text of a RAW XML block (head, paragraph and clause texts, contribution form)
// built up in the widget-free rich-edit object and stored as one RTF text. Instructions of
// the standards body end up as shadow text ("\shad " ... "\shad0 ").

#include "platform/rtf/rich_edit.h"
#include "platform/xml/document.h"

#include <string>
#include <string_view>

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

// The whole block as its caller stores it: formatter emptied, the block read, a held
// instruction appended, trailing line breaks removed, markers made shadow switches.
std::string running_text(text_formatter& f, const xml::node& block, std::string_view part);

} // namespace tarnok::raw
