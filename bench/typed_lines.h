#pragma once
// Text lines of a document typed as a user types them in the window's text editor: a row's
// text loaded there, replaced and stored, and a line that is not there yet added first by
// Enter on the line before it.

#include "document/document_table.h"
#include "document/row_editor_text.h"
#include "platform/rtf/rich_edit.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"
#include "window/editor/line_rows.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace bench {

// The record of line `line` of the rows under `key` (part and number), the layout row
// left out; 0 when there is none.
inline long line_of(xbase::table& t, const std::string& key, double line)
{
    t.set_order(tarnok::document::tag_zp1);
    if (!tarnok::document::seek_row(t, key)) return 0;
    for (; !t.eof() &&
           (t.get("bestekdeel").as_string() + t.get("indicatief").as_string()).starts_with(key);
         t.skip())
        if (t.get("regelnr").as_number() == line &&
            text::rtrim(t.get("opmaakcode").as_string()) != "L")
            return t.recno();
    return 0;
}

// Row `record`'s text replaced by `typed` in the text editor.
inline void type_text(xbase::table& t, long record, const std::string& typed)
{
    t.go(record);
    rtf::rich_edit edit;
    tarnok::document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
    edit.select(0, edit.length());
    edit.replace_selection(typed);
    tarnok::document::store_row_text(t, record, edit.rtf());
}

// Line `line` under `key` typed in the window's text editor, as loaded and stored there;
// a line that is not there yet added first by Enter on the line before it.
inline void type_line(xbase::table& t, const std::string& key, double line,
                      const std::string& typed)
{
    long at = line_of(t, key, line);
    if (!at && line > 0 && line_of(t, key, line - 1)) {
        tarnok::line_rows::regelinvoegen(t, line - 1, false);
        at = line_of(t, key, line);
    }
    if (!at) throw std::runtime_error("no line " + std::to_string(int(line)) + " of " + key);
    type_text(t, at, typed);
}

// The text of item `number`'s main row filled up with `typed` lines, each typed after Enter
// on the last, until the item has `rows` rows.
inline void fill_item_text(xbase::table& t, const std::string& number, int rows,
                           const std::string& typed)
{
    const std::string key = "23" + number + "00";
    int held = 0;
    double last = -1;
    t.set_order(tarnok::document::tag_zp1);
    tarnok::document::seek_row(t, "23" + number);
    for (; !t.eof() && (t.get("bestekdeel").as_string() + t.get("indicatief").as_string())
                           .starts_with("23" + number);
         t.skip()) {
        ++held;
        if ((t.get("bestekdeel").as_string() + t.get("indicatief").as_string()).starts_with(key))
            last = std::max(last, t.get("regelnr").as_number());
    }
    if (last < 0) throw std::runtime_error("item " + number + " has no main row");
    for (; held < rows; ++held)
        type_line(t, key, ++last, typed);
}

// The rows of `t` a document holds: its free rows, blanked for reuse, left out.
inline long held_rows(xbase::table& t)
{
    long n = 0;
    for (t.go_top(); !t.eof(); t.skip())
        n += !tarnok::document::is_free_row(t);
    return n;
}

} // namespace bench
