#include "rawexchange/rsuinspring.h"

#include "fixture.h"

#include <gtest/gtest.h>

namespace {

// Ten pixels a character keeps the arithmetic visible.
double ten_a_character(std::string_view s)
{
    return 10.0 * static_cast<double>(text::len(s));
}

const double cm = 96 / 2.54;

TEST(Rsuinspring, DefaultAndGivenStops)
{
    tarnok::rsuinspring r(ten_a_character);
    ASSERT_EQ(r.ataballe().size(), 25u);
    EXPECT_NEAR(r.ataballe()[0], 1.5 * cm, 1e-9);
    EXPECT_NEAR(r.ataballe()[1], 3 * cm, 1e-9);
    EXPECT_NEAR(r.ataballe()[2], 4.5 * cm, 1e-9);
    r.settabarray("2000;5000;-1;0");
    EXPECT_EQ(r.atab().size(), 2u);
    EXPECT_NEAR(r.ataballe()[0], 2 * cm, 1e-9);
    EXPECT_NEAR(r.ataballe()[1], 5 * cm, 1e-9);
    EXPECT_NEAR(r.ataballe()[2], 6 * cm, 1e-9);
    EXPECT_NEAR(r.ataballe()[3], 7.5 * cm, 1e-9);
}

TEST(Rsuinspring, LevelFromTheStopTheLastTabReaches)
{
    tarnok::rsuinspring r(ten_a_character);
    EXPECT_EQ(r.bepaalinspring("geen tab", 3), 3);
    EXPECT_EQ(r.bepaalinspring("a\tb", 0), 1); // one short word: the first stop
    EXPECT_EQ(r.bepaalinspring("\t\tb", 0), 2);
    EXPECT_EQ(r.bepaalinspring("\tb\r", 0), 0);                     // a paragraph end
    EXPECT_EQ(r.bepaalinspring(std::string(12, '\t') + "x", 0), 9); // the 12th stop: at most 9
    EXPECT_EQ(r.bepaalinspring("\tx", 2), 3); // counted on from the given level
    // A word wider than a stop goes on to the next one.
    EXPECT_EQ(r.bepaalinspring(std::string(6, 'w') + "\tx", 0), 2);
    EXPECT_NEAR(r.mytextwidth("abc", 1), 30 + 1.5 * cm, 1e-9);
}

TEST(Rsuinspring, MeasuresInTheMappedTahoma)
{
    rawexchange_test::ensure_gui_app();
    tarnok::rsuinspring r;
    EXPECT_GT(r.mytextwidth("Tekst", 0), 15);
    EXPECT_EQ(r.bepaalinspring("a\tb", 0), 1);
}

} // namespace
