/*
 * Compiles short xBase expressions, evaluates them against a one-record table and compares each
 * result with an expected value. Most tests are lists of source and expected pairs passed to a
 * shared helper, which compiles against the fixture's scope and evaluates against that same scope.
 * A separate test compares STR() with the text layer over thousands of numbers, and the last one
 * counts field reads to see which operands were evaluated. The tables work as a language
 * reference: precedence, null handling and string comparison are pinned down by their rows.
 */
#include "expression_test_scope.h"

#include "platform/xbase/error.h"
#include "platform/xbase/expression.h"

#include "platform/text/number.h"

#include <gtest/gtest.h>

#include <string>

#include <vector>

namespace xbase {
namespace {

using text::date;
using text::datetime;

// The expected side is built implicitly from a C++ number, bool, string, date or date-time, and
// value() stands for null.
struct eval_case
{
    const char* source;
    value expected;
};

// One record of each field kind: padded character fields, numbers, logicals,
// dates, a date-time, a memo and a null.
class expression_eval : public ::testing::Test
{
protected:
    // Names and values pair up by position, fourteen of each, because a field's handle is its
    // index in this list. A field added here needs its value at the same place in the row below.
    expression_eval()
        : scope_("t", {"naam", "code", "leeg", "accent", "bedrag", "aantal", "nul", "actief",
                       "uit", "datum", "geen", "moment", "tekst", "onbekend"})
    {
        // The trailing blanks matter: they imitate fixed-width fields, and the tests on joins,
        // trimming and LEN count them. The time of day is in seconds since midnight, so 10:20:30
        // is 36000 + 1200 + 30 = 37230, the number that the date tests calculate with.
        scope_.add_row({"Jansen    ", "AB  ", "     ", "financiële ", 1234.5, 3, 0, true, false,
                        date::from_ymd(2024, 3, 1), date(),
                        datetime(date::from_ymd(2024, 3, 1), 10 * 3600 + 20 * 60 + 30),
                        "Regel één\r\ntwee", value()});
    }

    // The exact flag is passed at evaluation and not at compilation, so the same source can give
    // different answers under the two settings.
    void check(const std::vector<eval_case>& cases, bool exact = false)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.source);
            // Compilation and evaluation both sit inside the try, so an xbase error in either is
            // recorded against its own row and the remaining rows still run.
            try {
                expression e = expression::compile(c.source, scope_);
                EXPECT_EQ(e.evaluate(scope_, eval_options{exact}), c.expected);
            } catch (const error& e) {
                ADD_FAILURE() << "error " << e.number() << ": " << e.what();
            }
        }
    }

    // No test on this fixture calls go(), as a new scope already stands on its first row.
    testing::test_scope scope_;
};

TEST_F(expression_eval, literals)
{
    // In braces the plain form is read day first and the caret form year first, so {01-03-2024}
    // and {^2024-03-01} are the same day. 2:05pm becomes 14 * 3600 + 300 = 50700 seconds. In "1. +
    // 1" the dot belongs to the number and doesn't open a dotted operator.
    check({
        {"1", 1},
        {"1.5", 1.5},
        {".5", 0.5},
        {"1e3", 1000},
        {"'abc'", "abc"},
        {"\"it's\"", "it's"},
        {"[say \"x\"]", "say \"x\""},
        {"''", ""},
        {".T.", true},
        {".f.", false},
        {".Y.", true},
        {".N.", false},
        {".NULL.", value()},
        {"NULL", value()},
        {"1. + 1", 2},
        {"{}", date()},
        {"{ / / }", date()},
        {"{^2024-03-01}", date::from_ymd(2024, 3, 1)},
        {"{^2024/3/1}", date::from_ymd(2024, 3, 1)},
        {"{01-03-2024}", date::from_ymd(2024, 3, 1)},
        {"{^2024-03-01 10:20:30}", datetime(date::from_ymd(2024, 3, 1), 37230)},
        {"{^2024-03-01 2:05pm}", datetime(date::from_ymd(2024, 3, 1), 14 * 3600 + 300)},
    });
}

