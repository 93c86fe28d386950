#pragma once
// The proposal of the new-provision dialog: the level its option preselects for the
// current row and the next free number of a level after that row, in part "30" of the
// document table. The current record stays.

#include "platform/xbase/table.h"

#include <string>

namespace tarnok {

// Options of the dialog: 1 chapter, 2 paragraph of 3 digits, 3 of 4 digits, 4 article,
// 5 clause; their number lengths 2, 3, 4, 6, 8.
int provision_digits(int option);
// The option preselected on the current row.
int provision_option(const xbase::table& doc);
// The next free number of the option's length after the current row. A clause never
// runs past 99 into the next article: the last clause's number stays proposed (the
// caller refuses it as existing).
std::string provision_proposal(xbase::table& doc, int option, bool notice);

} // namespace tarnok
