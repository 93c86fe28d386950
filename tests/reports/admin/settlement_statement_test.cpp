// The settlement statement as the print dialog prepares it and the frame draws it: its items
// by pass and part, the amount page with the 10 % rule and the periods, the overview, the
// signature page and the VAT explanation after the numbered pages.

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "tests/reports/admin/dialog_prepared.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnok {
namespace {

const text::date begun = text::date::from_ymd(2024, 1, 8);

// Two items at 10 per m3: 110010 "Ontgraven", 100 by contract and settled ("V"), and
// 110020 "Aanvullen", 1000 and not settled ("N"), with the quantities processed on
// 10 January (none when 0).
struct settlement : dialog_prepared
{
    settlement(double ontgraven = 150, double aanvullen = 100)
    {
        administered({{"110010", 100, 10, "Ontgraven"}, {"110020", 1000, 10, "Aanvullen", "N"}},
                     begun);
        signed_by(2, 2);
        const text::date day = begun + 2;
        if (ontgraven != 0) processed("110010", day, ontgraven);
        if (aanvullen != 0) processed("110020", day, aanvullen);
    }
    // "Staat van afrekening" opened, `choose` typed into its page, then the preview.
    template <class Choose> void statement(Choose choose)
    {
        print_statement("afrekenstaat", [&](statement_print& p) {
            p.page.afgerekend = "30000.00"; // as the user confirms what the periods paid
            choose(p);
        });
    }
    void statement()
    {
        statement([](statement_print&) {});
    }
};

TEST(admi_settlement_statement, the_ten_percent_rule_on_the_amount_page)
{
    // 150 of 100 settled is 500 more; 100 of 1000 not settled is 900 less beyond its
    // tenth, 8000 less; 350 of 100 is 2500 more and all 1000 of 1000 no deviation.
    struct rule_case
    {
        const char* why;
        double ontgraven, aanvullen;
        int geen10;
        std::vector<std::string> present, absent;
    };
    const rule_case cases[] = {
        {"less work",
         150,
         100,
         0,
         {"-7.500,00", "Minderwerk 10%-regeling 750,00", "Totaal minderwerk -6.750,00"},
         {}},
        {"no 10 % rule", 150, 100, 1, {"Totaal minderwerk -7.500,00"}, {"10%-regeling"}},
        {"more work", 350, 1000, 0, {"Totaal meerwerk 2.500,00"}, {"10%-regeling", "minderwerk"}},
    };
    for (const rule_case& c : cases) {
        settlement f(c.ontgraven, c.aanvullen);
        const int geen10 = c.geen10;
        f.statement([&](statement_print&) { f.options.a_afrekengeen10procent = geen10; });
        const int page = f.page_of("Eindbedrag");
        ASSERT_GT(page, 0) << c.why;
        for (const std::string& t : c.present)
            EXPECT_TRUE(f.has_line_with(t, page))
                << c.why << ": " << t << " in " << f.all_lines(page);
        for (const std::string& t : c.absent)
            EXPECT_FALSE(f.has_line_with(t, page)) << c.why << ": " << t;
    }
}

TEST(admi_settlement_statement, items_then_amounts_signature_and_an_unnumbered_vat_explanation)
{
    settlement f;
    f.statement([&](statement_print&) { f.options.a_afrekenverklaringbtw = 1; });
    ASSERT_EQ(f.pages(), 4) << "items, amounts, signature, VAT explanation";
    EXPECT_EQ(f.lntotalpages, 3);
    EXPECT_TRUE(f.has_line_with("Staat van afrekening", 1));
    EXPECT_TRUE(f.has_line_with("Ontgraven", 1));
    EXPECT_TRUE(f.has_line_with("Aanvullen", 1));
    EXPECT_TRUE(f.has_line_with("Verwerkt van de aannemingssom 500,00 -8.000,00", 1))
        << "the part's more and less totals: " << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Bladnr. 1 van 3", 1));
    EXPECT_TRUE(f.has_line_with("Bladnr. 3 van 3", 3));
    EXPECT_TRUE(f.has_line_with("VOOR AKKOORD NAMENS DE AANNEMER:", 3));
    EXPECT_FALSE(f.has_line_with("VOOR AKKOORD NAMENS DE DIRECTIE:", 3));

    EXPECT_EQ(f.page_of("Eindbedrag"), 2);
    EXPECT_TRUE(f.has_line_with("Totaal termijnen -30.000,00", 2)) << "no saved period";
    EXPECT_FALSE(f.has_line_with("t/m termijn", 2));
    // The tender's 11000 less 7500 and plus its tenth, at the high rate.
    EXPECT_TRUE(f.has_line_with("Omzetbelasting 21,0% over 4.250,00 892,50", 2)) << f.all_lines(2);
    EXPECT_TRUE(f.has_line_with("Omzetbelasting 6,0% over 0,00 0,00", 2)) << "always printed";
    EXPECT_FALSE(f.has_line_with("0,0% over", 2)) << "no zero-rate line for a base of 0";

    EXPECT_TRUE(f.has_line_with("Verklaring BTW-berekening", 4));
    EXPECT_TRUE(f.has_line_with("BTW inschrijvingsstaat:", 4)) << f.all_lines(4);
    EXPECT_TRUE(f.has_line_with("BTW 10% regeling:", 4));
    EXPECT_FALSE(f.has_line_with("Bladnr.", 4)) << "after the numbered pages";
}

TEST(admi_settlement_statement, settleable_items_apart_and_the_last_saved_period)
{
    {
        settlement f;
        // Periods 1 and 2 printed "Definitief".
        for (const int n : {1, 2})
            f.prepare_statement(
                "termijnstaat", [&](statement_print& p) { p.choose_period(n); },
                print_view::print);
        ASSERT_EQ(f.object->getlaatstetermijn(f.window.alias + "admi"), 2);
        f.statement([&](statement_print&) { f.options.a_vapart = 1; });
        EXPECT_TRUE(f.has_line_with("Verrekenbare posten", 1));
        EXPECT_TRUE(f.has_line_with("Ontgraven", 1));
        EXPECT_FALSE(f.has_line_with("Aanvullen", 1));
        EXPECT_TRUE(f.has_line_with("Niet verrekenbare posten", 2)) << f.all_lines(2);
        EXPECT_TRUE(f.has_line_with("Aanvullen", 2));
        EXPECT_TRUE(f.has_line_with("Totaal termijnen t/m termijn 2 -30.000,00", 3))
            << f.all_lines(3);
    }
    {
        // Ontgraven as by contract: no deviation to settle.
        settlement f(100, 100);
        f.statement([&](statement_print&) { f.options.a_vapart = 1; });
        EXPECT_TRUE(f.has_line_with("Niet verrekenbare posten", 1))
            << "without settle-able items the second pass begins on the first page";
        EXPECT_TRUE(f.has_line_with("Aanvullen", 1));
        EXPECT_FALSE(f.has_line_with("Ontgraven", 1));
        EXPECT_EQ(f.page_of("Eindbedrag"), 2);
    }
}

TEST(admi_settlement_statement, an_items_remark_follows_it_without_its_day_remarks)
{
    settlement f;
    f.item_remark("110010", "Let op\r\nkabels");
    f.week_remark("110010", text::date::from_ymd(2024, 2, 5), "Regen");
    f.statement([&](statement_print&) { f.options.a_opmerkingen = 1; });
    const std::vector<std::string> lines = f.line_texts(1);
    const auto at = std::find(lines.begin(), lines.end(), "Let op");
    ASSERT_NE(at, lines.end()) << f.all_lines(1);
    EXPECT_NE((at - 1)->find("Ontgraven"), std::string::npos) << "under its item";
    EXPECT_EQ(*(at + 1), "kabels") << "its own lines";
    EXPECT_FALSE(f.has_line_with("Regen"));
}

} // namespace
} // namespace tarnok