TEST_F(expression_eval, fields_by_name_and_alias)
{
    // Case is ignored in both alias and field name, and blanks may surround the arrow. Character
    // fields come back with their padding.
    check({
        {"naam", "Jansen    "},
        {"NAAM", "Jansen    "},
        {"t.naam", "Jansen    "},
        {"T->Naam", "Jansen    "},
        {"t -> naam", "Jansen    "},
        {"tekst", "Regel één\r\ntwee"},
        {"onbekend", value()},
        {"aantal", 3},
        {"datum", date::from_ymd(2024, 3, 1)},
    });
}

TEST_F(expression_eval, arithmetic_and_precedence)
{
    // Powers group from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64 and not 512, and a leading minus
    // binds tighter than the power, which makes -2 ^ 2 equal 4. The remainder takes the sign of
    // the divisor: -7 % 3 is 2, while 7 % -3 is -2.
    check({
        {"1 + 2 * 3", 7},      {"(1 + 2) * 3", 9},
        {"10 - 2 - 3", 5},     {"7 / 2", 3.5},
        {"2 ^ 3 ^ 2", 64},     {"2 ** 3", 8},
        {"-2 ^ 2", 4},         {"2 * 3 % 4", 2},
        {"2 + 3 % 2", 3},      {"10 % 4", 2},
        {"-7 % 3", 2},         {"7 % -3", -2},
        {"2 + -3", -1},        {"- aantal", -3},
        {"+aantal", 3},        {"bedrag * aantal", 3703.5},
        {"  aantal*2  ", 6},   {"1 + 2 = 3", true},
        {"1 = 1 = .T.", true},
    });
}

TEST_F(expression_eval, logical_operators)
{
    // NOT binds before AND, and AND before OR. The rows without blanks guard the scanner: in
    // 3.AND. the dot must open the operator and not end the number, while in 1.5.OR. the first dot
    // is a decimal point and the second is not.
    check({
        {"NOT 1 = 2", true},
        {"!.F.", true},
        {".NOT. .T.", false},
        {".T. OR .F. AND .F.", true},
        {"(.T. OR .F.) AND .F.", false},
        {"NOT .T. OR .T.", true},
        {"NOT (.T. OR .T.)", false},
        {"actief AND NOT uit", true},
        {"actief.AND.uit", false},
        {"uit.OR.actief", true},
        {"aantal > 2 and aantal < 4", true},
        {"! uit or uit", true},
        {"aantal=3.AND.actief", true},
        {"t.naam='Jan'.AND.t->code='AB'", true},
        {"bedrag>1.5.OR.uit", true},
    });
}

TEST_F(expression_eval, strings)
{
    // Minus joins texts but moves the trailing blanks of the left one to the end: 'ab ' - 'cd'
    // gives "abcd ", after which + 'e' gives "abcd e". The total length stays the same as with
    // plus.
    check({
        {"naam + code", "Jansen    AB  "},
        {"naam - code", "JansenAB      "},
        {"'ab ' - 'cd' + 'e'", "abcd e"},
        {"'  ' - 'x'", "x  "},
        {"'ab' $ 'xaby'", true},
        {"'' $ 'abc'", false},
        {"'AB' $ code", true},
        {"'ab' $ code", false},
        {"'ë' $ accent", true},
    });
}

TEST_F(expression_eval, comparisons)
{
    // With exact off, a comparison stops at the end of the right-hand text, so naam = 'Jan' holds
    // but 'Jan' = naam doesn't, and 'abc' > 'ab' is false because the two count as equal. Order
    // follows single-byte character codes: '€' is 128 and 'ë' is 235, whereas their UTF-8 bytes
    // would sort the other way round. A date compares with a date-time as midnight.
    check({
        {"naam = 'Jan'", true},
        {"naam == 'Jan'", false},
        {"naam == 'Jansen    '", true},
        {"'Jan' = naam", false},
        {"naam = ''", true},
        {"code <> 'AB'", false},
        {"code != 'XY'", true},
        {"code # 'AB'", false},
        {"'abc' > 'ab'", false},
        {"'abc' >= 'ab'", true},
        {"'ab' < 'abc'", true},
        {"'a' < 'b'", true},
        {"'b' > 'a'", true},
        {"'e' < 'ë'", true},
        {"'z' < 'ë'", true},
        {"'€' < 'ë'", true},
        {"1 < 2", true},
        {"2 <= 2", true},
        {"3 >= 4", false},
        {".F. < .T.", true},
        {"datum = {01-03-2024}", true},
        {"datum < {^2024-03-02}", true},
        {"moment > datum", true},
        {"{^2024-03-01 00:00} = datum", true},
    });
}

