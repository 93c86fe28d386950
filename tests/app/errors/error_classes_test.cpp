/*
 * Checks how an error number is turned into a class name and into a way of handling it.
 * geterrorattribute looks the number up in a table, where attribute 1 gives the row's list of
 * numbers and attribute 2 its class; handling_of decides between window, trivial, ignored, known
 * and fatal, and may also take the name of the failing program into account. A parameterised test
 * covers the numbers the program raises, and two further tests cover the table lookup and the
 * exceptions.
 */
#include "app/errors/error_classes.h"

#include <gtest/gtest.h>

namespace {

using tarnok::error_handling;
using tarnok::geterrorattribute;
using tarnok::handling_of;

// Every number a layer of the program raises today, with the class the handler finds and
// what it does with it.
struct raised
{
    int number;
    // Serves only to identify the row in a failure message.
    const char* raiser;
    // The expected attribute 2; empty for a number without a class.
    const char* cls;
    error_handling how;
};

// Holds no state of its own; it exists to run the same check once per row of the list below.
class raised_numbers : public testing::TestWithParam<raised>
{
};

TEST_P(raised_numbers, are_classified)
{
    const raised& r = GetParam();
    EXPECT_EQ(geterrorattribute(2, r.number), r.cls) << r.number << " " << r.raiser;
    // The class alone does not settle the handling. Numbers 1 and 111 are both of class file, yet
    // one opens a window and the other is known; 5 and 1707 share the class index, but only 5 is
    // ignored. A number without a class gets a window, except 39. A new number therefore needs
    // both columns checked.
    EXPECT_EQ(handling_of(r.number), r.how) << r.number << " " << r.raiser;
}

using h = error_handling;
INSTANTIATE_TEST_SUITE_P(
    layers, raised_numbers,
    testing::Values(raised{1, "table engine: file does not exist", "file", h::window},
                    raised{3, "table engine: in use by this program", "lock", h::trivial},
                    raised{5, "table engine: record out of range", "index", h::ignored},
                    raised{9, "expressions: type mismatch", "", h::window},
                    raised{10, "expressions: syntax", "", h::window},
                    raised{11, "expressions: bad argument", "", h::window},
                    raised{12, "table engine: field not found", "", h::window},
                    raised{13, "table engine: alias not found", "", h::window},
                    raised{15, "table engine: not a table", "file", h::window},
                    raised{24, "table engine: alias in use", "", h::window},
                    raised{26, "table engine: no order", "", h::window},
                    raised{39, "table engine: numeric overflow", "", h::ignored},
                    raised{41, "table engine: memo file missing or damaged", "file", h::window},
                    raised{43, "entry points: memory exhausted", "memory", h::fatal},
                    raised{52, "table engine: no table selected", "", h::window},
                    raised{109, "table engine: record locked", "lock", h::trivial},
                    raised{110, "table engine: exclusive use required", "file", h::window},
                    raised{111, "table engine: read-only", "file", h::known},
                    raised{1105, "table engine and index: write failed", "file", h::window},
                    raised{1112, "table engine: invalid structure", "file", h::window},
                    raised{1229, "expressions: too few arguments", "", h::window},
                    raised{1230, "expressions: too many arguments", "", h::window},
                    raised{1307, "program layers", "", h::window},
                    raised{1429, "entry points: outside component", "activex", h::ignored},
                    raised{1581, "table engine: null not allowed", "", h::window},
                    raised{1683, "table engine: tag not found", "", h::window},
                    raised{1705, "table engine, crypto: access denied", "file", h::known},
                    raised{1707, "index file missing or damaged", "index", h::window},
                    raised{1884, "unique key violated", "relational integrity", h::window},
                    raised{1903, "expressions: string too long", "", h::window},
                    raised{1999, "expressions: unknown function", "", h::window},
                    raised{2091, "table engine: table damaged", "", h::window}));

TEST(error_classes, the_first_row_wins)
{
    struct first_row
    {
        int number;
        const char* cls;
        error_handling how;
    };
    for (const first_row& r :
         {first_row{1643, "file", h::window}, first_row{1644, "file", h::window},
          first_row{1542, "cursor", h::window}, first_row{124, "print", h::trivial},
          first_row{56, "disk", h::fatal}, first_row{1193, "program or resource file", h::fatal},
          first_row{60, "", h::window}})
        EXPECT_EQ(geterrorattribute(2, r.number), r.cls) << r.number;
    // Attribute 1 gives the full list of the row in which 56 was found, in the order of the table
    // and not sorted: 1410 stands before 1157. A number that is in no row gives an empty text.
    EXPECT_EQ(geterrorattribute(1, 56), "56,1410,1157");
    EXPECT_EQ(geterrorattribute(1, 60), "");
}

TEST(error_classes, special_numbers_and_the_grid_rule)
{
    // Ignored by number, whatever the class: 1429 belongs to activex and 5 to index, while 39 has
    // no class at all.
    for (int n : {0, 4, 5, 30, 38, 39, 1539, 2028, 1429})
        EXPECT_EQ(handling_of(n), h::ignored) << n;
    for (int n : {111, 202, 1705, 1733, 1958})
        EXPECT_EQ(handling_of(n), h::known) << n;
    // Without a program name 1707 opens a window. It is ignored here because it comes from the
    // paint method of the sheet, whose name is written with a capital in this case.
    EXPECT_EQ(handling_of(1707, "_ABC.Sheet.paint"), h::ignored) << "the grid's drawing";
    EXPECT_EQ(handling_of(1105, "_ABC.sheet.opslaan"), h::window) << "an edit not stored";
    // The sheet does not change the handling of a lock: 3 stays trivial, as it is without a
    // program name.
    EXPECT_EQ(handling_of(3, "_ABC.sheet.opslaan"), h::trivial);
    // The sheet must be a whole part of the program name. This one merely begins with the same
    // letters, so the same number in a paint method keeps its window.
    EXPECT_EQ(handling_of(1707, "sheetlineaal.paint"), h::window);
}

} // namespace
