#include "platform/text/number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

TEST(text_round, half_away_from_zero_despite_binary_representation)
{
    struct row
    {
        double x;
        int decimals;
        double expected;
    };
    const row rows[] = {
        {2.675, 2, 2.68},
        {1.005, 2, 1.01},
        {-0.005, 2, -0.01},
        {-2.675, 2, -2.68},
        {0.5, 0, 1},
        {-0.5, 0, -1},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {2.4999, 0, 2},
        {0.1 + 0.2, 2, 0.3},
        {1234567.895, 2, 1234567.90},
        {123456789012.345, 2, 123456789012.35},
        {999999999999.995, 2, 1000000000000.0},
        {-999999999999.995, 2, -1000000000000.0},
        {1.23456789, 6, 1.234568},
        {0.0000005, 6, 0.000001},
        {9.995, 2, 10.0},
        {1234.5678, -2, 1200},
        {1250, -2, 1300},
        {-1250, -2, -1300},
        {49, -2, 0},
        {50, -2, 100},
        {5, -1, 10},
        {12345, -6, 0},
        {1234567890123.455, 2, 1234567890123.46},
        {1234567890123.454, 2, 1234567890123.45},
        {-123456789012345.6, 0, -123456789012346},
        {1e20, 2, 1e20},
        {1e-320, 2, 0},
        {0, 2, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(text::round(r.x, r.decimals), r.expected) << r.x << " @" << r.decimals;
}

TEST(text_round, zero_results_have_no_sign)
{
    EXPECT_FALSE(std::signbit(text::round(-0.004, 2)));
    EXPECT_FALSE(std::signbit(text::round(-4, -1)));
    EXPECT_FALSE(std::signbit(text::round(-0.4, 0)));
}

TEST(text_round, non_finite_values_pass_through)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(text::round(inf, 2), inf);
    EXPECT_TRUE(std::isnan(text::round(std::nan(""), 2)));
}

// Every amount with three decimals rounds like the decimal it was typed as.
TEST(text_round, three_decimal_amounts_round_as_decimals)
{
    for (std::int64_t base : {std::int64_t{0}, std::int64_t{123456789000}}) {
        for (std::int64_t k = 0; k < 100000; k += (base ? 7 : 1)) {
            const double x = static_cast<double>(base) + static_cast<double>(k) / 1000.0;
            const double expected = static_cast<double>(base * 100 + (k + 5) / 10) / 100.0;
            ASSERT_EQ(text::round(x, 2), expected) << base << " + " << k << "/1000";
            ASSERT_EQ(text::round(-x, 2), -expected) << "-(" << base << " + " << k << "/1000)";
        }
    }
}

TEST(text_typed_number, a_comma_is_the_decimal_point_and_a_point_still_reads)
{
    const std::pair<const char*, double> cases[] = {
        {"12,50", 12.5}, {"12.50", 12.5}, {" -0,25", -0.25}, {"7", 7},
        {"", 0},         {"1,2,3", 1.2},  {"abc", 0},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_DOUBLE_EQ(text::typed_number(typed), expected) << typed;
}

// What the screens show reads back as the number, without thousands points to misread.
TEST(text_shown_number, a_decimal_comma_that_reads_back_typed)
{
    struct row
    {
        double value;
        int decimals;
        const char* shown;
        const char* why;
    };
    const row cases[] = {
        {1234.5, 2, "1234,50", "no thousands point"},
        {-12, 2, "-12,00", "negative, decimals filled"},
        {0.125, 3, "0,125", "leading zero"},
        {2.675, 2, "2,68", "rounded as a decimal"},
        {-0.004, 2, "0,00", "no sign on zero"},
        {12345678.9, 0, "12345679", "whole number, no comma"},
    };
    for (const row& c : cases) {
        EXPECT_EQ(text::shown_number(c.value, c.decimals), c.shown) << c.why;
        EXPECT_DOUBLE_EQ(text::typed_number(c.shown), text::round(c.value, c.decimals) + 0.0)
            << c.why;
    }
}

TEST(text_str, right_aligned_rounded_and_overflow)
{
    struct row
    {
        double n;
        int width, decimals;
        const char* expected;
    };
    const row rows[] = {
        {12.5, 10, 0, "        13"},
        {-12.5, 10, 0, "       -13"},
        {3.14159, 8, 2, "    3.14"},
        {2.675, 6, 2, "  2.68"},
        {-0.005, 6, 2, " -0.01"},
        {-0.001, 6, 2, "  0.00"}, // rounds to zero: no sign
        {0, 15, 2, "           0.00"},
        {999999999999.99, 15, 2, "999999999999.99"},
        {-1234567.891, 15, 2, "    -1234567.89"},
        {123.456, 5, 2, "123.5"}, // decimals that do not fit are dropped
        {123.456, 3, 2, "123"},
        {9.996, 4, 2, "10.0"},
        {0.25, 3, 2, ".25"},
        {-0.25, 4, 2, "-.25"},
        {1234.5, 3, 0, "***"},
        {999.5, 3, 0, "***"}, // rounds up to four digits
        {-12, 2, 0, "**"},
        {1, 1, 0, "1"},
        {12, 10, -1, "        12"},
        // Whole numbers take a shorter road that must write the same.
        {-0.0, 3, 0, "  0"},
        {-12, 3, 0, "-12"},
        {123456, 6, 0, "123456"},
        {999999999999999, 15, 0, "999999999999999"},
        {1e15, 16, 0, "1000000000000000"},
        {-9007199254740992.0, 17, 0, "-9007199254740992"},
        {-9007199254740992.0, 16, 0, "****************"},
        {1e12, 15, 2, "1000000000000.0"},
        {std::nan(""), 4, 0, "****"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(text::str(r.n, r.width, r.decimals), r.expected)
            << r.n << " " << r.width << "," << r.decimals;
    EXPECT_EQ(text::str(42), "        42");
    EXPECT_EQ(text::str(5, 0), "");
}

TEST(text_val, leading_number_of_a_text)
{
    struct row
    {
        const char* s;
        double expected;
    };
    const row rows[] = {
        {"12.50", 12.5}, {"  -3.5abc", -3.5},
        {"+7", 7},       {"abc", 0},
        {"", 0},         {"   ", 0},
        {"1.2.3", 1.2},  {".5", 0.5},
        {"5.", 5},       {"-", 0},
        {"- 5", 0},      {"1,5", 1},
        {"1e3", 1},      {"\t42", 42},
        {"007", 7},      {"   123456789012.34", 123456789012.34},
    };
    for (const auto& r : rows)
        EXPECT_EQ(text::val(r.s), r.expected) << '"' << r.s << '"';
    EXPECT_FALSE(std::signbit(text::val("-0.00")));
    // What str writes, val reads back.
    EXPECT_EQ(text::val(text::str(-1234567.89, 15, 2)), -1234567.89);
}

} // namespace

// Rounding is decimal: the fifteen significant digits of the value, rounded half away
// from zero at the position asked, read back; values near a half and far from it alike.
TEST(text_round, agrees_with_rounding_the_fifteen_digit_decimal)
{
    // Past the fifteen digits, the shortest digits that read back as the same double.
    const auto by_digits = [](double x, int decimals) {
        const auto digits_of = [](double ax, bool shortest, std::string& digits, int& exp) {
            char buf[64];
            const auto r =
                shortest
                    ? std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific)
                    : std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, 14);
            digits.clear();
            const char* p = buf;
            for (; p < r.ptr && *p != 'e'; ++p)
                if (*p != '.') digits += *p;
            exp = std::atoi(p + 1);
        };
        std::string digits;
        int exp = 0;
        digits_of(std::fabs(x), false, digits, exp);
        int keep = exp + 1 + decimals;
        if (keep >= static_cast<int>(digits.size())) {
            digits_of(std::fabs(x), true, digits, exp);
            keep = exp + 1 + decimals;
            if (keep >= static_cast<int>(digits.size())) return x;
        }
        if (keep < 0) return 0.0;
        long long n = keep == 0 ? 0 : std::stoll(digits.substr(0, static_cast<std::size_t>(keep)));
        if (digits[static_cast<std::size_t>(keep)] >= '5') ++n;
        if (n == 0) return 0.0;
        const double v =
            std::strtod((std::to_string(n) + "e" + std::to_string(-decimals)).c_str(), nullptr);
        return x < 0 ? -v : v;
    };
    std::mt19937_64 random(20261229);
    std::uniform_int_distribution<int> places(0, 6), magnitude(-3, 11);
    std::uniform_int_distribution<long long> cents(0, 999999999999LL);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = places(random);
        double x;
        switch (i % 3) {
        case 0: // a typed amount with one more decimal than kept, often a half
            x = static_cast<double>(cents(random)) / std::pow(10.0, decimals + 1);
            break;
        case 1: // an exact half at the position asked
            x = (static_cast<double>(cents(random) % 1000000) + 0.5) / std::pow(10.0, decimals);
            break;
        default: // a product, as prices times quantities are
            x = std::ldexp(static_cast<double>(random() >> 11), -53) *
                std::pow(10.0, magnitude(random));
        }
        if (i % 2) x = -x;
        ASSERT_EQ(text::round(x, decimals), by_digits(x, decimals)) << x << " @" << decimals;
    }
}
