/*
 * Keeps one remark per administration week in the item's record dated on that week's Monday.
 * `datum` is what reading and storing go by, and `weeknr` is derived from it again on reading and
 * stepping. Reads, writes and steps put the table's place back.
 */
#include "admin/week_remarks.h"

#include "app/procedures/weeks.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "platform/xbase/guard.h"

#include <algorithm>

namespace tarnok {

week_remarks::week_remarks(xbase::table& admi, std::string item, bool variation,
                           text::date start_of_work, text::date report_date, text::date today)
    : a_(admi), item_(text::padr(item, 6)), mark_(variation ? "*" : " ")
{
    startdatum = tdstart(start_of_work);
    const long days = startdatum.empty() ? 0 : long(today.julian() - startdatum.julian());
    // Whole weeks begun: day 0 and day 6 give 1, day 7 gives 7 / 7 + 0.5 = 1.5, rounded to 2. A
    // start after today still lists week 1.
    const int weeks = std::max(1, int(text::round(double(days) / 7 + 0.5, 0)));
    for (int n = 1; n <= weeks; ++n)
        aweek.push_back(n);
    choose_week(report_date.empty() ? 1 : woyadmi(report_date, startdatum));
}

void week_remarks::choose_week(int week)
{
    // Numbers below 1 become week 1; week 3 lies 14 days after `startdatum`.
    weeknr = std::max(1, week);
    datum = startdatum + 7 * (weeknr - 1);
}

bool week_remarks::find(text::date d)
{
    a_.set_order("dp");
    // The constructor padded the item to six characters, so the flag lands in its fixed place in
    // the key.
    return a_.seek(xbase::value(d.dtos() + item_ + (mark_ == "*" ? "1" : "0")));
}

std::string week_remarks::leesopmerking()
{
    if (!has_weeks()) return {};
    weeknr = woyadmi(datum, startdatum);
    const xbase::position_guard keep(a_);
    return find(datum) ? text::rtrim(a_.get("opmerking").as_string()) : std::string();
}

void week_remarks::schrijfopmerking(const std::string& text)
{
    if (!has_weeks()) return;
    const xbase::position_guard keep(a_);
    if (!find(datum)) {
        a_.append_blank();
        a_.set("datum", xbase::value(datum));
        a_.set("post", xbase::value(item_));
        a_.set("wijziging", xbase::value(mark_));
    }
    a_.set("opmerking", xbase::value(text));
}

bool week_remarks::step(bool back)
{
    if (!has_weeks()) return false;
    text::date best;
    {
        const xbase::position_guard keep(a_);
        a_.set_order("pd");
        // The key without a date lands on the first record of this item and mark.
        a_.seek(xbase::value(item_ + (mark_ == "*" ? "1" : "0")));
        for (; !a_.eof() && a_.get("post").as_string() == item_ &&
               text::padr(a_.get("wijziging").as_string(), 1) == mark_;
             a_.skip()) {
            const text::date d = a_.get("datum").as_date();
            if (d.empty() || text::alltrim(a_.get("opmerking").as_string()).empty()) continue;
            // The whole run is scanned for the remarked date nearest to `datum` on the wanted
            // side.
            if (back ? d < datum && (best.empty() || d > best)
                     : d > datum && (best.empty() || d < best))
                best = d;
        }
    }
    if (best.empty()) return false;
    datum = best;
    weeknr = woyadmi(datum, startdatum);
    return true;
}

bool week_remarks::vorige()
{
    return step(true);
}

bool week_remarks::volgende()
{
    return step(false);
}

} // namespace tarnok
