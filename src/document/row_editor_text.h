#pragma once
// The text of a document row in the window's editor: how a stored text is loaded into the
// rich edit, and how the edited text goes back into its row. The grid's line formatter
// loads and writes through here; a caller without the window edits the same way.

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
// The edited rich text written to row `record` of `t`, which keeps its position; a table
// without `tekstrtf` keeps nothing.
void store_row_text(xbase::table& t, long record, const std::string& rtf);

} // namespace tarnok::document
