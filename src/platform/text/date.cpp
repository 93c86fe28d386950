#include "platform/text/date.h"

#include <cstdio>
#include <ctime>

namespace text {

namespace {

// Julian day numbers of 0001-01-01 and 9999-12-31, the span the text forms can hold.
constexpr std::int64_t first_jd = 1721426;
constexpr std::int64_t last_jd = 5373484;

std::int64_t jd_of(int y, int m, int d)
{
    const std::int64_t a = (14 - m) / 12;
    const std::int64_t yy = y + 4800 - a;
    const std::int64_t mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

struct ymd
{
    int y, m, d;
};

ymd ymd_of(std::int64_t jd)
{
    const std::int64_t a = jd + 32044;
    const std::int64_t b = (4 * a + 3) / 146097;
    const std::int64_t c = a - 146097 * b / 4;
    const std::int64_t d = (4 * c + 3) / 1461;
    const std::int64_t e = c - 1461 * d / 4;
    const std::int64_t m = (5 * e + 2) / 153;
    return {static_cast<int>(100 * b + d - 4800 + m / 10), static_cast<int>(m + 3 - 12 * (m / 10)),
            static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

std::string_view trim_blanks(std::string_view s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads 1 to `max` digits at `pos`; -1 when there are none.
int read_number(std::string_view s, std::size_t& pos, std::size_t max,
                std::size_t* count = nullptr)
{
    int v = 0;
    std::size_t n = 0;
    while (pos < s.size() && n < max && digit(s[pos])) {
        v = v * 10 + (s[pos++] - '0');
        ++n;
    }
    if (count) *count = n;
    return n ? v : -1;
}

std::tm local_now()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

bool date::is_leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int date::days_in_month(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

date date::from_ymd(int year, int month, int day)
{
    if (year < 1 || year > 9999 || day < 1 || day > days_in_month(year, month)) return {};
    return date(jd_of(year, month, day));
}

date date::from_dtos(std::string_view s)
{
    s = trim_blanks(s);
    if (s.size() != 8) return {};
    for (char c : s)
        if (!digit(c)) return {};
    const auto num = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = at; i < at + n; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    return from_ymd(num(0, 4), num(4, 2), num(6, 2));
}

date date::from_dmy(std::string_view s)
{
    s = trim_blanks(s);
    std::size_t pos = 0;
    const auto separator = [&] {
        if (pos < s.size() && (s[pos] == '-' || s[pos] == '/' || s[pos] == '.')) {
            ++pos;
            return true;
        }
        return false;
    };
    const int d = read_number(s, pos, 2);
    if (d < 0 || !separator()) return {};
    const int m = read_number(s, pos, 2);
    if (m < 0 || !separator()) return {};
    std::size_t year_digits = 0;
    int y = read_number(s, pos, 4, &year_digits);
    if (pos != s.size() || (year_digits != 2 && year_digits != 4)) return {};
    if (year_digits == 2) y += y < 50 ? 2000 : 1900;
    return from_ymd(y, m, d);
}

date date::from_julian(std::int64_t julian_day)
{
    if (julian_day < first_jd || julian_day > last_jd) return {};
    return date(julian_day);
}

date date::today()
{
    const std::tm tm = local_now();
    return from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

int date::year() const
{
    return empty() ? 0 : ymd_of(jd_).y;
}
int date::month() const
{
    return empty() ? 0 : ymd_of(jd_).m;
}
int date::day() const
{
    return empty() ? 0 : ymd_of(jd_).d;
}

int date::dow() const
{
    return empty() ? 0 : static_cast<int>((jd_ + 1) % 7) + 1;
}

std::string date::dtos() const
{
    if (empty()) return std::string(8, ' ');
    const ymd v = ymd_of(jd_);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", v.y, v.m, v.d);
    return buf;
}

std::string date::dmy() const
{
    if (empty()) return "  -  -    ";
    const ymd v = ymd_of(jd_);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", v.d, v.m, v.y);
    return buf;
}

date date::operator+(std::int64_t days) const
{
    return empty() ? date() : from_julian(jd_ + days);
}

date date::operator-(std::int64_t days) const
{
    return empty() ? date() : from_julian(jd_ - days);
}

std::int64_t date::operator-(date other) const
{
    return empty() || other.empty() ? 0 : jd_ - other.jd_;
}

date gomonth(date d, int months)
{
    if (d.empty()) return d;
    const int index = d.year() * 12 + (d.month() - 1) + months;
    if (index < 0) return {};
    const int y = index / 12;
    const int m = index % 12 + 1;
    const int last = date::days_in_month(y, m);
    return date::from_ymd(y, m, d.day() < last ? d.day() : last);
}

datetime datetime::now()
{
    const std::tm tm = local_now();
    return datetime(date::from_ymd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                    tm.tm_hour * 3600 + tm.tm_min * 60 + (tm.tm_sec > 59 ? 59 : tm.tm_sec));
}

std::string datetime::ttos() const
{
    if (empty()) return std::string(14, ' ');
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", hour(), minute(), second());
    return date_.dtos() + buf;
}

std::string datetime::dmy() const
{
    if (empty()) return date().dmy() + "   :  :  ";
    char buf[48];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", hour(), minute(), second());
    return date_.dmy() + buf;
}

} // namespace text