TEST_F(expression_eval, set_exact_on)
{
    // With exact on, the shorter side counts as padded with blanks, so 'ab' = 'ab ' holds and a
    // mere prefix no longer matches. The == operator still wants equal lengths, and INLIST follows
    // the setting too.
    check(
        {
            {"naam = 'Jan'", false},
            {"naam = 'Jansen'", true},
            {"naam == 'Jansen'", false},
            {"'ab' = 'ab '", true},
            {"'' = '   '", true},
            {"'ab' = ''", false},
            {"'abc' > 'ab'", true},
            {"INLIST(code, 'A', 'AB')", true},
        },
        true);
}

TEST_F(expression_eval, string_functions)
{
    // Positions and lengths count characters and not UTF-8 bytes: 'ë' is the eighth character of
    // accent, whose length is 11. Function names may be shortened to four letters or more. A
    // number that doesn't fit its STR width becomes asterisks, and CHRTRAN drops characters
    // without a counterpart, so 'abc' with 'ab' to 'x' leaves "xc".
    check({
        {"UPPER('financiële')", "FINANCIËLE"},
        {"upper(naam)", "JANSEN    "},
        {"LOWER(code)", "ab  "},
        {"SUBSTR('abcdef', 2, 3)", "bcd"},
        {"SUBS('abcdef', 4)", "def"},
        {"Subst('abcdef', 5, 10)", "ef"},
        {"SUBSTR(accent, 8, 1)", "ë"},
        {"SUBSTR('abc', 2, -1)", ""},
        {"LEFT('abc', 2)", "ab"},
        {"LEFT('abc', -1)", ""},
        {"RIGHT('abc', 2)", "bc"},
        {"RIGH(RTRIM(accent), 4)", "iële"},
        {"ALLTRIM('  a b  ')", "a b"},
        {"ALLT(naam)", "Jansen"},
        {"LTRIM('  a ')", "a "},
        {"RTRIM(naam)", "Jansen"},
        {"TRIM(naam) + '.'", "Jansen."},
        {"PADR('ab', 4)", "ab  "},
        {"PADR('abcdef', 3)", "abc"},
        {"PADL('7', 3, '0')", "007"},
        {"PADC('ab', 6, '*')", "**ab**"},
        {"PADL('ë', 3, 'é')", "ééë"},
        {"SPACE(3)", "   "},
        {"SPACE(-1)", ""},
        {"REPLICATE('ab', 3)", "ababab"},
        {"REPL('-', 0)", ""},
        {"STR(12.5, 6, 2)", " 12.50"},
        {"STR(7)", "         7"},
        {"STR(123456, 3)", "***"},
        {"STR(-1.5, 5, 1)", " -1.5"},
        {"VAL(' 12.5abc')", 12.5},
        {"VAL('x')", 0},
        {"LEN(naam)", 10},
        {"LEN(accent)", 11},
        {"LEN('')", 0},
        {"AT('b', 'abcb')", 2},
        {"AT('b', 'abcb', 2)", 4},
        {"AT('x', 'abc')", 0},
        {"RAT('b', 'abcb')", 4},
        {"OCCURS('a', 'banana')", 3},
        {"STRTRAN('aXbX', 'X', '-')", "a-b-"},
        {"STRTRAN('aXbX', 'X')", "ab"},
        {"CHRTRAN('abc', 'ab', 'x')", "xc"},
        {"STUFF('abcdef', 2, 3, 'XY')", "aXYef"},
        {"CHR(65)", "A"},
        {"CHR(235)", "ë"},
        {"CHR(128)", "€"},
        {"ASC('ë')", 235},
        {"ASC('A')", 65},
    });
}

