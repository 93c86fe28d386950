// The difference analysis of tender prices through the frame: its rows taken from the
// document table (no variations, sub-items or budget items), headings in capitals without
// amounts, the percentage only against an estimate that is not 0, and totals without the
// item 919990. The figures are typed in the calculation, taken over by the
// administration's properties and changed there.

#include "platform/text/strings.h"
#include "tests/calc/typed_item_figures.h"
#include "tests/reports/admin/report_fixture.h"
#include "window/keys/key_routing.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

TEST(admi_difference_analysis, items_against_the_estimate_with_their_totals)
{
    report_fixture f;
    f.options.afdruk = "verschilanalyse";
    f.options.a_kop = "Verschilanalyse inschrijfprijzen";
    f.options.landscape = 1;
    f.document();
    ASSERT_NE(f.written_heading("11", "Grondwerk"), 0);
    // The items typed in with their unit and settlement code.
    for (const auto& [number, text] :
         {std::pair{"110010", "Ontgraven"}, std::pair{"110020", "Aanvullen"},
          std::pair{"110021", "Deelpost"}, std::pair{"910010", "Eenmalige kosten"},
          std::pair{"919990", "Som"}, std::pair{"990010", "Budget"}})
        ASSERT_NE(f.written_item(number, text, "m3", "V"), 0) << number;
    // A contract variation, as the administration's new-item command adds one.
    ASSERT_NE(f.written_item("110030", "Wijziging", true), 0);
    typed_item_figures typed(f.session, f.window, f.data);
    // The estimate, typed in the calculation module.
    for (const auto& [key, q] :
         {std::pair{"110010", 10.0}, std::pair{"110020", 5.0}, std::pair{"110021", 1.0},
          std::pair{"110030", 1.0}, std::pair{"990010", 1.0}})
        typed.type_quantity(key, q);
    typed.type_unit_price("110010", 80);
    typed.type_amount("110021", 77);
    typed.type_unit_price("110030", 444);
    typed.type_amount("910010", 100);
    typed.type_amount("990010", 555);
    // The tender prices taken over, then the administration's amounts as the user changed
    // them.
    f.prices_taken_over();
    typed.type_admi_amount("110010", 1000);
    typed.type_admi_amount("110020", 300);
    typed.type_admi_amount("910010", 200);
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
    EXPECT_TRUE(f.has_line_with("Totaal 1.500,00 900,00 600,00 66,67", 1))
        << "919990 left out of the totals: " << all;
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

TEST(admi_difference_analysis, rows_of_layout_code_1_fill_the_page_and_none_is_lost)
{
    const auto key_of = [](int n) { return "11" + text::padl(std::to_string(n), 3, U'0') + "0"; };
    std::size_t first_page_rows = 0; // without layout code 1
    for (const char* code : {"", "1"}) {
        SCOPED_TRACE(*code ? "layout code 1" : "no layout code");
        report_fixture f;
        f.options.afdruk = "verschilanalyse";
        f.document();
        for (int n = 1; n <= 90; ++n)
            ASSERT_NE(f.written_item(key_of(n), "Post " + std::to_string(n), "m3", "V"), 0) << n;
        // Layout code 1: a hard page put on each heading and item, the template's tail
        // headings too, as the user puts one (Ctrl+Enter) on its row.
        if (*code) {
            const locals& l = f.window_opened();
            std::vector<std::string> heads;
            xbase::table& t = f.doc();
            for (t.go_top(); !t.eof(); t.skip())
                if (t.get("bestekdeel").as_string() == "23" && t.get("regelnr").as_number() == 0 &&
                    !text::alltrim(t.get("indicatief").as_string()).empty())
                    heads.push_back(t.get("indicatief").as_string());
            for (const std::string& head : heads) {
                ASSERT_TRUE(document::seek_row(t, "23" + head)) << head;
                bool skipped = false;
                ASSERT_EQ(keyrouting::page_break(t, l, skipped), "") << head;
            }
            f.session.select(f.window.alias);
        }
        typed_item_figures typed(f.session, f.window, f.data);
        for (int n = 1; n <= 90; ++n) {
            typed.type_quantity(key_of(n), 1);
            typed.type_unit_price(key_of(n), 10);
        }
        f.prices_taken_over();
        f.run();
        // Every item reaches the paper, the total after the last.
        EXPECT_GT(f.pages(), 1);
        for (int n = 1; n <= 90; ++n)
            EXPECT_EQ(f.lines_with("Post " + std::to_string(n) + " ").size(), 1u) << n;
        EXPECT_TRUE(f.has_line_with("Totaal 900,00", f.pages())) << f.all_lines(0);
        // A full page takes rows of layout code 1 below its full line, up to its margin.
        const std::size_t on_first = f.lines_with("Post ", 1).size();
        if (*code)
            EXPECT_GT(on_first, first_page_rows);
        else
            first_page_rows = on_first;
    }
}

} // namespace
} // namespace tarnok
