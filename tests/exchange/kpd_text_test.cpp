// The value forms of the KPD bestek database: cutting, fill-in marks, tab stops
// and quantity options.

#include "exchange/kpd_text.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnok::kpd;

// Checks the functions that turn KPD values into text and back, each on literal input with the
// expected result beside it. Cutting and fill-in marks run through tables of cases whose reason is
// shown on failure; the other tests call their functions directly. No state is shared, so each
// test can run alone.
TEST(kpd_text, format_memo_cuts_at_returns_blanks_and_the_width)
{
    struct cut_case
    {
        const char* why;
        std::string text;
        long width;
        std::vector<std::string> lines;
    };
    // At width 8 the blank after "bbb" is the eighth character, so it ends the first line. In the
    // last case each "ë" takes two bytes in UTF-8, and counting bytes would cut inside the word.
    const cut_case cases[] = {
        {"an empty text is one empty line", "", 10, {""}},
        {"after each carriage return, which stays", "ab\rcd", 10, {"ab\r", "cd"}},
        {"a closing return gives no further line", "ab\r", 10, {"ab\r"}},
        {"after the last blank at or before the width, the blank kept",
         "aaa bbb ccc",
         8,
         {"aaa bbb ", "ccc"}},
        {"a word longer than the width is cut at it", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"the return is not counted in the width", "abcd\refgh", 4, {"abcd\r", "efgh"}},
        {"characters, not bytes", "ëëë ëëë", 4, {"ëëë ", "ëëë"}},
    };
    for (const cut_case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(format_memo(c.text, c.width), c.lines);
    }
    // A text of more than 999 lines keeps every line.
    std::string many;
    for (int i = 0; i < 1200; ++i)
        many += "x\r";
    // The last return opens no further line, hence 1200 and not 1201.
    EXPECT_EQ(format_memo(many, 65).size(), 1200u);
}

TEST(kpd_text, invultekst_marks_the_fields_of_a_code)
{
    struct mark_case
    {
        const char* why;
        std::string line, code, marked;
    };
    // A code holds pairs of two-digit start and end positions. "0406" covers "bbb" on 4 to 6, and
    // the braces replace the blanks on 3 and 7, so the length stays the same. With a start at 1
    // there is no blank to replace, and the line grows by one.
    const mark_case cases[] = {
        {"no fields", "abc", "0000", "abc"},
        {"the whole line free", "abc", "0150", "abc"},
        {"a field inside the line", "aa bbb cc", "0406", "aa{bbb}cc"},
        {"a field from position 1 gets a brace in front", "bbb cc", "0103", "{bbb}cc"},
        {"a field to position 50 has no closing mark", "aa bbb", "0450", "aa{bbb"},
        {"one field's end meets the next's start", "aa bb cc dd", "04050708", "aa{bb#cc}dd"},
    };
    for (const mark_case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(invultekst(c.line, c.code), c.marked);
    }
}

TEST(kpd_text, tab_stops_and_line_ends)
{
    // Each stop becomes a hundred times its value plus 20: 25 gives 2520 and 12.5 gives 1270. A
    // stop of 0 is dropped.
    EXPECT_EQ(tab_text("25,40"), "2520;4020");
    EXPECT_EQ(tab_text("0"), "");
    EXPECT_EQ(tab_text(""), "");
    EXPECT_EQ(tab_text("0,12.5"), "1270");
    // Closing blanks give way to the line feed, but a text ending in a return keeps both blank and
    // return.
    EXPECT_EQ(line_end("tekst  "), "tekst\n");
    EXPECT_EQ(line_end("tekst \r"), "tekst \r");
}

TEST(kpd_text, quantity_options_by_line)
{
    // The formula and its decimals stand after the closing bracket yet belong to the entry before
    // them. Line "01" is found as 1.
    const auto o = parse_options("[|r=01|e=m2|h=12.50|a=V|],[|r=2|e=m3|h=*******.**|a=N|]|f=<hr>*"
                                 "2|fa=1,[|r=2|e=st|h=1|a=|]");
    ASSERT_EQ(o.size(), 3u);
    const auto first = option_for(o, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->unit, "m2");
    EXPECT_EQ(first->quantity, "12.50");
    EXPECT_EQ(first->code, "V");
    EXPECT_TRUE(first->formula.empty());
    const auto second = option_for(o, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->unit, "m3") << "the first entry of a line applies";
    EXPECT_EQ(second->formula, "<hr>*2");
    EXPECT_EQ(second->decimals, "1");
    EXPECT_FALSE(option_for(o, 3));
}

TEST(kpd_text, a_flagged_unit_reads_back)
{
    std::string u = flag_unit("m2");
    EXPECT_NE(u, "m2");
    // `unflag_unit` changes its argument in place and returns whether a flag was there.
    EXPECT_TRUE(unflag_unit(u));
    EXPECT_EQ(u, "m2");
    std::string plain = "m2";
    EXPECT_FALSE(unflag_unit(plain));
}

} // namespace