TEST_F(expression_eval, logical_and_null_functions)
{
    // Null is not empty, and a null condition makes IIF take its last argument. INLIST gives true
    // on a match even when the list holds a null, but without a match that null makes the answer
    // null instead of false.
    check({
        {"IIF(actief, 'ja', 'nee')", "ja"},
        {"IIF(uit, 1, 2)", 2},
        {"IIF(onbekend = 1, 'a', 'b')", "b"},
        {"EMPTY(leeg)", true},
        {"EMPTY(naam)", false},
        {"EMPTY(nul)", true},
        {"EMPTY(aantal)", false},
        {"EMPTY(uit)", true},
        {"EMPTY(geen)", true},
        {"EMPTY(datum)", false},
        {"EMPTY(onbekend)", false},
        {"EMPTY(CHR(9) + CHR(13) + CHR(10) + ' ')", true},
        {"EMPTY({/:})", true},
        {"ISNULL(onbekend)", true},
        {"ISNULL(naam)", false},
        {"NVL(onbekend, 5)", 5},
        {"NVL(aantal, 5)", 3},
        {"DELETED()", false},
        {"DELE('T')", false},
        {"RECNO()", 1},
        {"RECNO('t')", 1},
        {"BETWEEN(aantal, 1, 3)", true},
        {"BETWEEN(aantal, 4, 5)", false},
        {"BETWEEN('b', 'a', 'c')", true},
        {"INLIST(code, 'XY', 'AB')", true},
        {"INLIST(aantal, 1, 2)", false},
        {"INLIST(aantal, 1, onbekend)", value()},
        {"INLIST(aantal, onbekend, 3)", true},
        {"INLIST(onbekend, 1)", value()},
    });
}

TEST_F(expression_eval, nulls_propagate)
{
    // Null spreads through operators and functions, except where the other logical operand settles
    // the outcome by itself: .F. with AND, .T. with OR, on either side.
    check({
        {"onbekend + 1", value()},
        {"naam + onbekend", value()},
        {"onbekend = 1", value()},
        {"onbekend == onbekend", value()},
        {".F. AND onbekend", false},
        {".T. AND onbekend", value()},
        {"onbekend AND .F.", false},
        {".T. OR onbekend", true},
        {"onbekend OR .T.", true},
        {".F. OR onbekend", value()},
        {"NOT onbekend", value()},
        {"-onbekend", value()},
        {"UPPER(onbekend)", value()},
        {"STR(onbekend, 6, 2)", value()},
        {"MAX(1, onbekend)", value()},
        {"BETWEEN(aantal, onbekend, 5)", value()},
    });
}

TEST_F(expression_eval, dates)
{
    // DOW counts from Sunday as 1, so Friday 1 March 2024 gives 6. Adding to a date counts days,
    // adding to a date-time counts seconds: 37230 - 37231 is -1, which carries back to the last
    // second of 29 February, 86399. An impossible day such as 31 February turns into the empty
    // date.
    check({
        {"DTOS(datum)", "20240301"},
        {"DTOS(geen)", "        "},
        {"DTOC(datum)", "01-03-2024"},
        {"DTOC(datum, 1)", "20240301"},
        {"DTOC(geen)", "  -  -    "},
        {"CTOD('01-03-2024') = datum", true},
        {"CTOD('')", date()},
        {"CTOD('31-02-2024')", date()},
        {"YEAR(datum)", 2024},
        {"MONTH(datum)", 3},
        {"DAY(datum)", 1},
        {"DOW(datum)", 6},
        {"YEAR(geen)", 0},
        {"datum + 30", date::from_ymd(2024, 3, 31)},
        {"30 + datum", date::from_ymd(2024, 3, 31)},
        {"datum - 1", date::from_ymd(2024, 2, 29)},
        {"datum - {^2024-01-01}", 60},
        {"YEAR(moment)", 2024},
        {"DTOS(moment)", "20240301"},
        {"moment + 60", datetime(date::from_ymd(2024, 3, 1), 37290)},
        {"moment + 86400", datetime(date::from_ymd(2024, 3, 2), 37230)},
        {"moment - 37231", datetime(date::from_ymd(2024, 2, 29), 86399)},
        {"moment - {^2024-03-01 10:00:00}", 1230},
        {"MAX(datum, {^2023-01-01})", date::from_ymd(2024, 3, 1)},
        // Far outside the calendar gives the empty date, not an overflow.
        {"datum + 1e300", date()},
        {"datum - 1e300", date()},
        {"moment + 1e300", datetime()},
    });
}

