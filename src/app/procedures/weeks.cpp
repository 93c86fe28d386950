#include "app/procedures/weeks.h"

#include "platform/text/number.h"

namespace tarnok {

namespace {

// 1 Monday ... 7 Sunday.
int iso_weekday(text::date d)
{
    return (d.dow() + 5) % 7 + 1;
}

} // namespace

int woy(text::date d)
{
    if (d.empty()) return 0;
    // The week belongs to the year of its Thursday.
    const text::date thursday = d + (4 - iso_weekday(d));
    const text::date new_year = text::date::from_ymd(thursday.year(), 1, 1);
    return static_cast<int>((thursday - new_year) / 7 + 1);
}

text::date beginweek(text::date d)
{
    return d.empty() ? d : d - (iso_weekday(d) - 1);
}

text::date eindweek(text::date d)
{
    return d.empty() ? d : d + (7 - iso_weekday(d));
}

text::date tdstart(text::date d)
{
    return beginweek(d);
}

int woyadmi(text::date d, text::date start)
{
    if (d.empty() || start.empty()) return 1;
    const double days = static_cast<double>(d - start);
    const int week = static_cast<int>(text::round(days / 7 + 0.5, 0));
    return week < 1 ? 1 : week;
}

} // namespace tarnok
