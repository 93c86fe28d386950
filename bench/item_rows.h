#pragma once
// Rows of part 23 for the benchmarks' generated documents.

#include "platform/xbase/table.h"

#include <string>

namespace bench {

// Appends a text row of item `code` with its plain and rich text.
inline void append_item_row(xbase::table& t, const std::string& code, double regelnr,
                            const std::string& text)
{
    t.append_blank();
    t.set("bestekdeel", xbase::value(std::string("23")));
    t.set("indicatief", xbase::value(code));
    t.set("regelnr", xbase::value(regelnr));
    t.set("tekst", xbase::value(text));
    t.set("tekstrtf", xbase::value(text));
    t.set("opmaakcode", xbase::value(std::string(" ")));
    t.set("aard_regel", xbase::value(std::string("9")));
}

} // namespace bench
