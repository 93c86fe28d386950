/*
 * Moves a row's text between the table and the rich edit; a text beginning "{\rtf" is handled as
 * rich text throughout, and one without that prefix as plain.
 */
#include "document/row_editor_text.h"

#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"
#include "platform/xbase/table.h"

namespace tarnok::document {

void load_row_text(rtf::rich_edit& edit, const std::string& stored, const std::string& font,
                   double points)
{
    edit.set_default_font(font, points);
    if (stored.starts_with("{\\rtf")) {
        edit.set_rtf(stored);
        return;
    }
    std::string plain = stored;
    while (!plain.empty() && plain.back() == ' ')
        plain.pop_back();
    edit.set_text(plain);
    // The resets below act on the selection, so the whole text is selected first.
    edit.select(0, edit.length());
    edit.set_sel_indent(0);
    edit.set_sel_right_indent(0);
    edit.set_sel_hanging_indent(0);
    edit.set_sel_italic(false);
    edit.set_sel_bold(false);
    edit.set_sel_underline(false);
    edit.set_sel_font(font);
    edit.set_sel_points(points);
}

void paste_row_text(rtf::rich_edit& edit, const std::string& pasted)
{
    if (!pasted.starts_with("{\\rtf")) {
        edit.replace_selection(text::chrtran(pasted, "{}", "  "));
        return;
    }
    // Each brace becomes a blank in its own format.
    rtf::rich_edit box;
    // Braces are sought in the loaded text, not in the RTF source, where they are markup.
    box.set_rtf(pasted);
    const std::string s = box.text();
    const long n = long(text::len(s));
    // One character replaces one, so positions from the first reading stay right: "a{b}" is
    // changed at 1 and 3. `substr` counts from 1, `select` from 0.
    for (long p = 0; p < n; ++p) {
        const std::string ch = text::substr(s, p + 1, 1);
        if (ch == "{" || ch == "}") {
            box.select(p, 1);
            box.replace_selection(" ");
        }
    }
    edit.replace_selection_rtf(box.rtf());
}

void store_row_text(xbase::table& t, long record, const std::string& rtf)
{
    const xbase::position_guard keep(t);
    t.go(record);
    if (t.has_field("tekstrtf")) t.set("tekstrtf", rtf);
}

void store_heading_title(xbase::table& t, const rtf::rich_edit& edit)
{
    const xbase::position_guard keep(t);
    // A text row that comes first in the table has no head row, and nothing is written.
    t.skip(-1);
    if (!t.bof()) t.set("tekstrtf", edit.line_index(0) < 0 ? std::string() : edit.line_text(0));
}

} // namespace tarnok::document
