// A text pasted into a row's editor: rich text keeps its formats, plain text goes in as it
// is, and braces (the marks of fill-in fields) come in as blanks.

#include "document/row_editor_text.h"
#include "platform/rtf/document.h"
#include "platform/rtf/rich_edit.h"
#include "platform/rtf/writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string bold_rtf(const std::u32string& words)
{
    rtf::char_format bold;
    bold.bold = true;
    rtf::document d;
    d.append(words, bold);
    return rtf::write(d);
}

TEST(row_editor_paste, the_selection_gives_way_and_braces_come_in_as_blanks)
{
    struct paste_case
    {
        const char* reason;
        long start, length; // the selection in "Oude tekst"
        std::string pasted;
        std::string text;
        bool bold; // the pasted text's first character
    };
    const paste_case cases[] = {
        {"plain over the whole text", 0, 10, "Zie {bijlage}", "Zie  bijlage ", false},
        {"plain at the caret", 5, 0, "ander", "Oude andertekst", false},
        {"rich text keeps its format, its braces blanked in it", 0, 4, bold_rtf(U"{Nieuw}"),
         " Nieuw  tekst", true},
    };
    for (const paste_case& c : cases) {
        SCOPED_TRACE(c.reason);
        rtf::rich_edit edit;
        tarnok::document::load_row_text(edit, "Oude tekst", "Arial", 10);
        edit.select(c.start, c.length);
        tarnok::document::paste_row_text(edit, c.pasted);
        EXPECT_EQ(edit.text(), c.text);
        edit.select(c.start + 1, 1);
        EXPECT_EQ(edit.sel_format().bold.value_or(false), c.bold);
    }
}

} // namespace
