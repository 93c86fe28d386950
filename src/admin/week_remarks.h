#pragma once
// The week remarks of one item of the administration table: the remark of an
// administration week lies in the item day record dated on the Monday that begins the
// week (`opmerking`), keyed by item number and variation mark. `frmMemoAdmi` shows and
// stores them through this; the table is the window's administration table. Without a
// start of work there are no weeks: nothing is read or stored, as the item's undated
// record is its general remark, never a week.

#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <string>
#include <vector>

namespace tarnok {

class week_remarks
{
public:
    // Week 1 begins on the Monday on or before the start of work; the weeks listed run up
    // to the one that holds today; the week shown is the report date's (week 1 without
    // one).
    week_remarks(xbase::table& admi, std::string item, bool variation, text::date start_of_work,
                 text::date report_date, text::date today);

    text::date startdatum; // Monday of week 1
    int weeknr = 1;        // the week shown
    text::date datum;      // its first day
    std::vector<int> aweek;

    // Whether the document has a start of work, and so weeks.
    bool has_weeks() const { return !startdatum.empty(); }
    // The remark of the week shown, trailing blanks removed; the week number follows
    // `datum`.
    std::string leesopmerking();
    // Stores the text as the remark of the week shown; an item day record is added when
    // there is none, also for an empty text.
    void schrijfopmerking(const std::string& text);
    // The week shown becomes `week`.
    void choose_week(int week);
    // To the latest (earliest) remarked week before (after) the one shown; false, and
    // nothing moved, when there is none.
    bool vorige();
    bool volgende();

private:
    bool find(text::date d);
    bool step(bool back);

    xbase::table& a_;
    std::string item_;
    std::string mark_; // "*" or blank
};

} // namespace tarnok
