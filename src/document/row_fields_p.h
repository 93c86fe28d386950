#pragma once
// Private: rows given by their fields, compared with and written to a document table, so
// that rows a step writes anew on every open stay in place when they are already right.

#include "platform/xbase/table.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnok::document::detail {

// A row to write: its fields with their values; every other field stays blank.
using row_fields = std::vector<std::pair<std::string, xbase::value>>;

// Whether the current row is `row`: the given fields hold those values (character
// fields without trailing blanks, memos exactly) and every other field is as a blank
// record has it.
bool holds(const xbase::table& t, const row_fields& row);
// Appends `row` as a new record, which becomes current.
void append_row(xbase::table& t, const row_fields& row);
// Whether the records `recs` are `rows`, one for one in any order. Moves the pointer.
bool hold_exactly(xbase::table& t, const std::vector<long>& recs,
                  const std::vector<row_fields>& rows);

} // namespace tarnok::document::detail
