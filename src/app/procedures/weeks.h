#pragma once
// Week numbers and week starts of the contract administration; weeks begin on
// Monday. Empty dates give 0 or an empty date.

#include "platform/text/date.h"

namespace tarnok {

// ISO 8601 week number: week 1 holds at least four days of the new year.
int woy(text::date d);
// Monday and Sunday of the date's ISO week.
text::date beginweek(text::date d);
text::date eindweek(text::date d);
// The Monday on or before the date.
text::date tdstart(text::date d);
// Week number counted from `start` (days 0 to 6 week 1, 7 to 13 week 2, ...);
// at least 1, also before the start.
int woyadmi(text::date d, text::date start);

} // namespace tarnok
