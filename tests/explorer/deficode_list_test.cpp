/*
 * Checks how the explorer turns a main code's deficodes into rows to choose from. The first two
 * tests call the text and digit helpers on plain strings; the others build a catalogue in SetUp,
 * set main code, position and content on a list, call setlist() and compare the rows, marks and
 * current row. Moving to another position or showing all of them then starts from that opened
 * state. The list reads a catalogue table in a session shared with other code, so the last test
 * holds it to leaving that table as it found it.
 */
#include "explorer/deficode_list.h"

#include "tables.h"

namespace {

using strings = std::vector<std::string>;
using tarnok::deficode_list;

// Each brace becomes one blank, so a closed fill-in keeps its length: {abc} gives a blank, three
// dots and a blank. An unpartnered brace replaces itself and all that follows with a blank and
// five dots. Cutting comes before pairing: after 189 letters the partner is already cut off, so
// the open-brace rule decides the ending.
TEST(deficode_text, cut_and_fill_in_rules_count_characters)
{
    struct
    {
        std::string line, shown, why;
    } cases[] = {
        {"afvoeren over {...} km", "afvoeren over  ...  km", "three dots between blanks"},
        {"lengte {abc} m", "lengte  ...  m", "a fill-in's characters become dots"},
        {"naar {", "naar  .....", "an open brace cuts the text"},
        {"a {b} c {d", "a  .  c  .....", "the second brace has no partner"},
        {"{}", "  ", "an empty fill-in keeps its braces as blanks"},
        {std::string(201, 'x'), std::string(200, 'x') + "...", "cut at 200"},
        {explorer_test::tables::long_text(), std::string(189, 'a') + " .....",
         "a brace whose partner lies beyond the cut"},
        {"financiële {ééé} kosten", "financiële  ...  kosten", "characters, not bytes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarnok::deficode_text(c.line), c.shown) << c.why;
}

TEST(deficode_digit, positions_and_contents)
{
    // The last number is a position, looked up in the first string; the digit comes from the
    // content. Position 3 does not occur in 12, hence the blank.
    EXPECT_EQ(tarnok::deficode_digit("12", "34", 1), "3");
    EXPECT_EQ(tarnok::deficode_digit("12", "34", 2), "4");
    EXPECT_EQ(tarnok::deficode_digit("12", "34", 3), " ");
    EXPECT_EQ(tarnok::deficode_digit("12", "34", 1, false), " "); // not the first line
    // A second position of 0 means a single position, whose content is read from the second digit:
    // 05 gives 5, not 0.
    EXPECT_EQ(tarnok::deficode_digit("10", "05", 1), "5");
    EXPECT_EQ(tarnok::deficode_digit("10", "11", 1), "1");
    EXPECT_EQ(tarnok::deficode_digit("12", "09", 2), "9");
}

class deficodes : public ::testing::Test, protected explorer_test::tables
{
protected:
    void SetUp() override { make_catalogue(); }

    // The three codes must be set before setlist(), which works from them and may rewrite defipos:
    // 00 comes back as 1.
    deficode_list opened(const char* code, const char* pos, const char* inh)
    {
        deficode_list d(s);
        d.hoofdcode = code;
        d.defipos = pos;
        d.defiinh = inh;
        d.setlist();
        return d;
    }
    // Joins position, content and a star for a marked row, so 1011* is position 10, content 11,
    // marked. Two text lines of one content give equal entries.
    static strings rows(const deficode_list& d)
    {
        strings out;
        for (const auto& r : d.alstarray)
            out.push_back(r.pos + r.inh + (r.marked ? "*" : ""));
        return out;
    }
};

TEST_F(deficodes, the_source_list_marks_every_content_beginning_with_1)
{
    deficode_list d = opened("221010", "1", "1");
    EXPECT_EQ(d.labhoofdcode, "221010");
    EXPECT_EQ(d.labhoofdcodetekst, "grondsoort: klei");
    EXPECT_EQ(d.defipos, "1");
    // The one-character content 1 matches as a prefix: 11 is marked, 01 is not.
    EXPECT_EQ(rows(d), (strings{"1001", "1001", "1002", "100-", "1011*", "1009"}));
    EXPECT_EQ(d.current, 4);
    EXPECT_EQ(d.selected, std::vector<int>{4});
    EXPECT_EQ(d.alstarray.back().text, "  Vrije inhoud");
    EXPECT_EQ(d.alstarray.back().regelnr, 0);
    EXPECT_EQ(d.alstarray[4].text, "* grondsoort: veen");
    // The instruction line is listed like the others, without digits.
    EXPECT_EQ(d.alstarray[3].digit[0], " ");
}

TEST_F(deficodes, content_03_marks_each_of_its_lines_and_the_last_is_current)
{
    deficode_list d = opened("221010", "30", "03");
    EXPECT_EQ(rows(d), (strings{"3001", "3003*", "3003*", "3009"}));
    EXPECT_EQ(d.selected, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.current, 2);
    // The digit index is the position less one. Only the first line of a content shows its digit;
    // the line below it stays blank.
    EXPECT_EQ(d.alstarray[1].digit[2], "3");
    EXPECT_EQ(d.alstarray[2].digit[2], " ");
    EXPECT_EQ(d.alstarray[2].text, "* naar een erkende verwerker  .....");
}

TEST_F(deficodes, nothing_marked_selects_the_first_row)
{
    deficode_list d = opened("221010", "00", "00"); // the item's own text: position 1
    EXPECT_EQ(d.defipos, "1");
    // Position 2 has no rows here, so the step goes from 1 to 3.
    d.next();
    EXPECT_EQ(d.defipos, "3");
    EXPECT_EQ(rows(d), (strings{"3001", "3003", "3003", "3009"}));
    EXPECT_EQ(d.current, 0);
    d.previous();
    EXPECT_EQ(d.defipos, "1");
}

TEST_F(deficodes, the_only_position_3_comes_round_again)
{
    deficode_list d = opened("221030", "30", "01");
    EXPECT_EQ(d.defipos, "3");
    d.next(); // 4, 5, 6, 1, 2 hold nothing
    EXPECT_EQ(d.defipos, "3");
    EXPECT_EQ(rows(d), (strings{"3001", "3009"}));
}

TEST_F(deficodes, a_two_position_code)
{
    deficode_list d = opened("221020", "12", "34");
    ASSERT_EQ(rows(d), (strings{"1234*", "1234*", "1299"}));
    EXPECT_EQ(d.alstarray[0].digit[0], "3");
    EXPECT_EQ(d.alstarray[0].digit[1], "4");
    EXPECT_EQ(d.alstarray[1].digit[0], " ");
    // The free row of a two-position code carries a 9 for each position.
    EXPECT_EQ(d.alstarray[2].digit[0], "9");
    EXPECT_EQ(d.alstarray[2].digit[1], "9");
    d.defipos = "12"; // still held after an insert: the next position skips 2
    d.next();
    EXPECT_EQ(d.defipos, "1"); // 3 to 6 hold nothing, 1 again
}

TEST_F(deficodes, show_all_positions_with_their_free_rows)
{
    deficode_list d = opened("221010", "1", "1");
    d.getalldefi();
    // Positions follow each other, each closed by its own free row, and 1011 has lost the mark it
    // had on opening.
    EXPECT_EQ(rows(d), (strings{"1001", "1001", "1002", "100-", "1011", "1009", "3001", "3003",
                                "3003", "3009"}));
    deficode_list two = opened("221020", "12", "34");
    two.getalldefi();
    // The pair 12 is listed once, not again under position 2.
    EXPECT_EQ(rows(two), (strings{"1234", "1234", "1299"}));
}

TEST_F(deficodes, a_main_code_without_deficodes_or_unknown_lists_nothing)
{
    deficode_list own = opened("221040", "1", "1");
    EXPECT_TRUE(own.alstarray.empty());
    EXPECT_EQ(own.labhoofdcodetekst, "Zonder deficodes"); // the title
    EXPECT_EQ(own.defipos, "1");
    own.getdefi("6");
    EXPECT_TRUE(own.alstarray.empty()); // upwards neither
    deficode_list shown = opened("221010", "1", "1");
    // Only the code changes, without setlist(), so the six rows still belong to 221010.
    shown.hoofdcode = "221040";
    shown.getalldefi(); // "Toon alles" keeps what the list showed
    EXPECT_EQ(shown.alstarray.size(), 6u);
    deficode_list none = opened("999999", "1", "1");
    EXPECT_TRUE(none.alstarray.empty());
    EXPECT_EQ(none.labhoofdcode, "");
    EXPECT_EQ(none.labhoofdcodetekst, "");
}

TEST_F(deficodes, the_catalogue_stands_where_it_stood)
{
    xbase::table& cat = s.get("cat");
    cat.set_order("cat_h");
    cat.go_top();
    const long here = cat.recno();
    deficode_list d(s);
    d.hoofdcode = "221010";
    d.defipos = "1";
    d.getdefi("1", "1");
    d.getalldefi();
    // Both record and order must be put back, or a caller standing on a catalogue row would read
    // on from another one.
    EXPECT_EQ(cat.recno(), here);
    EXPECT_EQ(cat.order(), "cat_h");
}

} // namespace
