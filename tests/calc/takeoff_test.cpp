// The take-off sheet's rules: measuring lines read from the clipboard, cell numbers,
// the formula over the totals, the totals as shown, the choice by unit and the caption.

#include "calc/takeoff.h"

#include "calc_fixture.h"
#include "recording_window.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnok::takeoff;

TEST(takeoff, measuring_lines_are_read_by_their_letters)
{
    const struct
    {
        const char* why;
        const char* text;
        const char* label;
        // Named after the letters in the text; the loop compares them with count, length, area and
        // volume.
        double a, l, o, i;
    } cases[] = {
        {"the tool's example", "TARNOK#Trottoir#A2L12,5O31,25I", "Trottoir", 2, 12.5, 31.25, 0},
        {"no label", "TARNOKA1L2.5", "", 1, 2.5, 0, 0},
        {"a single # is dropped", "TARNOK#A3O4", "", 3, 0, 4, 0},
        {"a later value counts", "TARNOKL1L4,5", "", 0, 4.5, 0, 0},
        {"an empty value takes nothing", "TARNOKL3LA1", "", 1, 3, 0, 0},
        {"text before the first letter", "TARNOKxyz9A2", "", 2, 0, 0, 0},
        {"the value behind the last letter", "TARNOKA2I7,25", "", 2, 0, 0, 7.25},
        {"lower-case letters are value text", "TARNOKA5l3", "", 5, 0, 0, 0},
        {"a value without a number", "TARNOKAxyL2", "", 0, 2, 0, 0},
        {"every marker is removed first", "TARNOK#Weg TARNOK1#ATARNOK2", "Weg 1", 2, 0, 0, 0},
        {"nothing measured", "TARNOK", "", 0, 0, 0, 0},
        {"a negative value", "TARNOKL-2,5", "", 0, -2.5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto m = read_measuring_line(c.text);
        // The result is an optional, so a failed read has to end the test here, before the
        // dereferences below.
        ASSERT_TRUE(m.has_value());
        EXPECT_EQ(m->label, c.label);
        EXPECT_DOUBLE_EQ(m->count, c.a);
        EXPECT_DOUBLE_EQ(m->length, c.l);
        EXPECT_DOUBLE_EQ(m->area, c.o);
        EXPECT_DOUBLE_EQ(m->volume, c.i);
    }
    // The marker must be whole, in capitals and at the very first character. A leading blank or a
    // label in front gives no result at all, which differs from a bare "TARNOK", read as a line of
    // zeros.
    for (const char* other : {"tarnokA1", " TARNOKA1", "TARNO", "", "Trottoir TARNOKA1"})
        EXPECT_FALSE(read_measuring_line(other).has_value()) << other;
}

TEST(takeoff, a_cell_counts_with_the_number_at_its_start)
{
    // Comma and point both work as decimal sign, and text after the number is ignored. A cell
    // without a number counts as 0 instead of failing, so it adds nothing to a total.
    const std::pair<const char*, double> cases[] = {
        {"12,5", 12.5}, {"7.25", 7.25}, {"3 stuks", 3}, {"abc", 0}, {"", 0}, {"-1,5", -1.5}};
    for (const auto& [text, v] : cases)
        EXPECT_DOUBLE_EQ(number_of(text), v) << text;
}

TEST(takeoff, the_formula_reads_the_four_totals_and_nothing_else)
{
    // Counts 2 and 3, lengths 1,5 and 2, no area, a volume of -1,25.
    const sums s{5, 3.5, 0, -1.25};
    // A formula that can't be worked out gives 0, the same as one that truly comes to 0. The
    // negative volume checks a minus in front of a minus: 5 * -(-1.25) = 6.25. The upper limit
    // applies to the result: 5 * 2000000000000 is 10000000000000, one above the largest allowed,
    // and becomes 0.
    const std::pair<const char*, double> cases[] = {
        {"<a>*<L>", 17.5},
        {"<A>+<l>", 8.5},
        {"<i>*2", -2.5},
        {"<a>*-<i>", 6.25},
        {"1,5*<a>", 7.5},
        {"( <a> + <o> ) / 2", 2.5},
        {"<a>/<o>", 0},   // division by zero
        {"<x>*2", 0},     // no such token
        {"sqrt(<a>)", 0}, // no functions
        {"", 0},
        {"<a>*2000000000000", 0},           // above 9,999,999,999,999
        {"9999999999999", 9999999999999.0}, // the largest that stands
    };
    for (const auto& [f, v] : cases)
        EXPECT_DOUBLE_EQ(formula_total(f, s), v) << f;
    // The sums go in with five decimals, unrounded to two.
    EXPECT_DOUBLE_EQ(formula_total("<l>*1000", sums{0, 0.004, 0, 0}), 4);
}

TEST(takeoff, totals_are_shown_with_a_decimal_comma_and_no_thousands)
{
    // The count of 5.4 is shown without decimals as 5, while the area ending in ,505 rounds up to
    // ,51.
    const sums s{5.4, 19.75, 1234567.505, 0};
    const struct
    {
        int choice;
        const char* formula;
        const char* shown;
        double value;
    } cases[] = {
        {count, "", "5", 5},
        {length, "", "19,75", 19.75},
        {area, "", "1234567,51", 1234567.51},
        {volume, "", "0,00", 0},
        {formula, "<l>/3", "6,58", 6.58},
        {formula, "abc", "0,00", 0},
    };
    for (const auto& c : cases) {
        // The total comes back already rounded, so the number handed on equals the one on screen:
        // 19.75 / 3 is 6.58 here, not 6.5833.
        const double v = shown_total(c.choice, s, c.formula);
        EXPECT_DOUBLE_EQ(v, c.value) << c.choice << " " << c.formula;
        EXPECT_EQ(shown_text(c.choice, v), c.shown) << c.choice << " " << c.formula;
    }
}

TEST(takeoff, a_new_sheet_chooses_its_total_by_the_unit)
{
    // Case and surrounding blanks don't matter. Units that are not recognised, "m1" and an empty
    // one among them, fall back to the count.
    const std::pair<const char*, int> cases[] = {
        {"KM", length}, {" m ", length}, {"mm", length}, {"M2", area},    {"are", area},
        {"M3", volume}, {"ltr", volume}, {"L", volume},  {"TON", volume}, {"ST", count},
        {"", count},    {"m1", count},   {"uur", count},
    };
    for (const auto& [unit, choice] : cases)
        EXPECT_EQ(choice_by_unit(unit), choice) << unit;
}

TEST(takeoff, the_caption_names_the_item_and_its_cleaned_text)
{
    // The item number is cut to its first six characters. Braces and the line break vanish without
    // leaving a blank, which is why "b" and "leggen" run together.
    EXPECT_EQ(caption("10101000", "Trottoir {b}\r\nleggen   "),
              "Meetstaat 101010 Trottoir bleggen");
    const std::string long_text(60, 'x');
    EXPECT_EQ(caption("20201101", long_text), "Meetstaat 202011 " + std::string(50, 'x'));
    // The text is cut at 50 characters and trimmed after that: the cut leaves 49 letters and one
    // blank, and the blank then goes.
    EXPECT_EQ(caption("20201101", std::string(49, 'y') + "  z"),
              "Meetstaat 202011 " + std::string(49, 'y'));
}

// The window's sheet, recording the row it was opened on and moving the record as a
// dialog that reads other rows would.
class sheet_window : public calc_test::recording_window
{
public:
    explicit sheet_window(xbase::session& s, std::string alias) : s_(s), alias_(std::move(alias))
    {
    }
    bool close_cell_editor() override { return editor_closes; }
    void takeoff_sheet() override
    {
        xbase::table& t = s_.current();
        // -1 marks a sheet opened while another table was selected, so a wrong table can't pass
        // for a right row number.
        opened_on.push_back(t.alias() == alias_ ? t.recno() : -1);
        t.go_top();
        s_.select("tari");
    }
    bool editor_closes = true;
    std::vector<long> opened_on;

private:
    xbase::session& s_;
    std::string alias_;
};

class takeoff_entry : public calc_test::calc_fixture
{
};

TEST_F(takeoff_entry, the_sheet_opens_on_the_current_row_and_the_window_returns_to_it)
{
    sheet_window w(s_, host_.alias);
    make_engine(&w);
    add_item("101010", 1);
    // The record behind the second item is not the first one, where the sheet's go_top leaves the
    // table, so a row that was not restored would show.
    const long row = add_item("102010", 2) + 1;
    at(row);
    // With another table selected, meetstaat has to find the document's table by itself before it
    // opens the sheet.
    s_.select("tari");
    calc().meetstaat();
    EXPECT_EQ(w.opened_on, (std::vector<long>{row})) << "on the document's table";
    EXPECT_EQ(s_.current().alias(), "tari") << "the selected table is put back";
    s_.select(host_.alias);
    EXPECT_EQ(doc().recno(), row);

    // While the cell editor stays open the sheet does not open.
    w.editor_closes = false;
    // The size stays at the 1 of the earlier call.
    calc().meetstaat();
    EXPECT_EQ(w.opened_on.size(), 1u);
}

} // namespace
