#pragma once
// The rows a search of the document window finds, and the entries of its go-to lists.
// Every search works in the table's main order under the filter the table has (the
// window's view), and compares the search text as data only.

#include "document/locals.h"
#include "platform/xbase/table.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnok::search {

// From the current row on (included): the first row that matches `text` (in capitals;
// one beginning with "PAG" finds the next hard page break). 0 when there is none; the
// table is left on the row found, or at its end.
long find_row(xbase::table& t, const std::string& text);
// The first row of part "05", or of the next part there is.
void go_start(xbase::table& t);
// The row a found row is shown on: the title line after a head row where the view
// folds it, after a heading and after a provision's head row.
long shown_row(xbase::table& t, long found, const tarnok::locals& l);
// The 0-based position of the first occurrence of `text` in `plain` (without regard to
// case) that begins after `after`; -1 when there is none.
long occurrence(const std::string& plain, const std::string& text, long after = -1);
// The plain text of the current row's rich text.
std::string plain_text(const xbase::table& t);

struct goto_lists
{
    std::vector<std::string> items, provisions;
    // Part names and paragraphs with the number a jump seeks.
    std::vector<std::pair<std::string, long>> paragraphs;
};
goto_lists vulcombos(xbase::table& t, const tarnok::locals& l);
// The key a jump seeks: the paragraph number with a leading zero when it has one or three
// digits; "30" or "23" before a provision or item.
std::string paragraph_key(long number);

} // namespace tarnok::search
