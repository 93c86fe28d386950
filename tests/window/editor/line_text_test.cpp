/*
 * Pins down how a line's part, code, row number and text together decide its width, its typing
 * columns and its shown text. The lines are literals, so no table or window is needed. Width feeds
 * the other results: an unclosed field runs up to it, and shown text is cut at it.
 */
#include "window/editor/line_text.h"

#include <gtest/gtest.h>

namespace {

using tarnok::line_text::line;
namespace lt = tarnok::line_text;

TEST(line_text, the_width_follows_the_part)
{
    struct case_
    {
        line l;
        int width;
    };
    // Part alone is not enough: code 91000000 in part 23 gives 30 on row 1 but 50 on row 2, and
    // part 60 differs by code.
    const case_ cases[] = {
        {{"23", "230010CC", 1, "", ""}, 50}, {{"23", "91000000", 1, "", ""}, 30},
        {{"23", "91000000", 2, "", ""}, 50}, {{"23", "23001000", 1, "", ""}, 50},
        {{"30", "01010100", 1, "", ""}, 59}, {{"44", "010101", 1, "", ""}, 100},
        {{"60", "1001", 1, "", ""}, 50},     {{"60", "3001", 1, "", ""}, 100},
        {{"27", "261231", 1, "", ""}, 50},   {{"10", "01", 1, "", ""}, 65},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.l.bestekdeel + " " + c.l.indicatief);
        EXPECT_EQ(lt::width(c.l), c.width);
    }
}

TEST(line_text, fill_in_fields_are_two_digit_columns)
{
    struct case_
    {
        const char* part;
        const char* tekst;
        const char* positions;
    };
    // Each pair holds a field's first and last inner column, padded to two characters: in
    // "ab{cd}ef{gh}" they are 4-5 and 10-11. Without braces only a start column of 1 remains.
    const case_ cases[] = {
        {"23", "ab{cd}ef{gh}", " 4 51011"},     {"23", "geen velden", " 1"},
        {"23", "open {veld", " 750"},           {"60", "open {veld", " 799"},
        {"10", "open {veld", " 765"},           {"23", "{a}{b}{c", " 2 2 5 5 850"},
        {"23", "{a}{b}{c}{d}", " 2 2 5 5 8 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tekst);
        EXPECT_EQ(lt::bepaalinvultekst({c.part, "23001000", 1, "", c.tekst}), c.positions);
    }
    // A brace past column 99 keeps the last two digits of its column.
    const std::string long_line = std::string(100, 'x') + "{ab}";
    EXPECT_EQ(lt::bepaalinvultekst({"44", "010101", 1, "", long_line}), "0203");
}

TEST(line_text, typing_goes_inside_the_fields_and_after_the_last)
{
    const line l{"23", "23001000", 1, "", "ab{cd}ef{gh}"};
    std::string allowed;
    // A column is refused when controlexpos answers a later one. Column 6, the first closing
    // brace, is accepted, so a field can grow at its end.
    for (int column = 1; column <= 14; ++column)
        allowed += column < lt::controlexpos(l, column, false) ? '-' : '+';
    EXPECT_EQ(allowed, "---+++---+++++");

    EXPECT_EQ(lt::controlexpos({"23", "23001000", 1, "", "zonder"}, 3, false), 3);
    EXPECT_EQ(lt::controlexpos({"60", "1001", 1, "", "ab{cd}"}, 1, true), 1);
    EXPECT_EQ(lt::controlexpos({"60", "1001", 1, "", "ab{cd}"}, 1, false), 4);
}

TEST(line_text, the_shown_text_hides_braces_and_breaks)
{
    // Braces become spaces rather than vanish, so columns stay aligned with the stored text.
    EXPECT_EQ(lt::tekst2afdruk({"23", "23001000", 1, "", "Grond {10} m\r"}, false),
              "Grond  10  m ");
    EXPECT_EQ(lt::tekst2afdruk({"23", "23001000", 1, "", "Grond {10} m\r"}, false, true),
              "Grond  10  m\r");
    EXPECT_EQ(lt::tekst2afdruk({"10", "01", 0, "", "algemene bepalingen"}, false),
              "ALGEMENE BEPALINGEN");
    EXPECT_EQ(lt::tekst2afdruk({"23", "23001000", 0, "", "grondwerk"}, false), "grondwerk");
    EXPECT_EQ(lt::tekst2afdruk({"60", "3001", 1, "", "a{b}"}, true), "a{b}");
    EXPECT_EQ(lt::tekst2afdruk({"23", "91000000", 1, "", std::string(40, 'x')}, false).size(),
              30u);
}

TEST(line_text, a_text_ends_with_exactly_one_end_mark)
{
    EXPECT_EQ(lt::checklf("abc"), "abc\n");
    EXPECT_EQ(lt::checklf("ab\rcd"), "ab\r");
    // A carriage return takes precedence over an earlier line feed, which then stays inside the
    // text.
    EXPECT_EQ(lt::checklf("a\nb\r"), "a\nb\r");
    EXPECT_EQ(lt::checklf("a\nb"), "a\n");
}

} // namespace
