#pragma once
// A row appended to a document table by hand: only for the rows that no command of this
// program writes (an older program's registration forms), each labelled so where it is
// used.

#include "platform/xbase/table.h"
#include "platform/xbase/value.h"

#include <string>

// The row with its part, key, line number and its text as plain and as rich text.
inline void append_document_row(xbase::table& t, const std::string& part, const std::string& key,
                                double line, const std::string& text)
{
    t.append_blank();
    t.set("bestekdeel", xbase::value(part));
    t.set("indicatief", xbase::value(key));
    t.set("regelnr", xbase::value(line));
    t.set("tekst", xbase::value(text));
    t.set("tekstrtf", xbase::value(text));
}