TEST_F(expression_eval, numeric_functions)
{
    // The double nearest 2.675 lies just below it, so rounding its exact binary value would give
    // 2.67; the expected 2.68 follows the decimal notation. Halves go away from zero, and INT cuts
    // towards zero where FLOOR goes down.
    check({
        {"INT(-3.7)", -3},
        {"INT(3.7)", 3},
        {"ROUND(2.675, 2)", 2.68},
        {"ROUND(-2.5, 0)", -3},
        {"ROUND(1234.5, -2)", 1200},
        {"ABS(-2)", 2},
        {"MOD(-7, 3)", 2},
        {"MOD(7, 3)", 1},
        {"CEILING(1.2)", 2},
        {"FLOOR(-1.2)", -2},
        {"MAX(1, 5, 3)", 5},
        {"MIN(1, 5, 3)", 1},
        {"MAX('ab', 'b')", "b"},
        {"MIN('ë', 'z')", "z"},
    });
}

// STR() must give exactly the text layer's str(), whatever shortcut it takes.
TEST(expression_str, agrees_with_the_text_layer)
{
    testing::test_scope scope("t", {"n"});
    // Values where formatting is delicate: decimal ties that binary can't hold exactly, tiny
    // negatives that round to zero, and magnitudes too wide for the columns.
    std::vector<double> numbers = {0.005,        0.015,     2.675,  -2.675, 1e8 + 0.5,
                                   123456789.12, -0.001,    1e-9,   -1e-9,  999999999.5,
                                   1e15,         0.1 + 0.2, 1.0 / 3};
    // Dividing by 100 and multiplying by 0.01 can differ in the last bit, so both forms go in.
    for (int i = -20000; i <= 20000; i += 7) {
        numbers.push_back(i / 100.0);
        numbers.push_back(i * 0.01);
        numbers.push_back(i * 0.001);
    }
    // Rows are added in the order of the list, so record r holds numbers[r - 1].
    for (double n : numbers)
        scope.add_row({n});
    for (int width : {1, 3, 4, 5, 6, 8, 12}) {
        for (int decimals : {0, 1, 2, 3, 4}) {
            std::string source =
                "STR(n, " + std::to_string(width) + ", " + std::to_string(decimals) + ")";
            expression e = expression::compile(source, scope);
            for (std::size_t r = 1; r <= scope.count(); ++r) {
                scope.go(r);
                double n = numbers[r - 1];
                // An assertion that stops at the first mismatch keeps one fault from printing a
                // failure for each of several hundred thousand combinations.
                ASSERT_EQ(e.evaluate(scope).as_string(), text::str(n, width, decimals))
                    << source << " with n = " << n;
            }
        }
    }
}

TEST_F(expression_eval, evaluation_is_lazy)
{
    struct lazy_case
    {
        const char* source;
        // Counts the reads of the whole expression, condition included: IIF(actief, naam, code)
        // reads actief and naam, so 2, where evaluating both branches would make it 3.
        int reads;
    };
    const lazy_case cases[] = {
        {"IIF(actief, naam, code)", 2},
        {"uit AND naam = 'x'", 1},
        {"actief OR naam = 'x'", 1},
        {"actief AND naam = 'x'", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        expression e = expression::compile(c.source, scope_);
        // The counter lives in the shared scope and keeps adding up, so it has to go back to zero
        // before each evaluation.
        scope_.reads = 0;
        e.evaluate(scope_);
        EXPECT_EQ(scope_.reads, c.reads);
    }
}

} // namespace
} // namespace xbase
