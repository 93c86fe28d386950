/*
 * Checks how the text of a menu command is split into an optional member, a method and a list of
 * constant arguments, and which texts are refused. One parameterised suite compares the parts of
 * accepted commands; the other expects no result for anything outside that form. An expression is
 * not evaluated, apart from a string joined with chr(13).
 */
#include "app/commands/command_text.h"

#include <gtest/gtest.h>

namespace {

using commandbar::argument;
using tarnok::parse_command;

// The expected parts of one command. `member` is empty when no point precedes the method, and
// numbers are expected as doubles, so -1 is written as -1.0.
struct parsed_case
{
    const char* text;
    const char* member;
    const char* method;
    std::vector<argument> arguments;
};

class parse_command_test : public testing::TestWithParam<parsed_case>
{
};

TEST_P(parse_command_test, splits_member_method_and_constants)
{
    const auto& c = GetParam();
    const auto p = parse_command(c.text);
    // Must stop the test here, as the lines below dereference the result.
    ASSERT_TRUE(p) << c.text;
    EXPECT_EQ(p->member, c.member);
    EXPECT_EQ(p->method, c.method);
    EXPECT_EQ(p->arguments, c.arguments);
}

INSTANTIATE_TEST_SUITE_P(
    menu_commands, parse_command_test,
    testing::Values(
        parsed_case{"saveBestekAs", "", "saveBestekAs", {}},
        parsed_case{"keypress(147, 2)", "", "keypress", {147.0, 2.0}},
        parsed_case{"copy('X')", "", "copy", {std::string("X")}},
        parsed_case{"calc.verplaatselement(-1)", "calc", "verplaatselement", {-1.0}},
        parsed_case{"lvInfo.selecteeralles(.t.)", "lvInfo", "selecteeralles", {true}},
        parsed_case{"admi.setgereed", "admi", "setgereed", {}},
        parsed_case{"x(.F., .T.)", "", "x", {false, true}},
        // Read as one constant by the outer dispatcher: the inner text is a command again.
        parsed_case{"gcStatehandler.execute2('bestek.herbouwen')",
                    "gcStatehandler",
                    "execute2",
                    {std::string("bestek.herbouwen")}},
        // A point inside the arguments makes no member.
        parsed_case{"zoeken('a.b')", "", "zoeken", {std::string("a.b")}},
        parsed_case{"insert(\"it's\", 'say \"x\"')",
                    "",
                    "insert",
                    {std::string("it's"), std::string("say \"x\"")}},
        parsed_case{"bestek.insertRisico('<<risico-tabel>>' + chr(13))",
                    "bestek",
                    "insertRisico",
                    {std::string("<<risico-tabel>>\r")}},
        parsed_case{"f('a'+CHR(13))", "", "f", {std::string("a\r")}},
        parsed_case{"leeg()", "", "leeg", {}}, parsed_case{"  spelling  ", "", "spelling", {}}));

class refused_test : public testing::TestWithParam<const char*>
{
};

TEST_P(refused_test, nothing_but_that_form_is_read)
{
    EXPECT_FALSE(parse_command(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(malformed, refused_test,
                         testing::Values("", "bestek.", ".x", "a(", "copy('X)", "a(1+2)", "a(x)",
                                         "a(f())", "a('x' + y)", "a('x' + chr(10))", "a(1,)",
                                         "a(,1)", "a();b()", "&x", "a(1.5)", "a() extra", "a.b.c",
                                         "1a", "a b", "a(-)", "a('x' 'y')"));

} // namespace
