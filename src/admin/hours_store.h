#pragma once
// The rows the report window's two "Nacalculatie" pages write into the hours table
// `ukrb` of the data folder, which every workstation shares: a new row's `id` (the
// highest plus 1) is taken under the table lock together with its append, an update or
// delete holds the row's lock, and the clean-up deletes a row only while it is still empty
// under its lock. The work table is the per-user `ukraw` (Part of the post-calculation).

#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <functional>
#include <string>
#include <string_view>

namespace tarnok {

// Deletes every row whose tariff, employee and machine are all empty; false when a
// row stayed because another user held it.
bool ukrb_remove_empty(xbase::table& ukrb);
// Appends a row filled by `fill` with `id` the highest plus 1; returns that id, 0 when
// the table lock could not be had.
long ukrb_append(xbase::table& ukrb, const std::function<void(xbase::table&)>& fill);
// `fill` on the live row with that id under its lock; false when none or locked.
bool ukrb_update(xbase::table& ukrb, long id, const std::function<void(xbase::table&)>& fill);
bool ukrb_delete(xbase::table& ukrb, long id);

// The registered hours of a shown week (`pgUren.cmdSave`): for each work-table row whose
// registered quantity differs from the loaded one, or with an actual unit price, or with
// a "99" tariff and a calculated quantity, the price record (week 0) and the week row of
// year and week of `week` (the window's week text). A found week row grows by the
// registered less the loaded quantity, as a new one gets it, so that over several weeks
// the registered total is what was typed.
void store_uren(xbase::table& ukrb, xbase::table& ukraw, const std::string& project,
                std::string_view week, text::datetime now);

// A cell of the week page typed on the current work-table row: `typed` stored in `field`
// (a number field takes its value), a tariff number then run through `tariff_rule`, the
// line's actual cost (the actual unit price, else the calculated one, times the registered
// quantity) worked out and the row marked changed for `store_uren`.
void store_week_cell(
    xbase::table& ukraw, std::string_view field, const std::string& typed,
    const std::function<void(xbase::table&, const std::string&)>& tariff_rule = {});

// What the day registration (`pgProjUren`) writes with.
struct projuren_day
{
    std::string project;
    text::date datum;     // the shown day
    std::string week;     // the window's week text
    text::date today;     // `mdatum`
    std::string username; // "ukraw" is put before it
};
// The rows of the day into the emptied work table, one empty row when none.
void load_projuren(xbase::table& ukrb, xbase::table& ukraw, const projuren_day& day);
// Every changed or deleted work-table row back into `ukrb`; a new row gets its `id`
// written back into the work table, so a second store updates it.
void store_projuren(xbase::table& ukrb, xbase::table& ukraw, const projuren_day& day);
// The rows of the project's last registered day (the row with the highest id gives the
// date) copied onto the shown day with new ids, week and day kept; false when none.
bool copy_last_day(xbase::table& ukrb, const projuren_day& day);

// The look-ups of the day rows in master tables with a field `nummer`: the live row
// whose trimmed number is the trimmed value, so that machine "12" never finds "123";
// false (and the table at eof) when none.
bool find_number(xbase::table& master, std::string_view value);
// The latest price rule: the actual unit price of the project's latest-dated row with the
// tariff (a row without date the earliest; of equal dates the first); 0 when none.
double latest_price(xbase::table& ukrb, const std::string& project, const std::string& tariff);

} // namespace tarnok
