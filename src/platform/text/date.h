#pragma once
// Calendar date and date-time as value types, with an empty value, as the tables
// and the xBase date functions use them.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

class date
{
public:
    date() = default;                                   // empty date
    static date from_ymd(int year, int month, int day); // empty when invalid
    // "yyyymmdd"; empty for blanks or an invalid date.
    static date from_dtos(std::string_view s);
    // "dd-mm-yyyy" (also '/' or '.' as separator, two-digit years as 19xx/20xx by 50);
    // empty for blanks or an invalid date.
    static date from_dmy(std::string_view s);
    // Julian day number (as stored in the binary date-time field kind); empty outside
    // the years 1-9999.
    static date from_julian(std::int64_t julian_day);
    static date today();

    static bool is_leap_year(int year);
    static int days_in_month(int year, int month); // 0 for a month outside 1-12

    bool empty() const noexcept { return jd_ == 0; }
    std::int64_t julian() const noexcept { return jd_; }
    int year() const;  // 0 when empty
    int month() const; // 0 when empty
    int day() const;   // 0 when empty
    // 1 = Sunday ... 7 = Saturday (xBase DOW); 0 when empty.
    int dow() const;

    // "yyyymmdd", eight blanks when empty (xBase DTOS).
    std::string dtos() const;
    // "dd-mm-yyyy", "  -  -    " when empty.
    std::string dmy() const;

    // An empty date stays empty; a result outside the years 1-9999 is empty.
    date operator+(std::int64_t days) const;
    date operator-(std::int64_t days) const;
    std::int64_t operator-(date other) const; // days between; 0 when either is empty
    auto operator<=>(const date&) const = default;

private:
    explicit date(std::int64_t jd) : jd_(jd) {}
    std::int64_t jd_ = 0;
};

// The same day `months` later (earlier when negative), on the month's last day when it
// is shorter (xBase GOMONTH); empty stays empty.
date gomonth(date d, int months);

class datetime
{
public:
    datetime() = default; // empty
    datetime(date d, int seconds_of_day) : date_(d), seconds_(d.empty() ? 0 : seconds_of_day) {}
    static datetime now();

    bool empty() const noexcept { return date_.empty(); }
    text::date day() const noexcept { return date_; }
    int seconds_of_day() const noexcept { return seconds_; }
    int hour() const noexcept { return seconds_ / 3600; }
    int minute() const noexcept { return seconds_ / 60 % 60; }
    int second() const noexcept { return seconds_ % 60; }
    // "yyyymmddhhmmss", blanks when empty.
    std::string ttos() const;
    // "dd-mm-yyyy hh:mm:ss"
    std::string dmy() const;
    auto operator<=>(const datetime&) const = default;

private:
    text::date date_;
    int seconds_ = 0;
};

} // namespace text
