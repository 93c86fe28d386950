#pragma once
// The name of a calculation set as captions show it, from the data folder's table.

#include "app/settings/rawglobals.h"
#include "platform/xbase/session.h"

#include <string>

namespace tarnok {

// `oapp.getcalcdirname`: the number and trimmed description `omschrijf` of a calculation
// set (-1: the active one) from the table `calcsets` open in `s`; empty when calculation
// sets are off, the set is not above 0 or not in the table. The table's record and order
// stay.
std::string getcalcdirname(const rawglobals& global, xbase::session& s, double set = -1);

} // namespace tarnok
