#include "platform/text/date.h"

#include <gtest/gtest.h>

namespace {

using text::date;
using text::datetime;

TEST(text_date, empty_date)
{
    const date e;
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(e.year(), 0);
    EXPECT_EQ(e.month(), 0);
    EXPECT_EQ(e.day(), 0);
    EXPECT_EQ(e.dow(), 0);
    EXPECT_EQ(e.dtos(), "        ");
    EXPECT_EQ(e.dmy(), "  -  -    ");
    EXPECT_TRUE((e + 5).empty());
    EXPECT_TRUE((e - 5).empty());
    EXPECT_EQ(date::from_ymd(2024, 1, 1) - e, 0);
    EXPECT_LT(e, date::from_ymd(1, 1, 1)); // sorts before every date, as blank keys do
    EXPECT_TRUE(date::from_dtos(e.dtos()).empty());
    EXPECT_TRUE(date::from_dmy(e.dmy()).empty());
}

TEST(text_date, validity_and_leap_years)
{
    EXPECT_FALSE(date::from_ymd(2024, 2, 29).empty());
    EXPECT_TRUE(date::from_ymd(2023, 2, 29).empty());
    EXPECT_FALSE(date::from_ymd(2000, 2, 29).empty());
    EXPECT_TRUE(date::from_ymd(1900, 2, 29).empty());
    EXPECT_TRUE(date::from_ymd(2024, 4, 31).empty());
    EXPECT_TRUE(date::from_ymd(2024, 13, 1).empty());
    EXPECT_TRUE(date::from_ymd(2024, 0, 1).empty());
    EXPECT_TRUE(date::from_ymd(2024, 1, 0).empty());
    EXPECT_TRUE(date::from_ymd(0, 1, 1).empty());
    EXPECT_TRUE(date::from_ymd(10000, 1, 1).empty());
    EXPECT_FALSE(date::from_ymd(9999, 12, 31).empty());
    EXPECT_EQ(date::days_in_month(2024, 2), 29);
    EXPECT_EQ(date::days_in_month(2100, 2), 28);
    EXPECT_EQ(date::days_in_month(2024, 12), 31);
    EXPECT_EQ(date::days_in_month(2024, 13), 0);
}

TEST(text_date, julian_day_numbers)
{
    EXPECT_EQ(date::from_ymd(1970, 1, 1).julian(), 2440588);
    EXPECT_EQ(date::from_ymd(2000, 1, 1).julian(), 2451545);
    EXPECT_EQ(date::from_julian(2451545), date::from_ymd(2000, 1, 1));
    EXPECT_TRUE(date::from_julian(0).empty());
    EXPECT_TRUE(date::from_julian(-3).empty());
    // Every day of 1899-2101 survives julian -> y/m/d -> julian and dtos -> from_dtos.
    const date first = date::from_ymd(1899, 1, 1);
    for (std::int64_t k = 0; k < 202 * 366; ++k) {
        const date d = first + k;
        ASSERT_EQ(date::from_ymd(d.year(), d.month(), d.day()), d) << d.dtos();
        ASSERT_EQ(date::from_dtos(d.dtos()), d);
        ASSERT_EQ(date::from_dmy(d.dmy()), d);
    }
}

TEST(text_date, dow_is_sunday_one)
{
    EXPECT_EQ(date::from_ymd(2024, 1, 7).dow(), 1);  // Sunday
    EXPECT_EQ(date::from_ymd(2024, 1, 8).dow(), 2);  // Monday
    EXPECT_EQ(date::from_ymd(2024, 1, 13).dow(), 7); // Saturday
    EXPECT_EQ(date::from_ymd(2000, 1, 1).dow(), 7);
    EXPECT_EQ(date::from_ymd(2012, 10, 1).dow(), 2);
}

TEST(text_date, arithmetic_across_months_and_years)
{
    const date d = date::from_ymd(2023, 12, 31);
    EXPECT_EQ((d + 1).dtos(), "20240101");
    EXPECT_EQ((d + 60).dtos(), "20240229");
    EXPECT_EQ((d + 61).dtos(), "20240301");
    EXPECT_EQ((date::from_ymd(2024, 3, 1) - 1).dtos(), "20240229");
    EXPECT_EQ((date::from_ymd(2023, 3, 1) - 1).dtos(), "20230228");
    EXPECT_EQ(date::from_ymd(2025, 1, 1) - date::from_ymd(2024, 1, 1), 366);
    EXPECT_EQ(date::from_ymd(2024, 1, 1) - date::from_ymd(2025, 1, 1), -366);
    EXPECT_TRUE((date::from_ymd(9999, 12, 31) + 1).empty());
    EXPECT_TRUE((date::from_ymd(1, 1, 1) - 1).empty());
    EXPECT_LT(date::from_ymd(2024, 1, 31), date::from_ymd(2024, 2, 1));

    EXPECT_EQ(text::gomonth(date::from_ymd(2024, 1, 31), 1).dtos(), "20240229");
    EXPECT_EQ(text::gomonth(date::from_ymd(2023, 1, 31), 1).dtos(), "20230228");
    EXPECT_EQ(text::gomonth(date::from_ymd(2024, 11, 15), 3).dtos(), "20250215");
    EXPECT_EQ(text::gomonth(date::from_ymd(2024, 1, 15), -1).dtos(), "20231215");
    EXPECT_EQ(text::gomonth(date::from_ymd(2024, 3, 31), -13).dtos(), "20230228");
    EXPECT_TRUE(text::gomonth(date(), 1).empty());
}

TEST(text_date, text_forms)
{
    const date d = date::from_ymd(2012, 10, 1);
    EXPECT_EQ(d.dtos(), "20121001");
    EXPECT_EQ(d.dmy(), "01-10-2012");
    EXPECT_EQ(date::from_dtos("20121001"), d);

    const char* bad_dtos[] = {"",         "        ", "2012100",  "201210011", "2012-10-",
                              "20121301", "20120230", "00000000", "2012 001"};
    for (const char* s : bad_dtos)
        EXPECT_TRUE(date::from_dtos(s).empty()) << '"' << s << '"';

    struct row
    {
        const char* s;
        const char* dtos;
    };
    const row dmy[] = {
        {"01-10-2012", "20121001"}, {"1-10-2012", "20121001"},    {"01/10/2012", "20121001"},
        {"01.10.2012", "20121001"}, {"1.2.12", "20120201"},       {"31-12-49", "20491231"},
        {"01-01-50", "19500101"},   {" 29-02-2024 ", "20240229"},
    };
    for (const auto& r : dmy)
        EXPECT_EQ(date::from_dmy(r.s).dtos(), r.dtos) << '"' << r.s << '"';
    const char* bad_dmy[] = {"",          "  -  -    ", "29-02-2023",  "32-01-2024",  "01-13-2024",
                             "01-10",     "01-10-201",  "01-10-2012x", "011-10-2012", "a1-10-2012",
                             "01 10 2012"};
    for (const char* s : bad_dmy)
        EXPECT_TRUE(date::from_dmy(s).empty()) << '"' << s << '"';
}

TEST(text_datetime, parts_and_text_forms)
{
    const datetime t(date::from_ymd(2024, 2, 29), 13 * 3600 + 5 * 60 + 9);
    EXPECT_FALSE(t.empty());
    EXPECT_EQ(t.hour(), 13);
    EXPECT_EQ(t.minute(), 5);
    EXPECT_EQ(t.second(), 9);
    EXPECT_EQ(t.ttos(), "20240229130509");
    EXPECT_EQ(t.dmy(), "29-02-2024 13:05:09");
    EXPECT_LT(t, datetime(date::from_ymd(2024, 2, 29), 13 * 3600 + 5 * 60 + 10));
    EXPECT_LT(t, datetime(date::from_ymd(2024, 3, 1), 0));

    const datetime e;
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(e.ttos(), std::string(14, ' '));
    EXPECT_EQ(e.dmy(), "  -  -       :  :  ");
    EXPECT_EQ(datetime(date(), 500).seconds_of_day(), 0);
}

TEST(text_datetime, now_is_today)
{
    const date before = date::today();
    const datetime n = datetime::now();
    const date after = date::today();
    EXPECT_FALSE(n.empty());
    EXPECT_TRUE(n.day() == before || n.day() == after);
    EXPECT_GE(n.seconds_of_day(), 0);
    EXPECT_LT(n.seconds_of_day(), 86400);
    EXPECT_GE(before.year(), 2024);
}

} // namespace
