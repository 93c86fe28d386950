// The difference analysis of tender prices through the frame: its rows taken from the
// document table (no variations, sub-items or budget items), headings in capitals without
// amounts, the percentage only against an estimate that is not 0, and totals without the
// item 919990.

#include "platform/text/strings.h"
#include "tests/reports/admin/report_fixture.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

row_t item(const std::string& key, double regelnr, const std::string& text, double admi,
           double calc, double quantity)
{
    row_t r = doc_row("23", key, regelnr, rtf(text));
    if (regelnr == 0) {
        r["admibedrag"] = xbase::value(admi);
        r["calcbedrag"] = xbase::value(calc);
        r["hoeveelhd"] = xbase::value(quantity);
    } else {
        r["eenheid"] = xbase::value(std::string("m3"));
        r["hoeveelhd"] = xbase::value(quantity);
        r["code_hvh"] = xbase::value(std::string("V"));
    }
    return r;
}

TEST(admi_difference_analysis, items_against_the_estimate_with_their_totals)
{
    report_fixture f;
    f.options.afdruk = "verschilanalyse";
    f.options.a_kop = "Verschilanalyse inschrijfprijzen";
    f.options.landscape = 1;
    f.document({
        item("11    00", 0, "Grondwerk", 0, 0, 0),
        item("11    00", 1, "Grondwerk", 0, 0, 0),
        item("11001000", 0, "Ontgraven", 1000, 800, 10),
        item("11001000", 1, "Ontgraven", 0, 0, 10),
        item("11002000", 0, "Aanvullen", 300, 0, 5),
        item("11002000", 1, "Aanvullen", 0, 0, 5),
        item("11002100", 0, "Deelpost", 77, 77, 1),
        item("11002100", 1, "Deelpost", 0, 0, 1),
        item("99001000", 0, "Budget", 555, 555, 1),
        item("99001000", 1, "Budget", 0, 0, 1),
        item("91999000", 0, "Som", 1300, 800, 1),
        item("91999000", 1, "Som", 0, 0, 1),
    });
    row_t variation = item("11003000", 0, "Wijziging", 444, 444, 1);
    variation["versie_rb"] = xbase::value(std::string("*"));
    f.doc().append_blank();
    for (const auto& [name, v] : variation)
        f.doc().set(name, v);
    // The administration's amounts as the user changed them after taking over the tender
    // prices.
    xbase::table& t = f.doc();
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string key = t.get("indicatief").as_string();
        if (t.get("regelnr").as_number() != 0) continue;
        if (key == "11001000") t.set("admibedrag", xbase::value(1000.0));
        if (key == "11002000") t.set("admibedrag", xbase::value(300.0));
        if (key == "91999000") t.set("admibedrag", xbase::value(1300.0));
    }
    f.run();

    ASSERT_GE(f.pages(), 1);
    EXPECT_EQ(f.s.orientation(), 1);
    EXPECT_TRUE(f.has_line_with("Verschilanalyse inschrijfprijzen", 1));
    const std::string all = f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("GRONDWERK", 1)) << all;
    EXPECT_EQ(f.lines_with("GRONDWERK", 1).front().find(",00"), std::string::npos)
        << "a heading has no amounts";
    EXPECT_TRUE(
        f.has_line_with("Ontgraven m3 10,00 V 100,00 1.000,00 80,00 800,00 200,00 25,00", 1))
        << all;
    const std::vector<std::string> aanvullen = f.lines_with("Aanvullen", 1);
    ASSERT_EQ(aanvullen.size(), 1u) << all;
    EXPECT_NE(aanvullen[0].find("300,00 300,00"), std::string::npos) << aanvullen[0];
    EXPECT_EQ(aanvullen[0].rfind("300,00"), aanvullen[0].size() - 6)
        << "no percentage against an estimate of 0: " << aanvullen[0];
    for (const char* gone : {"Deelpost", "Budget", "Wijziging"})
        EXPECT_FALSE(f.has_line_with(gone, 1)) << gone;
    EXPECT_TRUE(f.has_line_with("Totaal 1.300,00 800,00 500,00 62,50", 1))
        << "919990 left out of the totals: " << all;
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

TEST(admi_difference_analysis, rows_of_layout_code_1_never_start_a_page)
{
    for (const char* code : {"", "1"}) {
        report_fixture f;
        f.options.afdruk = "verschilanalyse";
        std::vector<row_t> rows;
        for (int n = 1; n <= 90; ++n) {
            const std::string key = "11" + text::padl(std::to_string(n), 3, U'0') + "000";
            for (double line : {0.0, 1.0}) {
                row_t r = item(key, line, "Post " + std::to_string(n), 10, 10, 1);
                r["opmaakcode"] = xbase::value(std::string(code));
                rows.push_back(r);
            }
        }
        f.document(rows);
        f.run();
        if (*code) {
            EXPECT_EQ(f.pages(), 1) << "layout code 1 keeps every row on its page";
        } else
            EXPECT_GT(f.pages(), 1);
    }
}

} // namespace
} // namespace tarnok
