/*
 * Checks what one key press does to the text and caret of a cell being edited, for numeric, date,
 * provision number, unit and text buffers. A small helper puts a text, a caret and an optional
 * selection through `invoerkarakter` and packs its answer with the changed text and caret, so a
 * case is one row of input beside its expected outcome. Nothing carries over from one case to the
 * next.
 */
#include "grid/cell_typing.h"

#include <gtest/gtest.h>

namespace {

using tarnok::buffer_kind;
using tarnok::cell_buffer;

struct typed
{
    bool accepted;
    std::string text;
    int xpos;
};

// `invoerkarakter` changes the text and caret in place; `text` is taken by value, so the caller's
// string stays as it was. Positions count characters from 1: overwriting with 'x' at 3 in "abcde"
// replaces the c and leaves the caret at 4. The default selection ends, 0 and 0, stand for no
// selection.
typed type(int key, std::string text, int xpos, const cell_buffer& b, bool invoegen = true,
           int selleft = 0, int selright = 0)
{
    tarnok::tekstcursor caret;
    caret.xpos = xpos;
    caret.selleft = selleft;
    caret.selright = selright;
    const bool accepted = tarnok::invoerkarakter(key, text, b, caret, invoegen);
    return {accepted, text, caret.xpos};
}

constexpr int del = 7, backspace = 127, f2 = -1;

TEST(cell_typing, each_kind_of_buffer_follows_its_rules)
{
    // The length counts the point and decimals: "123456789.00" already fills the 12 characters, so
    // a tenth whole digit is refused. A comma in the text comes back as a point.
    const cell_buffer amount{12, buffer_kind::numeric, 2, "", ""};
    // The V is accepted beside the digits but stands alone: a small v typed into "12" leaves just
    // "V".
    const cell_buffer count{6, buffer_kind::numeric, 0, "V", ""};
    // Digits overwrite and the dashes stay put: '1' at 2 in "01-02-2026" moves the caret to 4,
    // past the dash. A removed digit becomes 0, which keeps the length at 10.
    const cell_buffer date{10, buffer_kind::date};
    const cell_buffer provision{16, buffer_kind::provision_number};
    const cell_buffer unit{4, buffer_kind::unit};
    // Inserting into a full text drops its end: 'x' at 3 in "abcde" gives "abxcd".
    const cell_buffer plain{5, buffer_kind::text};
    const cell_buffer digits_only{5, buffer_kind::text, 0, "", "0123456789"};
    struct case_
    {
        const char* name;
        int key;
        std::string before;
        int xpos;
        cell_buffer buffer;
        bool invoegen;
        // Where a key is refused, the text and caret expected here equal those before it, so a
        // refusal that still changed something would fail.
        typed after;
    };
    // clang-format off
    const case_ cases[] = {
        {"first digit of an empty amount", '5', "", 1, amount, true, {true, "5.00", 2}},
        {"second digit, shown with a comma", '3', "5,00", 2, amount, true, {true, "53.00", 3}},
        {"a comma in an empty amount", ',', "", 1, amount, true, {true, "0.00", 3}},
        {"a comma where there is one", '.', "5,00", 3, amount, true, {true, "5.00", 3}},
        {"a tenth whole digit", '1', "123456789.00", 5, amount, true, {false, "123456789.00", 5}},
        {"a letter in an amount", 'a', "5.00", 2, amount, true, {false, "5.00", 2}},
        {"minus in front", '-', "5.00", 3, amount, true, {true, "-5.00", 2}},
        {"minus twice", '-', "-5.00", 3, amount, true, {true, "-5.00", 3}},
        {"an extra character alone", 'v', "12", 2, count, true, {true, "V", 1}},
        {"delete on the decimal point", del, "5.00", 2, amount, true, {false, "5.00", 2}},
        {"backspace over the decimal point", backspace, "5.00", 3, amount, true, {true, "5.00", 2}},
        {"overwrite on the point inserts", '7', "5.00", 2, amount, false, {true, "57.00", 3}},
        {"date digit skips the dash", '1', "01-02-2026", 2, date, true, {true, "01-02-2026", 4}},
        {"date delete on a dash", del, "01-02-2026", 3, date, true, {false, "01-02-2026", 3}},
        {"date delete on a digit", del, "11-02-2026", 1, date, true, {true, "01-02-2026", 1}},
        {"date backspace steps over a dash", backspace, "01-02-2026", 4, date, true, {true, "01-02-2026", 3}},
        {"date backspace zeroes a digit", backspace, "01-02-2026", 3, date, true, {true, "00-02-2026", 2}},
        {"provision digit skips the blanks", '3', "01  02  ", 2, provision, true, {true, "03  02  ", 5}},
        {"provision on a blank", '3', "01  02  ", 3, provision, true, {false, "01  02  ", 3}},
        {"provision backspace", backspace, "01  02  ", 2, provision, true, {false, "01  02  ", 2}},
        {"provision delete", del, "01  02  ", 6, provision, true, {true, "01  00  ", 6}},
        {"unit m3", '3', "m", 2, unit, true, {true, "m3", 3}},
        {"unit slash", '/', "m3", 3, unit, true, {true, "m3/", 4}},
        {"unit zero", '0', "m", 2, unit, true, {false, "m", 2}},
        {"unit percent", '%', "m", 2, unit, true, {false, "m", 2}},
        {"text cut to its length", 'x', "abcde", 3, plain, true, {true, "abxcd", 4}},
        {"text overwrite", 'x', "abcde", 3, plain, false, {true, "abxde", 4}},
        {"text delete past the end", del, "ab  ", 4, plain, true, {false, "ab  ", 4}},
        {"not an allowed character", 'a', "12", 3, digits_only, true, {false, "12", 3}},
        {"backspace at the start", backspace, "12", 1, plain, true, {false, "12", 1}},
        {"F2", f2, "12", 1, plain, true, {false, "12", 1}},
        {"enter", 13, "12", 2, plain, true, {true, "12", 2}},
        {"a C with cedilla stays one", 199, "ab", 3, plain, true, {true, "ab\xC3\x87", 4}},
        {"the euro sign arrives as 128", 128, "ab", 3, plain, true, {true, "ab\xE2\x82\xAC", 4}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const typed got = type(c.key, c.before, c.xpos, c.buffer, c.invoegen);
        EXPECT_EQ(got.accepted, c.after.accepted);
        EXPECT_EQ(got.text, c.after.text);
        EXPECT_EQ(got.xpos, c.after.xpos);
    }
}

// The selection ends may come in either order, and the character at the right end is not part of
// it.
TEST(cell_typing, a_cell_selection_is_replaced_and_delete_is_used_up_by_it)
{
    const cell_buffer plain{10, buffer_kind::text};
    // Ends 4 and 2 take out "bc". Delete stops there; if it also acted at the caret, the d would
    // go too and leave "aef".
    const typed deleted = type(del, "abcdef", 2, plain, true, 4, 2);
    EXPECT_TRUE(deleted.accepted);
    EXPECT_EQ(deleted.text, "adef");

    // The selected "bc" goes first, then x is inserted at 2 and the caret moves on to 3.
    const typed replaced = type('x', "abcdef", 2, plain, true, 2, 4);
    EXPECT_EQ(replaced.text, "axdef");
    EXPECT_EQ(replaced.xpos, 3);

    // A dash in a date keeps the selected characters.
    const typed dash = type('-', "01-02-2026", 1, {10, buffer_kind::date}, true, 1, 3);
    EXPECT_TRUE(dash.accepted);
    EXPECT_EQ(dash.text, "01-02-2026");
}

} // namespace
