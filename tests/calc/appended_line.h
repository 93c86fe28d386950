#pragma once
// The row of part "23" that a writer appended last to a document table, past the record
// count it had before: the line a drop inserted, beside the tariff-list rows it may have
// added too.

#include "platform/xbase/table.h"

inline long appended_line(xbase::table& document, long count_before)
{
    for (long n = document.reccount(); n > count_before; --n) {
        document.go(n);
        if (document.get("bestekdeel").as_string() == "23") return n;
    }
    return 0;
}
