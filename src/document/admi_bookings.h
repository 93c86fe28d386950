#pragma once
// What a user books on an item in the weekly-report view, as the administration table
// keeps it: the day's executed quantity in the item's day record with the item's total in
// its summary record (the record of the item without a date), and a changed unit price in
// that summary record with the day it was first changed. The table is the window's
// administration table.

#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <string>

namespace tarnok {

// The item's bookings up to and including `day`: the executed quantity and whether it is
// completed, and since when. `flag` is "1" for the variation of the item, else "0".
struct item_progress
{
    double total = 0;
    bool completed = false;
    text::date completed_on;
};
item_progress progress_until(xbase::table& admi, const std::string& item, const std::string& flag,
                             text::date day);

// The executed quantity `now` of the item (`versie_rb` "*" for its variation) on `day`;
// a completion on or before that day is kept, a later one is undone. Nothing is written
// when the day already holds that quantity and the completion stays. The table is left in
// order `dp` on the day record.
void store_day_quantity(xbase::table& admi, text::date day, const std::string& item,
                        const std::string& versie_rb, double now);

// The changed unit price `price` of the item; the first change notes `day`. The table's
// position and order are kept.
void store_changed_price(xbase::table& admi, text::date day, const std::string& item,
                         const std::string& versie_rb, double price);

} // namespace tarnok
