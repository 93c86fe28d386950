// Lorvik P01 and BGR estimates opened through the real open: the records as the tests
// write them, items and headings, own numbering, build-up lines and the tariff list.

#include "estimate_open_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace estimate_test;

// A P01 value line with `values` at their field numbers (from 1), blanks quoted.
std::string value_line(const std::map<int, std::string>& values)
{
    const int last = values.empty() ? 0 : values.rbegin()->first;
    std::string out;
    for (int n = 1; n <= last; ++n) {
        const auto v = values.find(n);
        const std::string s = v == values.end() ? "" : v->second;
        if (n > 1) out += ' ';
        out += s.empty() || s.find(' ') != std::string::npos ? "\"" + s + "\"" : s;
    }
    return out;
}

// A BGR line of `type` with texts at their first positions (from 1).
std::string bgr_line(const std::string& type, std::map<int, std::string> at)
{
    at[2] = type;
    return fixed_line(at);
}

class lorvik_open_test : public estimate_open_test
{
protected:
    fs::path write(const std::string& name, const std::vector<std::string>& lines,
                   bool last_line_end = true)
    {
        return write_lines(docs_ / "lorvik" / name, lines, last_line_end);
    }
    static std::vector<std::string> record(const char* tag, const std::map<int, std::string>& v)
    {
        return {std::string("\"") + tag + "\"", value_line(v)};
    }
    static void add(std::vector<std::string>& lines, const std::vector<std::string>& more)
    {
        lines.insert(lines.end(), more.begin(), more.end());
    }
    std::vector<std::string> prefix(std::size_t n)
    {
        auto all = items();
        if (all.size() > n) all.resize(n);
        return all;
    }
};

// The package's own numbers: a heading and items, an item of 9 and one updated by a later
// record; build-up lines of a missing item skipped; tariffs named by the beginning of
// their codes, and one that no line uses kept in the list.
TEST_F(lorvik_open_test, a_p01_estimate_with_its_own_numbers)
{
    std::vector<std::string> lines{"[kop]", "\"prj_onbekend\"", "1 2 3"};
    add(lines, record("prj_isspst", {{6, "22"}, {11, "Grondwerk"}}));
    add(lines, record("prj_isspst", {{6, "220010"}, {11, "Ontgraven sleuf"}, {13, "10"},
                                     {15, "2,5"}, {21, "0"}, {23, "m3"}}));
    add(lines, record("prj_isspst", {{6, "910010"}, {11, "Bouwplaats"}, {13, "5"},
                                     {15, "20"}, {21, "1"}, {23, "ls"}}));
    add(lines, record("prj_isspst", {{6, "x"}, {7, "220020"}, {11, "Aanvullen"}, {13, "4"},
                                     {15, "3"}, {21, "2"}, {23, "EURO"}}));
    add(lines, record("prj_calnrm", {{4, "220010"}, {7, "12,5"}, {9, "2"}, {10, "0,25"},
                                     {11, "40"}, {16, "A12"}}));
    add(lines, record("prj_calnrm", {{4, "999999"}, {7, "1"}, {11, "1"}, {16, "A1"}}));
    add(lines, record("prj_calnrm", {{4, "220010"}, {7, "3"}, {11, "5"}, {16, "A1"}}));
    add(lines, record("prj_calksr", {{5, "uur"}, {6, "45"}, {16, "Machinist"}, {17, "A12"}}));
    add(lines, record("prj_calksr", {{5, "m3zand"}, {6, "3"}, {16, "Zand"}, {17, "A1"}}));
    add(lines, record("prj_calksr", {{5, "st"}, {6, "9"}, {16, "Ongebruikt"}, {17, "T9"}}));
    open(write("werk.p01", lines));
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(active()->originalfilename(), "NIEUW: werk");
    EXPECT_EQ(prefix(4), (std::vector<std::string>{"22", "220010", "910010", "220020"}));

    const auto item = rows("22001000");
    ASSERT_EQ(item.size(), 2u);
    EXPECT_EQ(item[0].tekst, text::padr("Ontgraven sleuf", 50) + "     25.00");
    EXPECT_EQ(item[0].code_hvh, "V");
    EXPECT_EQ(item[0].eenheid, "m3");
    EXPECT_EQ(item[0].postext, "220010");
    EXPECT_EQ(item[1].tekst, "Ontgraven sleuf");
    const auto nine = rows("91001000");
    EXPECT_EQ(nine[0].tekst.substr(50), "    100.00");
    EXPECT_EQ(nine[0].hoeveelhd, 1);
    EXPECT_EQ(nine[0].eenheid, "");
    EXPECT_EQ(nine[0].code_hvh, "N");
    const auto euro = rows("22002000");
    // Quantity 1 from the reader; the window's upgrade then gives an amount item none.
    EXPECT_EQ(euro[0].eenheid, "EUR");
    EXPECT_EQ(euro[0].tekst.substr(50), "     12.00") << "the amount before the adjustment";
    EXPECT_EQ(euro[0].postext, "220020") << "field 7 before field 6";
    EXPECT_EQ(rows("22    00")[0].hoeveelhd, 0);

    const auto build = rows("220010CC");
    ASSERT_EQ(build.size(), 2u) << "the line of the missing item is skipped";
    EXPECT_EQ(build[0].hoofdcode, "A12");
    EXPECT_EQ(build[0].hoeveelhd, 40);
    EXPECT_EQ(build[0].aant_norm, 2);
    EXPECT_EQ(build[0].prod_norm, "0.25");
    // Tariff A1 came after A12, so A12's line has A1's description and unit.
    EXPECT_EQ(build[0].tekst, text::padr("Zand", 35) + "    1250");
    EXPECT_EQ(build[0].eenheid, "m3za");
    EXPECT_EQ(build[1].tekst.substr(0, 4), "Zand");

    // The tariff list, T9 included.
    std::string list;
    for (const doc_row& r : rows("", "80"))
        list += r.key + "|" + r.tekst + ";";
    for (const char* code : {"A12", "A1", "T9"})
        EXPECT_NE(list.find(std::string(code) + "|"), std::string::npos) << code << " in " << list;
    EXPECT_EQ(active()->window_locals().fold_mode, "CALC");
}

