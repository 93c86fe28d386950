/*
 * Checks the field helpers of the raw records on fixed values, without files or a session.
 * Quantities and settlement codes go through their writer and back through their reader, so the
 * two directions must stay in step. The other cases pin padding, overflow and line breaking.
 */
#include "rawexchange/line_breaking.h"
#include "rawexchange/records.h"

#include <gtest/gtest.h>

namespace {

using namespace tarnok::raw;

TEST(RawRecords, QuantityField)
{
    struct row
    {
        double q;
        const char* field;
        // Differs from q where the field can't hold the number: 10000000 is 1000000000 hundredths,
        // ten digits, so it reads back as not stated.
        double back;
    };
    const row cases[] = {
        {12.5, "     1250", 12.5}, // hundredths, right-aligned
        {0, "        0", 0},
        {quantity_not_stated, "*********", quantity_not_stated}, // not stated
        {10000000, "*********", quantity_not_stated},            // too large for nine places
        {-3.25, "     -325", -3.25},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quantity_field(c.q), c.field) << c.q;
        EXPECT_DOUBLE_EQ(read_quantity(c.field), c.back) << c.q;
    }
    EXPECT_DOUBLE_EQ(read_quantity("  12*4   "), quantity_not_stated); // any asterisk
    EXPECT_DOUBLE_EQ(read_quantity("         "), 0);
}

TEST(RawRecords, SettlementDigitsByRowKind)
{
    EXPECT_EQ(settlement_digit("V", true), "0");
    EXPECT_EQ(settlement_digit("A", true), "4");
    // "L" shares "0" with "V" here, so this digit can't be turned back into "L"; the loops below
    // pair each code with the flag under which it survives.
    EXPECT_EQ(settlement_digit("L", true), "0"); // outside the head list
    EXPECT_EQ(settlement_digit("I", false), "2");
    EXPECT_EQ(settlement_digit("", false), " ");
    for (const char* c : {"V", "N", "M", "O", "A"})
        EXPECT_EQ(settlement_code(settlement_digit(c, true), true), c);
    for (const char* c : {"L", "T", "I"})
        EXPECT_EQ(settlement_code(settlement_digit(c, false), false), c);
    EXPECT_EQ(settlement_code("7", false), " ");
}

TEST(RawRecords, DigitsAndKinds)
{
    EXPECT_EQ(digits(7, 3), "007");
    EXPECT_EQ(digits(1000, 3), "***");
    EXPECT_EQ(digits(100, 2), "**");
    EXPECT_EQ(kind_of_extension(".nsu"), rsu_kind::nsu);
    EXPECT_EQ(kind_of_extension("Zsu"), rsu_kind::zsu);
    EXPECT_EQ(kind_of_extension("txt"), rsu_kind::rsu);
    EXPECT_EQ(text_field("financiële", 5), "finan");
    // Width counts characters, not UTF-8 bytes: the two-byte "ë" gets two blanks.
    EXPECT_EQ(text_field("ë", 3), "ë  ");
}

TEST(RawRecords, BreaksParagraphsAtWordsIntoFieldWidths)
{
    // "drie vier" fills all nine places; the ending is extra, "\n" where the paragraph goes on and
    // "\r" where it stops.
    const auto lines = break_into_lines("een twee drie vier\r\nvijf", 9);
    const std::vector<std::string> expected = {"een twee\n", "drie vier\r", "vijf\r"};
    EXPECT_EQ(lines, expected);
    // A word longer than the width is cut.
    EXPECT_EQ(break_into_lines("abcdefghijk", 5),
              (std::vector<std::string>{"abcde\n", "fghij\n", "k\r"}));
    EXPECT_TRUE(break_into_lines("", 50).empty());
    EXPECT_EQ(part_width("30"), 59);
    EXPECT_EQ(part_width("23"), 50);
    EXPECT_EQ(part_width("40"), 65);
}

} // namespace
