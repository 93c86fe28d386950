/*
 * Reads a value's text into the number, date, flag or two-byte text a row stores, and throws a
 * refusal in Dutch, with table and column, when the text does not fit. The parsers take the table
 * and column for that message only and keep no state between calls. Numbers go through the
 * standard conversions, except currency, which is read digit by digit and falls back on a double
 * for forms such as exponents.
 */
#include "platform/access/jet4_values.h"

#include "platform/access/jet4_bytes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace jet4::detail {

[[noreturn]] void refuse_value(const table& t, const column& c, const std::string& v,
                               const char* what)
{
    throw refusal(t.name, c.name,
                  "De waarde \"" + v + "\" in kolom " + c.name + " van tabel " + t.name + " is " +
                      what + ".");
}

std::int64_t whole(const table& t, const column& c, const std::string& v, std::int64_t low,
                   std::int64_t high)
{
    std::size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(v, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole text must be consumed, so "12x" is refused. An empty text has used equal to its
    // size, both 0, and needs its own test. A number beyond 64 bits throws above and ends here
    // too.
    if (used != v.size() || v.empty()) refuse_value(t, c, v, "geen geheel getal");
    if (n < low || n > high)
        refuse_value(t, c, v,
                     ("groter dan de kolom houdt (" + std::to_string(low) + " tot " +
                      std::to_string(high) + ")")
                         .c_str());
    return n;
}

double real(const table& t, const column& c, const std::string& v)
{
    std::size_t used = 0;
    double d = 0;
    try {
        d = std::stod(v, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // std::stod also reads "inf" and "nan", which the finite test turns away.
    if (used != v.size() || v.empty() || !std::isfinite(d)) refuse_value(t, c, v, "geen getal");
    return d;
}

// A currency keeps ten-thousandths in 64 bits; a decimal text is taken digit by digit
// (a double would round the last of its 19 digits), beyond four decimals half away from
// zero.
std::int64_t money(const table& t, const column& c, const std::string& v)
{
    std::size_t i = v.size() > 0 && (v[0] == '-' || v[0] == '+') ? 1 : 0;
    const bool negative = i == 1 && v[0] == '-';
    std::uint64_t units = 0;
    // The magnitude is built unsigned, and a negative amount may reach one further than a positive
    // one, as in two's complement.
    const std::uint64_t most = negative ? std::uint64_t(INT64_MAX) + 1 : INT64_MAX;
    const auto times_ten_plus = [&](unsigned digit) {
        // Tested before multiplying, so units never passes most and cannot wrap.
        if (units > (most - digit) / 10) refuse_value(t, c, v, "te groot voor een bedrag");
        units = units * 10 + digit;
    };
    int decimals = -1, digits = 0;
    bool up = false;
    for (; i < v.size(); ++i) {
        const char ch = v[i];
        if (ch == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (ch < '0' || ch > '9') {
            // Exponents and the like: through a double.
            const double d = real(t, c, v);
            // Below 9e14, times 10000 stays under 9e18, which a signed 64-bit integer holds.
            if (std::fabs(d) >= 9e14) refuse_value(t, c, v, "te groot voor een bedrag");
            return std::llround(d * 10000);
        }
        ++digits;
        if (decimals >= 4) {
            // Only the fifth decimal decides the rounding: "12.34567" gives units 123456, the 6
            // after it sets up, and the result is 123457.
            if (decimals++ == 4) up = ch >= '5';
            continue;
        }
        times_ten_plus(static_cast<unsigned>(ch - '0'));
        if (decimals >= 0) ++decimals;
    }
    if (digits == 0) refuse_value(t, c, v, "geen getal");
    // Pads to four decimals: "12.5" arrives as 125 with one decimal and becomes 125000.
    for (int d = std::max(decimals, 0); d < 4; ++d)
        times_ten_plus(0);
    if (up && units == most) refuse_value(t, c, v, "te groot voor een bedrag");
    if (up) ++units;
    return negative ? static_cast<std::int64_t>(0 - units) : static_cast<std::int64_t>(units);
}

bool yes(const table& t, const column& c, const value& v)
{
    if (!v) return false;
    std::string s;
    for (char ch : *v)
        s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (s == "1" || s == "-1" || s == "true" || s == "waar") return true;
    if (s == "0" || s == "false" || s == "onwaar" || s.empty()) return false;
    refuse_value(t, c, *v, "geen ja of nee");
}

double jet_date(const table& t, const column& c, const std::string& v)
{
    int y = 0, m = 0, d = 0, hh = 0, mi = 0, ss = 0;
    char end = 0;
    // A date alone fills 3 fields and one with a time 6. A character straight after the seconds
    // makes it 7, which is refused, as are hours without seconds.
    const int n =
        std::sscanf(v.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &m, &d, &hh, &mi, &ss, &end);
    if ((n != 3 && n != 6) || m < 1 || m > 12 || d < 1 || d > 31 || hh > 23 || mi > 59 ||
        ss > 59 || hh < 0 || mi < 0 || ss < 0)
        refuse_value(t, c, v, "geen datum");
    // Days from the civil calendar (proleptic Gregorian), 1899-12-30 being day 0.
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    // Years run from March here, so a leap day comes last. 1900-01-01 has yy 6699 and mm 10,
    // giving 2415021, which is day 2.
    const long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    const double day = static_cast<double>(jdn - 2415019);
    // So 1899-12-29 06:00, day -1 with fraction 0.25, becomes -1.25.
    const double time = (hh * 3600 + mi * 60 + ss) / 86400.0;
    // Before day 0 the fraction still counts forward from midnight.
    return day < 0 ? day - time : day + time;
}

// Takes UTF-8. A four-byte character has no single 16-bit unit and becomes one question mark.
bytes ucs2(const std::string& s)
{
    bytes out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = c;
        std::size_t n = 1;
        if (c >= 0xf0)
            cp = '?', n = 4;
        else if (c >= 0xe0)
            cp = c & 0x0f, n = 3;
        else if (c >= 0xc0)
            cp = c & 0x1f, n = 2;
        // The question mark must not take in continuation bits. The bound on the size stops a
        // sequence cut off at the end of the text from reading past it.
        if (n > 1 && n < 4)
            for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        add16(out, cp);
        i += n;
    }
    return out;
}

} // namespace jet4::detail
