#pragma once
// The text of a document row in the window's editor: how a stored text is loaded into the
// rich edit, how a pasted text comes in, and how the edited text goes back into its row. The
// grid's line formatter and paste go through here; a caller without the window edits the
// same way.

#include <string>

namespace rtf {
class rich_edit;
}
namespace xbase {
class table;
}

namespace tarnok::document {

// A rich text as stored; a plain one without its trailing blanks, in `font` at `points`,
// without indents, italics, bold or underline. The editor's default font is set first.
void load_row_text(rtf::rich_edit& edit, const std::string& stored, const std::string& font,
                   double points);
// A pasted text put in place of the editor's selection: rich text (it begins "{\rtf")
// keeps its formats, plain text goes in as it is; braces, which mark fill-in fields, come in
// as blanks.
void paste_row_text(rtf::rich_edit& edit, const std::string& pasted);
// The edited rich text written to row `record` of `t`, which keeps its position; a table
// without `tekstrtf` keeps nothing.
void store_row_text(xbase::table& t, long record, const std::string& rtf);
// The first display line of `edit`, the edited text of a heading's text row current in `t`,
// written to the heading's head row before it, which shows it as the heading's title; the
// current row stays.
void store_heading_title(xbase::table& t, const rtf::rich_edit& edit);

} // namespace tarnok::document
