/*
 * Checks the week functions with tables of dates: ISO weeks, which run from Monday to Sunday and
 * may belong to the neighbouring year, and administration weeks, counted from a start date. The
 * two differ on purpose, so each has its own parameterised suite.
 */
#include "app/procedures/weeks.h"

#include <gtest/gtest.h>

namespace {

using text::date;

date ymd(int y, int m, int d)
{
    return date::from_ymd(y, m, d);
}

// monday and sunday bound the week that holds day, even when they fall in another year.
struct week_case
{
    date day;
    int week;
    date monday;
    date sunday;
};

class week_cases : public ::testing::TestWithParam<week_case>
{
};

TEST_P(week_cases, iso_week_and_its_bounds)
{
    const week_case& c = GetParam();
    EXPECT_EQ(tarnok::woy(c.day), c.week);
    EXPECT_EQ(tarnok::beginweek(c.day), c.monday);
    EXPECT_EQ(tarnok::eindweek(c.day), c.sunday);
    // For these dates tdstart gives the same Monday as beginweek.
    EXPECT_EQ(tarnok::tdstart(c.day), c.monday);
}

INSTANTIATE_TEST_SUITE_P(year_boundaries, week_cases,
                         ::testing::Values(
                             // Monday 31 December 2012 starts week 1 of 2013.
                             week_case{ymd(2012, 12, 31), 1, ymd(2012, 12, 31), ymd(2013, 1, 6)},
                             // Friday 1 January 2010 lies in week 53 of 2009.
                             week_case{ymd(2010, 1, 1), 53, ymd(2009, 12, 28), ymd(2010, 1, 3)},
                             // Sunday 3 January 2010: still week 53, the Monday six days before.
                             week_case{ymd(2010, 1, 3), 53, ymd(2009, 12, 28), ymd(2010, 1, 3)},
                             week_case{ymd(2010, 1, 4), 1, ymd(2010, 1, 4), ymd(2010, 1, 10)},
                             // Thursday 1 January 2015 makes its week week 1.
                             week_case{ymd(2015, 1, 1), 1, ymd(2014, 12, 29), ymd(2015, 1, 4)},
                             // Saturday 1 January 2011 belongs to week 52 of 2010.
                             week_case{ymd(2011, 1, 1), 52, ymd(2010, 12, 27), ymd(2011, 1, 2)},
                             // Wednesday: the Monday two days earlier.
                             week_case{ymd(2024, 5, 15), 20, ymd(2024, 5, 13), ymd(2024, 5, 19)},
                             // Leap day.
                             week_case{ymd(2024, 2, 29), 9, ymd(2024, 2, 26), ymd(2024, 3, 3)},
                             week_case{ymd(2020, 12, 31), 53, ymd(2020, 12, 28),
                                       ymd(2021, 1, 3)}));

TEST(weeks, empty_date)
{
    // No ISO week has number 0, so it cannot be mistaken for a real week.
    EXPECT_EQ(tarnok::woy(date()), 0);
    EXPECT_TRUE(tarnok::beginweek(date()).empty());
    EXPECT_TRUE(tarnok::tdstart(date()).empty());
}

struct admin_case
{
    int offset_days;
    int week;
};

class woyadmi_cases : public ::testing::TestWithParam<admin_case>
{
};

TEST_P(woyadmi_cases, counts_from_the_start)
{
    // Weeks are blocks of seven days from the start, whatever the weekday: offset 4 is Monday 31
    // December and still week 1, offset 7 is Thursday 3 January and week 2.
    const date start = ymd(2012, 12, 27); // a Thursday, across the turn of the year
    EXPECT_EQ(tarnok::woyadmi(start + GetParam().offset_days, start), GetParam().week);
}

// Offset 365 gives 365 / 7 = 52 whole weeks, so week 53: the count does not restart at New Year.
// Days before the start count as week 1; for -30 the plain division would give -4 + 1 = -3, so the
// result has a lower limit.
INSTANTIATE_TEST_SUITE_P(weeks_from_start, woyadmi_cases,
                         ::testing::Values(admin_case{0, 1}, admin_case{3, 1}, admin_case{4, 1},
                                           admin_case{6, 1}, admin_case{7, 2}, admin_case{13, 2},
                                           admin_case{14, 3}, admin_case{365, 53},
                                           admin_case{-1, 1}, admin_case{-30, 1}));

} // namespace
