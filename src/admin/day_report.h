#pragma once
// The daily report of the report window outside its widgets: the week texts and the
// moves between dates and weeks, the day report record of a date (the record of the
// administration table with that date and an empty `post`), its extra report pages
// (memo columns `tab1`, `tab2`, ... named in the header record) and the bookings that the
// previous- and next-report buttons move between. The table is the window's
// administration table in order `dp`; dates of fixed billing periods are never written.

#include "platform/text/date.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

class locals;

// The week text of a date: its year (the year of the date + 7 days when `woy` gives week
// 1), a blank and the `woy` week without leading zeros. 1 January 2021 gives "2021 53".
std::string weektekst(text::date d);
// The week number of a week text (from its sixth character); 0 when none.
int weektekst_week(std::string_view week);
// The Monday of the week a text names; empty when the text is invalid: trimmed shorter
// than 6 or longer than 7, no blank as fifth character, a week outside 1 to 53, or a week
// that its year does not have (week 53 of a 52-week year).
text::date weektodate(std::string_view week);

// Where a move of the report window lands and whether it warns that it goes past today.
struct date_move
{
    text::date datum;
    bool warn = false;
    bool moved = true; // false: the text was invalid, the shown date is loaded again
};
// The buttons and fields that move the shown date: the day back (nothing before the
// start), the day forward (warning when already after today), an entered date, an
// entered week text, and the week buttons.
date_move day_back(text::date datum, text::date startdatum);
date_move day_forward(text::date datum, text::date today);
date_move entered_date(text::date entered, text::date startdatum, text::date today);
date_move entered_week(std::string_view week, text::date startdatum, text::date today);
date_move week_back(text::date datum, text::date startdatum, text::date today);
date_move week_forward(text::date datum, text::date startdatum, text::date today);

// The texts of one date.
struct dagrapport
{
    std::string afspraken, materieel, bouwstof, tekening, toezicht, weer;
    bool gereed1 = false, gereed2 = false;
    std::vector<std::string> tabs; // tab1 ... tabN, as many as `tab_count`
    // Nothing typed: the six texts blank, both flags off, every extra text empty.
    bool blank() const;
};

// The number of the extra pages: the columns tab1, tab2, ... up to the first missing.
int tab_count(const xbase::table& admi);
// The lowest N from 1 without a column `tabN`.
int lowest_free_tab(const xbase::table& admi);
// Positions on the day report record of the date; false (and at eof) without one.
bool seek_day_record(xbase::table& admi, text::date d);
// The texts of the date; all empty without its record.
dagrapport load_dagrapport(xbase::table& admi, text::date d);
// Writes the texts of the date into its record, appended when missing and `force`, or
// when anything is typed. Nothing is written for a date that `locked` (the fixed billing
// periods) holds: then the result is false, and it is true when the record was written.
bool store_dagrapport(xbase::table& admi, text::date d, const dagrapport& r, bool force,
                      const std::function<bool(text::date)>& locked = {});
// Whether any day report record of a locked date has text in column `tabN`.
bool tab_has_locked_text(xbase::table& admi, int n, const std::function<bool(text::date)>& locked);

// The names of the extra pages (`tabN` of the header record: the short name, a carriage
// return and the long name); the header is the first record in order `dp`.
std::string tab_name(xbase::table& admi, int n);
void set_tab_name(xbase::table& admi, int n, const std::string& name);
std::string tab_short(const std::string& name); // "?" when empty
std::string tab_long(const std::string& name);

// Column changes of the administration table under `alias`, rewritten beside itself and
// its tags built again from the definitions in `data_folder`; the order is `dp` after.
// Adding gives the memo column `tabN` (N the lowest free, at most 99) the name; the
// result is N, or 0 when all 99 are in use.
int add_tab(xbase::session& s, const std::string& alias, const std::string& name,
            const std::filesystem::path& data_folder);
void drop_tab(xbase::session& s, const std::string& alias, int n,
              const std::filesystem::path& data_folder);
// A "V&G-plan" page under the lowest free number unless one of `tab1` to `tab100` of the
// header begins with it; true when one was added.
bool ensure_vg_plan(xbase::session& s, const std::string& alias,
                    const std::filesystem::path& data_folder);

// The latest date before, or the earliest after, `d` that any record carries.
std::optional<text::date> previous_booking(xbase::table& admi, text::date d);
std::optional<text::date> next_booking(xbase::table& admi, text::date d);
// The latest date any record carries; empty when none.
text::date latest_booking(xbase::table& admi);

// Where the report window opens: `startdatum` the Monday on or before the start of work,
// `weeks` the administration week of today (at least 1; the week list offers 1 to it),
// `datum` the first shown date and `weeknr` its week.
struct report_opening
{
    text::date startdatum, datum;
    int weeks = 0, weeknr = 0;
};
// Choice "A" (or none) opens on today, or with `after_last_week` (the user setting
// `openlaatsteweekpluseen`) on the Monday after the last week any record of `admi` carries;
// any other choice on the report day `l.fold_datum`. An empty report day becomes
// `startdatum`, whatever the choice. None, and nothing changed, without a start of work.
std::optional<report_opening> open_report(locals& l, xbase::table& admi, std::string_view keuze,
                                          text::date today, bool after_last_week);
// "OK" of the report window, and Yes at its close question: the texts of `datum` stored
// forced, so that the date has a day report record afterwards unless `locked` holds it,
// and `datum` left as the report day the weekly-report view shows.
void confirm_report(locals& l, xbase::table& admi, text::date datum, const dagrapport& r,
                    const std::function<bool(text::date)>& locked);

// The text to copy into a page: the first day report record from the end whose field
// (`afspraken`, ..., `weer`) is not empty, trimmed, with its two flags; none without one.
struct copied_text
{
    std::string text;
    bool gereed = false, chverr = false;
};
std::optional<copied_text> last_entered(xbase::table& admi, const std::string& field);
// The field the copy goes into for a page caption ("afspraken", ..., "weer" at its
// start, without regard to case); empty when none matches.
std::string copy_field_of_caption(const std::string& caption);

// Makes sure the administration table under `alias` is held by this process alone, so
// that its columns can change: a table opened shared is reopened exclusively (order and
// record kept; `reopened` then says so). False, and the table as it was, when another
// user holds it.
bool hold_exclusively(xbase::session& s, const std::string& alias, bool& reopened);
// Opens it again in shared use, as it was before `hold_exclusively` reopened it.
void release_exclusive(xbase::session& s, const std::string& alias);

} // namespace tarnok
