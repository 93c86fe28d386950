#include "platform/text/number.h"

#include "platform/text/strings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace text {

namespace {

// Significant digits a double holds reliably; rounding on this decimal form ignores the
// binary representation error (2.675 is stored as 2.67499999...).
constexpr int significant = 15;

// Fixed notation with `decimals` decimals of an already rounded value.
std::string fixed(double x, int decimals)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return std::string(sizeof buf, '*'); // fits no width
    return std::string(buf, r.ptr);
}

// A positive finite value as 0.d1d2...dn * 10^(exp + 1).
struct decimal
{
    char digits[24];
    int count = 0;
    int exp = 0;
};

// `shortest`: the shortest digits that read back as the same double, for positions
// past the reliable digits.
decimal to_decimal(double ax, bool shortest)
{
    char buf[40];
    const auto r = shortest
                       ? std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific)
                       : std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific,
                                       significant - 1);
    decimal d;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    if (p < r.ptr) ++p;
    if (p < r.ptr && *p == '+') ++p;
    std::from_chars(p, r.ptr, d.exp);
    return d;
}

} // namespace

double round(double x, int decimals)
{
    if (x == 0 || !std::isfinite(x)) return x;
    if (decimals > 330) return x;
    if (decimals < -330) return 0.0;

    // Most amounts are far from a half: scaled, their rounding direction is plain, and an
    // integer divided by a power of ten is the nearest double to that decimal, as reading
    // it back would give. Near a half the decimal digits decide.
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals >= 0 && decimals <= 9) {
        const double scaled = std::fabs(x) * powers[decimals];
        if (scaled < 1e12) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            // The fifteen digits lie within 5e-15 x scaled of the double.
            if (std::fabs(fraction - 0.5) > 1e-13 * scaled + 1e-12) {
                const double r = fraction > 0.5 ? whole + 1 : whole;
                if (r == 0) return 0.0;
                const double v = r / powers[decimals];
                return x < 0 ? -v : v;
            }
        }
    }

    decimal d = to_decimal(std::fabs(x), false);
    // Digits before the position of 10^-decimals.
    int keep = d.exp + 1 + decimals;
    if (keep >= d.count) {
        // Past the reliable digits (amounts from 1e13 with 2 decimals): round what the
        // double says.
        d = to_decimal(std::fabs(x), true);
        keep = d.exp + 1 + decimals;
        if (keep >= d.count) return x; // nothing to round away
    }
    if (keep < 0) return 0.0;

    // Half away from zero on the magnitude; a carry may add a leading 1.
    const bool up = d.digits[keep] >= '5';
    int carry_at = keep - 1;
    if (up) {
        while (carry_at >= 0 && d.digits[carry_at] == '9')
            d.digits[carry_at--] = '0';
        if (carry_at >= 0) ++d.digits[carry_at];
    }
    char out[48];
    char* p = out;
    if (x < 0) *p++ = '-';
    if (up && carry_at < 0)
        *p++ = '1';
    else if (keep == 0)
        return 0.0;
    std::memcpy(p, d.digits, static_cast<std::size_t>(keep));
    p += keep;
    *p++ = 'e';
    p = std::to_chars(p, out + sizeof out, -decimals).ptr;
    double result = 0;
    if (std::from_chars(out, p, result).ec != std::errc()) return x; // beyond the range
    return result;
}

std::string str(double n, int width, int decimals)
{
    if (width <= 0) return {};
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(n)) return std::string(static_cast<std::size_t>(width), '*');
    // Whole numbers (keys of sets and counters, asked at every look-up) as integers:
    // the same digits, without formatting a double.
    if (decimals == 0 && n == std::trunc(n) && std::fabs(n) < 1e15) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(n));
        const auto length = static_cast<int>(r.ptr - buf);
        if (length > width) return std::string(static_cast<std::size_t>(width), '*');
        std::string out(static_cast<std::size_t>(width - length), ' ');
        out.append(buf, r.ptr);
        return out;
    }
    // As many decimals as fit, down to none (xBase); asterisks when the integer part
    // itself is too wide.
    for (int d = decimals; d >= 0; --d) {
        double r = round(n, d);
        if (r == 0) r = 0; // no "-0.00"
        std::string s = fixed(r, d);
        if (static_cast<int>(s.size()) > width && d > 0) {
            // "0.25" may still fit as ".25"
            const std::size_t zero = s[0] == '-' ? 1 : 0;
            if (s.compare(zero, 2, "0.") == 0 && static_cast<int>(s.size()) == width + 1)
                s.erase(zero, 1);
        }
        if (static_cast<int>(s.size()) <= width)
            return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
    }
    return std::string(static_cast<std::size_t>(width), '*');
}

double val(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    const std::size_t start = i;
    bool point = false;
    bool digit = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digit = true;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digit) return 0.0;
    double v = 0;
    std::from_chars(s.data() + start, s.data() + i, v, std::chars_format::fixed);
    if (v == 0) return 0.0;
    return negative ? -v : v;
}

double typed_number(std::string_view s)
{
    std::string t(s);
    for (char& c : t)
        if (c == ',') c = '.';
    return val(t);
}

std::string shown_number(double value, int decimals)
{
    std::string s = alltrim(str(round(value, decimals), 24, decimals));
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::string maakgetal(double number, bool print_zero, int decimals)
{
    decimals = decimals < 0 ? 0 : decimals > 6 ? 6 : decimals;
    // A number that rounds to zero is zero: never "-0,00".
    const double rounded = round(number, decimals) + 0.0;
    if (rounded == 0 && !print_zero) return {};
    // to_chars, not printf: the process's locale must not change the decimal point.
    char buf[400];
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(rounded),
                                   std::chars_format::fixed, decimals)
                         .ptr;
    const std::string digits(buf, end);
    const std::size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    if (whole.size() > 10) {
        // The picture holds ten integer digits; a larger number fills it with asterisks.
        return std::string(13 + (decimals > 0 ? decimals + 1 : 0), '*');
    }
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += '.';
        grouped += whole[i];
    }
    if (point != std::string::npos) grouped += ',' + digits.substr(point + 1);
    return (rounded < 0 ? "-" : "") + grouped;
}

std::string maakgetal(std::string_view text, bool, int)
{
    return std::string(text);
}

} // namespace text