// A single item number of seven characters switches the file to own numbering.
TEST_F(lorvik_open_test, a_p01_estimate_numbered_by_the_reader)
{
    std::vector<std::string> lines;
    add(lines, record("prj_isspst", {{6, "10"}, {11, "Hoofdstuk een"}}));
    add(lines, record("prj_isspst", {{6, "1234567"}, {11, "Eerste"}, {13, "1"}, {15, "1"}}));
    add(lines, record("prj_isspst", {{6, "1234568"}, {11, "Tweede"}, {13, "1"}, {15, "1"}}));
    add(lines, record("prj_isspst", {{6, "20"}, {11, "Hoofdstuk twee"}}));
    add(lines, record("prj_isspst", {{6, "2000001"}, {11, "Derde"}, {13, "1"}, {15, "1"}}));
    add(lines, record("prj_calnrm", {{4, "1234568"}, {7, "1"}, {11, "2"}, {16, "B1"}}));
    open(write("eigen.p01", lines, false));
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(prefix(5), (std::vector<std::string>{"10", "110000", "110010", "12", "130000"}));
    EXPECT_EQ(rows("11000000")[0].postext, "1234567");
    EXPECT_EQ(rows("110010CC").size(), 1u);
    EXPECT_EQ(rows("130000CC").size(), 0u);
}

// BGR records by position: headings and items with the adjustments, build-up lines of the
// items present, other record types passed over.
TEST_F(lorvik_open_test, a_bgr_estimate_by_its_positions)
{
    const std::vector<std::string> lines{
        bgr_line("300", {{6, "22"}, {13, "Grondwerk"}}),
        bgr_line("300", {{6, "220010"}, {13, "Ontgraven"}, {64, "eur"}, {68, "2.5"},
                         {82, "V"}, {83, "10"}}),
        bgr_line("300", {{6, "220020"}, {13, "Aanvullen"}, {64, "m3"}, {68, "3,5"},
                         {82, "N"}, {83, "2"}}),
        bgr_line("999", {{6, "220030"}, {13, "Onbekend"}}),
        bgr_line("102", {{11, "220020"}}),
        bgr_line("200", {{6, "T1"}, {12, "Shovel met machinist"}, {33, "2"}, {47, "1,250"},
                         {62, "7"}, {78, "u"}, {82, "45,5"}}),
        bgr_line("200", {{6, "T2"}, {12, "Zand"}, {62, "3"}, {78, "m3"}, {82, "12"}}),
        bgr_line("102", {{11, "229999"}}),
        bgr_line("200", {{6, "T3"}, {12, "Weg"}}),
    };
    open(write("werk.bgr", lines, false));
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(prefix(3), (std::vector<std::string>{"22", "220010", "220020"}));
    const auto euro = rows("22001000");
    EXPECT_EQ(euro[0].eenheid, "EUR");
    EXPECT_EQ(euro[0].tekst.substr(50), "     25.00");
    EXPECT_EQ(euro[0].hoofdcode, "999999");
    const auto sand = rows("22002000");
    EXPECT_EQ(sand[0].hoeveelhd, 3.5);
    EXPECT_EQ(sand[0].tekst.substr(50), "      7.00");
    EXPECT_EQ(rows("22    00")[0].hoofdcode, "");

    const auto build = rows("220020CC");
    ASSERT_EQ(build.size(), 2u);
    EXPECT_EQ(build[0].hoofdcode, "T1");
    EXPECT_EQ(build[0].tekst, "Shovel met machinist" + std::string(15, ' ') + "    4550");
    EXPECT_EQ(build[0].prod_norm, "1.250");
    EXPECT_EQ(build[0].aant_norm, 2);
    EXPECT_EQ(build[0].hoeveelhd, 7);
    EXPECT_EQ(build[0].eenheid, "u");
    EXPECT_EQ(build[1].hoofdcode, "T2") << "the last line, without a line end, is read";
    EXPECT_TRUE(rows("229999").empty());
    EXPECT_TRUE(rows("", "80").size() <= 2u) << "BGR keeps no tariffs";
}

} // namespace
