/*
 * Checks four string helpers, extract, getoptie, removeoptie and midstr, against tables of input
 * and expected output. GoogleTest hands each row to one parameterised body through GetParam, so a
 * new case is a new row. The rows fix the edge cases: numbers out of range, empty input, letter
 * case and characters of more than one byte.
 */
#include "app/procedures/delimited.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct extract_case
{
    std::string delimiter;
    std::string text;
    // Counts from one; 0 gives the same field as 1, and a number past the last field gives an
    // empty string.
    long n;
    std::string expected;
};

class extract_cases : public ::testing::TestWithParam<extract_case>
{
};

TEST_P(extract_cases, takes_field)
{
    const extract_case& c = GetParam();
    EXPECT_EQ(tarnok::extract(c.delimiter, c.text, c.n), c.expected);
}

// With "*." the second field of "PDF-bestand|*.PDF" is ".PDF": it starts one character after the
// match, not after the whole delimiter, so the dot stays.
INSTANTIATE_TEST_SUITE_P(
    fields, extract_cases,
    ::testing::Values(extract_case{"|", "a|b|c", 0, "a"}, extract_case{"|", "a|b|c", 1, "a"},
                      extract_case{"|", "a|b|c", 2, "b"}, extract_case{"|", "a|b|c", 3, "c"},
                      extract_case{"|", "a|b|c", 4, ""}, extract_case{"|", "a|b|c|", 3, "c"},
                      extract_case{"|", "a|b|c|", 4, ""}, extract_case{"|", "a||c", 2, ""},
                      extract_case{"|", "", 1, ""},
                      extract_case{"*.", "PDF-bestand|*.PDF", 2, ".PDF"},
                      extract_case{"*.", "PDF-bestand|*.PDF", 1, "PDF-bestand|"},
                      extract_case{";", "financiële;één;x", 2, "één"}));

struct option_case
{
    // Carries its "=" for getoptie, but is bare for removeoptie.
    std::string name;
    std::string list;
    std::string expected;
};

class getoptie_cases : public ::testing::TestWithParam<option_case>
{
};

TEST_P(getoptie_cases, finds_value)
{
    EXPECT_EQ(tarnok::getoptie(GetParam().name, GetParam().list), GetParam().expected);
}

// "fa=" passes over "xfa=1" and yields 2, because a name has to match from the start of an entry.
// Case counts, and an absent name and an empty value both give an empty string.
INSTANTIATE_TEST_SUITE_P(
    options, getoptie_cases,
    ::testing::Values(option_case{"POSTTEKST=", "|POSTTEKST=1234|EENHEID=56", "1234"},
                      option_case{"EENHEID=", "|POSTTEKST=1234|EENHEID=56", "56"},
                      option_case{"PRIJS=", "|POSTTEKST=1234|EENHEID=56", ""},
                      option_case{"posttekst=", "|POSTTEKST=1234", ""},
                      option_case{"fa=", "|xfa=1|fa=2", "2"}, option_case{"A=", "|A=|B=2", ""},
                      option_case{"A=", "", ""}));

class removeoptie_cases : public ::testing::TestWithParam<option_case>
{
};

TEST_P(removeoptie_cases, removes_entry)
{
    EXPECT_EQ(tarnok::removeoptie(GetParam().name, GetParam().list), GetParam().expected);
}

// Unlike in getoptie, case is ignored here. A list without a leading bar gains one: "A=1" becomes
// "|A=1".
INSTANTIATE_TEST_SUITE_P(
    options, removeoptie_cases,
    ::testing::Values(option_case{"posttekst", "|POSTTEKST=1234|EENHEID=56", "|EENHEID=56"},
                      option_case{"B", "|A=1|B=2", "|A=1"},
                      option_case{"A", "|A=1|B=2|C=3", "|B=2|C=3"},
                      option_case{"Q", "A=1", "|A=1"}, option_case{"Q", "|A=1", "|A=1"},
                      option_case{"A", "", ""},
                      // Matched as a prefix: the first entry that begins with the name goes.
                      option_case{"POST", "|POSTTEKST=1|POST=2", "|POST=2"}));

struct midstr_case
{
    std::string text;
    std::string target;
    long position;
    std::string expected;
};

class midstr_cases : public ::testing::TestWithParam<midstr_case>
{
};

TEST_P(midstr_cases, overwrites)
{
    const midstr_case& c = GetParam();
    EXPECT_EQ(tarnok::midstr(c.text, c.target, c.position), c.expected);
}

// Positions count characters from one: "é" at 2 replaces just the b of "abc", though it takes two
// bytes in UTF-8. Text running past the end lengthens the target, and a gap before the start is
// filled: "x" at 4 in "ab" gives "ab x".
INSTANTIATE_TEST_SUITE_P(overwrite, midstr_cases,
                         ::testing::Values(midstr_case{"abc", "12345", 2, "1abc5"},
                                           midstr_case{"abcdef", "12", 1, "abcdef"},
                                           midstr_case{"12", "000010", 1, "120010"},
                                           midstr_case{"é", "abc", 2, "aéc"},
                                           midstr_case{"x", "ab", 4, "ab x"},
                                           midstr_case{"", "abc", 2, "abc"}));

} // namespace
