#pragma once
// The budget line a cost centre dropped on the administration's cost-split view adds: one
// cost-split row ("FF") of the centre under the item or extra claim of the current row.
// The drop decides the view and splits the explorer's node text; this is the rest of it,
// and the one place such a row is written. And the cost kind chosen for such a row.

#include "platform/xbase/table.h"

#include <string>

namespace tarnok::document {

// Appends the cost-split row of centre `number` named `name` for the current row of the
// document table `doc` and leaves it current: part and first six key characters of the
// target followed by "FF", line 1; a claim's row (part "27") carries the claim's
// three-digit sequence before the number, an item row of a contract variation is marked
// as one. Answers false with nothing written on a heading, a discount, the empty row of
// part "27", and (after telling the user) a variation item that also has unvaried rows.
bool add_cost_split_row(xbase::table& doc, const std::string& number, const std::string& name);

// The cost kind `kind` (a number of the cost kinds table; empty for none) stored in
// `hoofdcode` of the current cost-split row. Refused, with the message the user is told,
// when another cost-split row of the same item (in part "27": of the same claim) and cost
// centre has that kind already; empty when stored.
std::string store_cost_kind(xbase::table& doc, const std::string& kind);

} // namespace tarnok::document
