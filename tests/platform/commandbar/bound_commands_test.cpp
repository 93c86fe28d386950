/*
 * Checks how a command written as text, such as "oapp.doform('bestek1')", is read and carried out.
 * parse_call turns it into a lowercase name and a list of literal values, or gives nothing when it
 * is anything but a plain call. A table of bound_commands maps names to handlers, and its run
 * method parses the text, looks the name up and passes the arguments on. The parser is tested from
 * a list of cases, the table with a handler that records what it receives.
 */
#include "platform/commandbar/bound_commands.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using commandbar::argument;
using commandbar::parse_call;

// The name and arguments count only where the text parses; a refused case leaves them empty.
struct parse_case
{
    const char* text;
    bool parses;
    const char* name;
    std::vector<argument> arguments;
};

// The case's text, in letters, digits and underscores, names it in the test list; the
// default print holds its pointers, which change from run to run.
void PrintTo(const parse_case& c, std::ostream* os)
{
    // GoogleTest finds this function by the type of its argument, so it has to stay in the
    // namespace of parse_case. "x(.f.)" becomes "x__f__". The cast is needed because isalnum is
    // undefined for a negative char.
    std::string name;
    for (const char* p = c.text; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    *os << (name.empty() ? "empty" : name);
}

class parse_call_test : public testing::TestWithParam<parse_case>
{
};

TEST_P(parse_call_test, reads_name_and_literals)
{
    const auto& c = GetParam();
    const auto parsed = parse_call(c.text);
    ASSERT_EQ(parsed.has_value(), c.parses) << c.text;
    // A refusal has been checked by now, and there is no result to look into.
    if (!parsed) return;
    EXPECT_EQ(parsed->name, c.name);
    EXPECT_EQ(parsed->arguments, c.arguments);
}

// Numbers are expected as doubles, also when written whole, and .T. and .f. as booleans in either
// case. Pieces joined by "+" arrive as one text, with CHR(13) as the carriage return in it.
INSTANTIATE_TEST_SUITE_P(
    forms, parse_call_test,
    testing::Values(
        parse_case{"oapp.doform('bestek1')", true, "oapp.doform", {std::string("bestek1")}},
        parse_case{"oApp.doform('bestek1', \"a, b\", .T.)",
                   true,
                   "oapp.doform",
                   {std::string("bestek1"), std::string("a, b"), true}},
        parse_case{"bestek.herbouwen", true, "bestek.herbouwen", {}},
        parse_case{"keypress(146, 2)", true, "keypress", {146.0, 2.0}},
        parse_case{"scm.invoeropmaak(-1.5)", true, "scm.invoeropmaak", {-1.5}},
        parse_case{"gcStatehandler.isbestekactive()", true, "gcstatehandler.isbestekactive", {}},
        parse_case{"x(.f.)", true, "x", {false}},
        parse_case{"bestek.insertrisico('<<risico-tabel>>' + CHR(13))",
                   true,
                   "bestek.insertrisico",
                   {std::string("<<risico-tabel>>\r")}},
        // A text with both quotes comes as pieces in either quote joined by "+".
        parse_case{"f('Hoofdstuk ' + \"'A' \" + '\"B\"', '')",
                   true,
                   "f",
                   {std::string("Hoofdstuk 'A' \"B\""), std::string()}},
        // Anything that is not a plain call of literals is refused.
        parse_case{"", false, "", {}}, parse_case{"oapp.doform('a') ; quit", false, "", {}},
        parse_case{"oapp.doform(somevar)", false, "", {}},
        parse_case{"oapp.doform('unclosed)", false, "", {}},
        parse_case{"oapp.doform('a',)", false, "", {}}, parse_case{"1abc()", false, "", {}},
        parse_case{"oapp..x", false, "", {}}, parse_case{"f(g())", false, "", {}},
        parse_case{"f('a' + chr(10))", false, "", {}}, parse_case{"f('a' + b)", false, "", {}}));

TEST(parse_call, whole_numbers_only_when_asked)
{
    // The option limits what may be written, not the type: -12 still arrives as the double -12.0.
    // A sign is allowed only as a minus with digits after it.
    const commandbar::parse_options whole{.whole_numbers = true};
    EXPECT_EQ(parse_call("f(-12, 3)", whole)->arguments, (std::vector<argument>{-12.0, 3.0}));
    for (const char* refused : {"f(1.5)", "f(+1)", "f(1e3)", "f(-)"})
        EXPECT_FALSE(parse_call(refused, whole)) << refused;
    EXPECT_EQ(parse_call("f(1.5)")->arguments, std::vector<argument>{1.5});
}

TEST(bound_commands, runs_only_bound_names_with_their_arguments)
{
    commandbar::bound_commands table;
    std::vector<argument> seen;
    table.bind("oApp.doForm", [&](const std::vector<argument>& args) {
        seen = args;
        return argument(true);
    });
    // Bound as "oApp.doForm" and found in capitals: case does not count in a name.
    EXPECT_TRUE(table.bound("OAPP.DOFORM"));
    const auto result = table.run("oapp.doform('frmx', 3)");
    ASSERT_TRUE(result);
    EXPECT_EQ(std::get<bool>(*result), true);
    EXPECT_EQ(commandbar::text_argument(seen, 0), "frmx");
    EXPECT_EQ(commandbar::number_argument(seen, 1), 3);
    // Argument 1 is a number, so asking for it as text gives the fallback; argument 5 lies past
    // the end and counts as false.
    EXPECT_EQ(commandbar::text_argument(seen, 1, "none"), "none");
    EXPECT_FALSE(commandbar::logical_argument(seen, 5));

    // Emptied first, so that anything in it afterwards would mean the handler ran. An unbound name
    // and a text that does not parse both give an empty result.
    seen.clear();
    EXPECT_FALSE(table.run("oapp.other()"));
    EXPECT_FALSE(table.run("oapp.doform(x)"));
    EXPECT_TRUE(seen.empty());
}

} // namespace
