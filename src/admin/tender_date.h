#pragma once
// The tender date of the administration (settings record "03020005"), which counts only
// once a start of work is filled in: the properties write a start left blank as an empty
// date ("  -  -    "), so a blank-looking text is not enough to tell.

#include "platform/text/date.h"
#include "platform/xbase/table.h"

namespace tarnok {

// Empty when the record is missing or its start of work is empty. Keeps the table's place;
// the caller clears the filter.
text::date tender_date(xbase::table& zp);

} // namespace tarnok
