/*
 * Compiles faulty expressions against a small table in memory and checks the number of the error
 * and often a piece of its message. Errors that follow from the source and the field kinds must
 * come from compile; those that depend on a record's values may come only from evaluate. The
 * fixture has a helper for each of the two, and both use the same scope, whose current record
 * decides what an evaluation sees.
 */
#include "expression_test_scope.h"

#include "platform/xbase/error.h"
#include "platform/xbase/expression.h"

#include <gtest/gtest.h>

#include <string>

namespace xbase {
namespace {

struct error_case
{
    // Only a pointer is kept, so a source built at run time has to outlive the check.
    const char* source;
    int number;
    // When a row leaves this out, only the number is checked.
    const char* named = ""; // a text the message must contain
};

class expression_error : public ::testing::Test
{
protected:
    expression_error() : scope_("t", {"naam", "aantal", "actief", "datum", "wissel"})
    {
        // `wissel` is null on the first record, so its kind is only known per record.
        scope_.add_row({"Jansen    ", 3, true, text::date::from_ymd(2024, 3, 1), value()});
        // `wissel` is text here and a number on the next record, so one compiled expression can
        // succeed on one record and fail on another.
        scope_.add_row({"Pietersen ", 4, false, text::date(), "abc"});
        scope_.add_row({"Klaassen  ", 5, false, text::date(), 7});
    }

    // Nothing is evaluated here, so a row passes only if compile itself throws. A source that does
    // compile is noted as a failure and the remaining rows still run.
    void check_compile(const std::vector<error_case>& cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.source);
            try {
                expression::compile(c.source, scope_);
                ADD_FAILURE() << "compiled";
            } catch (const error& e) {
                EXPECT_EQ(e.number(), c.number) << e.what();
                EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            }
        }
    }

    // Gives the number of the error raised on record `recno`, or 0 if there is none. Compiling
    // stands outside the try, so a compile error fails the test instead of passing for a result.
    // Both ways out go back to record 1, where later checks expect to start.
    int run_error(const char* source, std::size_t recno)
    {
        expression e = expression::compile(source, scope_);
        scope_.go(recno);
        try {
            e.evaluate(scope_);
        } catch (const error& err) {
            scope_.go(1);
            return err.number();
        }
        scope_.go(1);
        return 0;
    }

    testing::test_scope scope_;
};

TEST_F(expression_error, unknown_names_are_named)
{
    // Names are reported in upper case with their qualifier. `naam` exists, but not under `x` or
    // `m`; `t` is the scope's own name, so there only the field is unknown. UPP is not accepted as
    // short for UPPER.
    check_compile({
        {"nosuch + 1", err_field_not_found, "'NOSUCH'"},
        {"x.naam", err_field_not_found, "'X.NAAM'"},
        {"m.naam", err_field_not_found, "'M.NAAM'"},
        {"t.nosuch", err_field_not_found, "'T.NOSUCH'"},
        {"FOO(1)", err_function_unknown, "FOO"},
        {"upp(naam)", err_function_unknown, "UPP"},
        {"SUBSTRX('a', 1)", err_function_unknown, "SUBSTRX"},
        {"EVAL('1')", err_function_unknown, "EVAL"},
    });
}

TEST_F(expression_error, syntax)
{
    // Date and time literals are checked against the calendar and clock while compiling: month 13,
    // 31 February and hour 25 fail here. The last row is sound syntax and fails only on its name.
    check_compile({
        {"", err_syntax},
        {"   ", err_syntax},
        {"1 +", err_syntax, "end"},
        {"(1", err_syntax, "')'"},
        {"1)", err_syntax},
        {"'abc", err_syntax, "unterminated"},
        {"[abc", err_syntax},
        {"naam naam", err_syntax},
        {"1 2", err_syntax},
        {"* 2", err_syntax},
        {"SUBSTR('a',", err_syntax},
        {"SUBSTR('a',)", err_syntax},
        {"UPPER(naam", err_syntax},
        {"t.", err_syntax},
        {"t->", err_syntax},
        {"t.(1)", err_syntax},
        {"@", err_syntax, "position 1"},
        {"&macro", err_syntax},
        {"naam = 1 ?", err_syntax},
        {".T. .AND.", err_syntax},
        {"{^2024-13-01}", err_syntax, "date"},
        {"{31-02-2024}", err_syntax, "date"},
        {"{^2024-01-01 25:00}", err_syntax, "time"},
        {"{^2024-01-01", err_syntax},
        {"x = 5", err_field_not_found, "'X'"},
    });
}

