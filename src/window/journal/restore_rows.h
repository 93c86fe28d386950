#pragma once
// Putting rows back into a document table, as undo and redo do: the rows of a work table
// replace the document's rows they stand for, and the range of rows a row stands for.
// Rows come back exactly as the work table holds them (fonts, codes and line identifiers
// included); nothing is recalculated here.

#include "platform/xbase/table.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarnok::journal {

// The part + key prefix of the document rows that a row of part `part` and key `key`
// stands for: a whole item for an item's own rows of part 23, a whole article for an
// article header of part 30, otherwise its own key (trailing blanks dropped).
std::string range_prefix(std::string_view part, std::string_view key);

// Record numbers of the live rows whose part + key begins with `prefix` and whose key is
// not empty, in main order (the caller lifts the filter).
std::vector<long> rows_with(xbase::table& doc, const std::string& prefix);

// Removes every live document row in the range of a work-table row (the row filter of
// `doc` lifted; part-80 tariff rows by key and work package alone), then appends every
// work-table row. The document's current row is left on the first appended row, or
// where it was when the work table is empty. Returns the number of rows appended.
long replace_rows(xbase::table& doc, xbase::table& work);

} // namespace tarnok::journal
