#pragma once
// An item's head record: the row with line number 0 of the current row's part and line
// code, which carries the item's quantity, price and amounts.

#include "platform/xbase/table.h"

namespace tarnok {

// The head record of the current row (the row itself when it is one); positioned there
// when found, else left where it was.
bool go_head_record(xbase::table& document);

} // namespace tarnok