TEST_F(expression_error, type_mismatch_known_at_compile_time)
{
    // Operators and functions report a wrong kind differently: err_type_mismatch for an operator,
    // 11 for an argument. Too few arguments give 1229, too many 1230.
    check_compile({
        {"naam + 1", err_type_mismatch},
        {"aantal + 'a'", err_type_mismatch},
        {"naam * 2", err_type_mismatch},
        {"actief + 1", err_type_mismatch},
        {"naam AND actief", err_type_mismatch},
        {"NOT naam", err_type_mismatch},
        {"-naam", err_type_mismatch},
        {"naam > 1", err_type_mismatch},
        {"datum + datum", err_type_mismatch},
        {"aantal - datum", err_type_mismatch},
        {"'a' $ 1", err_type_mismatch},
        {"aantal = actief", err_type_mismatch},
        {"IIF(aantal, 1, 2)", 11},
        {"UPPER(1)", 11},
        {"STR('a')", 11},
        {"DTOS(naam)", 11},
        {"SUBSTR('abc')", 1229},
        {"MAX(1)", 1229},
        {"LEFT('a', 1, 2)", 1230},
        {"DATE(1)", 1230},
    });
}

TEST_F(expression_error, type_mismatch_found_per_record)
{
    EXPECT_EQ(run_error("wissel + 1", 1), 0); // null on the first record
    EXPECT_EQ(run_error("wissel + 1", 2), err_type_mismatch);
    // On this record `wissel` is 7, so the sum is valid again.
    EXPECT_EQ(run_error("wissel + 1", 3), 0);
    EXPECT_EQ(run_error("UPPER(wissel)", 3), 11);
    EXPECT_EQ(run_error("wissel = 'a'", 3), err_type_mismatch);
    EXPECT_EQ(run_error("wissel AND .T.", 2), err_type_mismatch);
    // Here the condition is "abc", found only on evaluation, and the number differs from the 11
    // that a numeric field gives at compile time.
    EXPECT_EQ(run_error("IIF(wissel, 1, 2)", 2), err_type_mismatch);
    // Even a literal zero divisor compiles; the error waits for evaluation.
    EXPECT_EQ(run_error("1 / 0", 1), 1307);
    EXPECT_EQ(run_error("1 % 0", 1), 1307);
    EXPECT_EQ(run_error("MOD(aantal, 0)", 1), 1307);
    EXPECT_EQ(run_error("SPACE(1e9)", 1), 1903);
    EXPECT_EQ(run_error("REPLICATE('ab', 1e8)", 1), 1903);
    // 1e300 fits no integer type, so the size has to be judged before it is converted.
    EXPECT_EQ(run_error("REPLICATE('ab', 1e300)", 1), 1903);
    EXPECT_EQ(run_error("PADR('a', 1e300)", 1), 1903);
    EXPECT_EQ(run_error("STR(1, 0)", 1), 11);
    EXPECT_EQ(run_error("CHR(256)", 1), 11);
}

TEST_F(expression_error, filters_need_logical_results)
{
    // A numeric expression compiles without complaint; the error comes from asking it for a
    // logical or a text result.
    expression number = expression::compile("aantal", scope_);
    EXPECT_THROW(number.evaluate_logical(scope_), error);
    std::string buffer;
    EXPECT_THROW(number.evaluate_text(scope_, buffer), error);

    // A null is no error for a filter: the record just does not pass.
    expression null_filter = expression::compile("wissel = 'abc'", scope_);
    EXPECT_FALSE(null_filter.evaluate_logical(scope_));
    // The same compiled filter follows the scope to record 2, where `wissel` is "abc".
    scope_.go(2);
    EXPECT_TRUE(null_filter.evaluate_logical(scope_));
}

TEST_F(expression_error, nesting_and_length_are_bounded)
{
    // 500 levels are refused and the 150 at the end are accepted, so the limit lies between. A run
    // of minus signs nests just as parentheses do.
    std::string deep(500, '(');
    deep += "1" + std::string(500, ')');
    check_compile({{deep.c_str(), err_syntax, "nesting"}});
    std::string negations(500, '-');
    negations += "1";
    check_compile({{negations.c_str(), err_syntax, "nesting"}});
    // Blanks count towards the length: 9001 characters are too many though only one of them
    // matters.
    std::string huge(9000, ' ');
    huge += "1";
    check_compile({{huge.c_str(), err_syntax}});

    // Long flat chains are fine.
    std::string chain = "1";
    // Makes 1 + 1999 * 2 = 3999 characters, within the length limit, and shows that a chain of
    // equal operators does not count as nesting.
    for (int i = 1; i < 2000; ++i)
        chain += "+1";
    EXPECT_EQ(expression::compile(chain, scope_).evaluate(scope_), value(2000));
    std::string nested(150, '(');
    nested += "2" + std::string(150, ')');
    EXPECT_EQ(expression::compile(nested, scope_).evaluate(scope_), value(2));
}

} // namespace
} // namespace xbase
