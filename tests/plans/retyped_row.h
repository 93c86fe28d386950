#pragma once
// A row's text typed over in the document window's editor: loaded as the editor loads it,
// its whole text replaced by what is typed, and written back as the editor writes it.

#include "document/document_table.h"
#include "document/row_editor_text.h"
#include "platform/rtf/rich_edit.h"
#include "platform/xbase/table.h"

#include <string>

// The current row of `t` loaded into `edit` as the editor loads it, its whole text replaced
// by what is typed; not yet written back.
inline void type_over_current_row(rtf::rich_edit& edit, xbase::table& t, const std::string& typed)
{
    tarnok::document::load_row_text(edit, t.get("tekstrtf").as_string(), "Arial", 10);
    edit.select(0, edit.length());
    edit.replace_selection(typed);
}

// The current row of `t` retyped.
inline void retype_current_row(xbase::table& t, const std::string& typed)
{
    rtf::rich_edit edit;
    type_over_current_row(edit, t, typed);
    tarnok::document::store_row_text(t, t.recno(), edit.rtf());
}

// The first row of `part_and_key` (in the main order) from line `line` on retyped, and
// left current; false when there is none.
inline bool retype_row(xbase::table& t, const std::string& part_and_key, const std::string& typed,
                       double line = 0)
{
    t.set_order("zp1");
    if (!tarnok::document::seek_row(t, part_and_key)) return false;
    while (!t.eof() && t.get("regelnr").as_number() < line)
        t.skip(1);
    if (t.eof() || !(t.get("bestekdeel").as_string() + t.get("indicatief").as_string())
                        .starts_with(part_and_key))
        return false;
    retype_current_row(t, typed);
    return true;
}
