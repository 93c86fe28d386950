#pragma once
// The budget line a cost centre dropped on the administration's cost-split view adds: one
// cost-split row ("FF") of the centre under the item or extra claim of the current row.
// The drop decides the view and splits the explorer's node text; this is the rest of it,
// and the one place such a row is written. And what the split row's cells store: the cost
// kind chosen, the amount and the percentage typed.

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

// The amount typed in the current cost-split row, with its percentage of what the split
// rows share (to three decimals; an item's row takes it as its purchase surcharge too when
// that is 0): a claim's amount, or the item's administration amount, which an item of
// settlement code "O" has only in the calculation module. Refused, with the message the
// user is told, when the split rows of the item (in part "27": of the claim) would come to
// more; empty when stored.
std::string store_cost_split_amount(xbase::table& doc, double amount, bool calculation_module);
// The percentage typed in the current cost-split row, with its amount of the item's
// administration amount; the rows past 100 % of an amount of 0, or past the amount short
// of 100 % in all, are refused with the message the user is told. The last row of a
// split that makes 100 % takes what the others leave. Empty when stored.
std::string store_cost_split_percentage(xbase::table& doc, double percentage);

} // namespace tarnok::document
