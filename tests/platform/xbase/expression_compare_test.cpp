/*
 * Checks the two text comparisons, compare_machine and compare_text, on pairs of strings.
 * compare_machine is held against a table of expected signs and then against the byte order of the
 * texts converted to cp1252. compare_text is held against the operators = and ==, compiled and
 * evaluated on the same pairs, so that the function and the expression language cannot drift
 * apart.
 */
#include "expression_test_scope.h"

#include "platform/xbase/expression.h"

#include "platform/text/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xbase {
namespace {

// Reduces a result to -1, 0 or 1, because only the sign of a comparison has meaning: -5 gives 0 -
// 1 = -1.
int sign(int n)
{
    return (n > 0) - (n < 0);
}

TEST(expression_compare, machine_collation_is_cp1252_byte_order)
{
    struct order_case
    {
        const char* a;
        const char* b;
        int expected;
    };
    // The literals are UTF-8, where "€" starts with E2 and "ë" with C3, so comparing them
    // unconverted would turn that pair round.
    const order_case cases[] = {
        {"a", "b", -1},  {"ab", "abc", -1}, {"", "", 0},
        {"", " ", -1},   {"B", "a", -1},    {"é", "è", 1},
        {"aë", "aé", 1}, {"€", "ë", -1}, // 0x80 before 0xEB, although U+20AC is above U+00EB
        {"Z", "ë", -1},  {"ë", "ë", 0},     {"financiële", "financieel", 1},
        {"Š", "Ÿ", -1},  {"ab ", "ab", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(compare_machine(c.a, c.b)), c.expected);
        // Swapping the sides must turn the sign round, which a sort relies on.
        EXPECT_EQ(sign(compare_machine(c.b, c.a)), -c.expected);
    }
}

TEST(expression_compare, machine_collation_agrees_with_the_stored_bytes)
{
    // Each text meets each other one and itself. "Ω" and "中" do not exist in cp1252, so the
    // comparison has to treat them just as the conversion does.
    const std::vector<std::string> texts = {
        "",  " ", "a",          "ab",         "abc", "Ab",   "é",  "è",  "ë",  "€", "‚", "™",  "ÿ",
        "Ÿ", "œ", "financiële", "financieel", "¡",   "\x7f", "a€", "a™", "aë", "z", "Ω", "中",
    };
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            SCOPED_TRACE(a + " vs " + b);
            EXPECT_EQ(sign(compare_machine(a, b)),
                      sign(text::to_cp1252(a).compare(text::to_cp1252(b))));
        }
    }
}

// How = and == treat strings of different lengths, with SET EXACT off and on.
TEST(expression_compare, partial_equality_rule)
{
    struct rule_case
    {
        const char* left;
        const char* right;
        bool equal_not_exact;
        bool equal_exact;
        bool identical;
    };
    // Without exact, the left side need only begin with the right: 'abc' = 'ab' holds, 'ab' =
    // 'abc' does not. With exact, the shorter side is padded with blanks, so 'ab' equals 'ab '
    // either way round. == ignores the setting and wants the same length too.
    const rule_case cases[] = {
        {"abc", "abc", true, true, true},
        {"ab", "abc", false, false, false},
        {"abc", "ab", true, false, false},
        {"abc", "ab ", false, false, false},
        {"ab", "ab ", false, true, false},
        {"ab ", "ab", true, true, false},
        {"", "ab", false, false, false},
        {"ab", "", true, false, false},
        {"  ", "", true, true, false},
        {"", "   ", false, true, false},
        {"financiële", "financi", true, false, false},
        {"financiële", "financië", true, false, false},
        {"financiële", "financie", false, false, false},
    };
    // The sources hold only literals, so the scope needs no fields.
    testing::test_scope scope("t", {});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.left + "' = '" + c.right + "'");
        auto run = [&](const char* op, bool exact) {
            std::string source = std::string("'") + c.left + "' " + op + " '" + c.right + "'";
            return expression::compile(source, scope).evaluate_logical(scope, {exact});
        };
        EXPECT_EQ(run("=", false), c.equal_not_exact);
        EXPECT_EQ(run("=", true), c.equal_exact);
        EXPECT_EQ(run("<>", false), !c.equal_not_exact);
        EXPECT_EQ(run("==", false), c.identical);
        EXPECT_EQ(run("==", true), c.identical);
        EXPECT_EQ(compare_text(c.left, c.right, false) == 0, c.equal_not_exact);
        EXPECT_EQ(compare_text(c.left, c.right, true) == 0, c.equal_exact);
    }
}

TEST(expression_compare, ordering_of_unequal_strings)
{
    EXPECT_LT(compare_text("ab", "abc", false), 0);
    EXPECT_LT(compare_text("ab", "abc", true), 0);
    EXPECT_GT(compare_text("abd", "abc", false), 0);
    // With exact, a shorter text is padded with blanks, so it sorts after a control
    // character in the longer one.
    EXPECT_GT(compare_text("ab", "ab\t", true), 0);
    // Without padding "ab" is simply the beginning of the longer text and sorts before it.
    EXPECT_LT(compare_text("ab", "ab\t", false), 0);
    EXPECT_LT(compare_text("e", "ë", false), 0);
    // "€" is 0x80 in cp1252, above "e" at 0x65.
    EXPECT_GT(compare_text("€", "e", false), 0);
}

} // namespace
} // namespace xbase
