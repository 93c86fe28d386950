// The final account and its signature page through the real frame, engine and line
// printers, read from the saved PDF, as the dialog prepares it on an administered document:
// the amounts to the cent, the 10 % rule, the lines printed only when they hold something,
// the cover text and the signature blocks.

#include "admin/report_foot.h"
#include "tests/reports/admin/dialog_prepared.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

using text::date;

// Work begun on Monday 8 January 2024: 110010 "Ontgraven", 1000 m3 at 20 by contract (a
// contract sum of 20.000,00), `processed` of it on the 10th and a claim of 250 on the 11th,
// period 1 printed "Definitief"; then the final account printed from the dialog.
struct final_account : dialog_prepared
{
    explicit final_account(double processed = 500)
    {
        administered({{"110010", 1000, 20, "Ontgraven"}}, date::from_ymd(2024, 1, 8));
        signed_by(3, 7);
        header("Dijkversterking Lekdijk");
        this->processed("110010", date::from_ymd(2024, 1, 10), processed);
        entry(true, date::from_ymd(2024, 1, 11), 1, 250, "Extra grondwerk");
        prepare_statement(
            "termijnstaat", [](statement_print& p) { p.choose_period(1); }, print_view::print);
    }
    // "Eindafrekening" with `choose` run on its page.
    void printed(const std::function<void(statement_print&)>& choose = {})
    {
        print_statement("eindafrekening", [&](statement_print& p) {
            if (choose) choose(p);
        });
    }
};

// 500 of the 1000 m3: 10.000,00 less work, the claim's 250,00 against it and the rule's tenth
// of the rest; 10.250,00 paid in period 1 with its VAT.
TEST(admi_final_account, the_amount_page_to_the_cent_then_the_signature_page)
{
    final_account f;
    f.printed();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(f.pages(), 2) << "one page of amounts, then the signature page: " << f.all_lines();
    for (const char* l :
         {"Aannemingssom 20.000,00", "Minderwerk afrekenstaat -10.000,00",
          "Extra declaraties 250,00", "Minderwerk -9.750,00", "Minderwerk 10%-regeling 975,00",
          "Totaal minderwerk -8.775,00", "Totale kosten verricht werk 11.225,00",
          "Totaal betaald in termijnen -10.250,00",
          "Te declareren exclusief omzetbelasting 975,00",
          "Omzetbelasting 21,0% over 11.225,00 2.357,25",
          "Omzetbelasting afgerekend in termijnen -2.152,50",
          "Te declareren omzetbelasting 204,75",
          "Totaal te declareren inclusief omzetbelasting 1.179,75"})
        EXPECT_TRUE(f.has_line_with(l, 1)) << l << " in " << f.all_lines(1);
    EXPECT_TRUE(f.admi_calls.empty()) << "a final account is not fixed";
}

TEST(admi_final_account, the_ten_percent_rule_and_the_lines_printed_only_when_not_zero)
{
    struct rule_case
    {
        const char* why;
        double processed;
        int geen10;
        std::vector<std::string> present, absent;
    };
    const rule_case cases[] = {
        {"less work with the rule",
         500,
         0,
         {"Minderwerk -9.750,00", "Minderwerk 10%-regeling 975,00", "Totaal minderwerk -8.775,00"},
         {"Risicoregeling", "Kortingen", "Overige", "Open posten", "inhouding"}},
        {"less work without the rule",
         500,
         1,
         {"Totaal minderwerk -9.750,00"},
         {"10%-regeling", "Minderwerk -9.750,00"}},
        {"more work never has the rule",
         1200,
         0,
         {"Meerwerk afrekenstaat 4.000,00", "Totaal meerwerk 4.250,00"},
         {"10%-regeling", "Totaal minderwerk"}},
    };
    for (const rule_case& c : cases) {
        final_account f(c.processed);
        const int geen10 = c.geen10;
        f.printed([&](statement_print&) { f.options.a_afrekengeen10procent = geen10; });
        if (::testing::Test::HasFatalFailure()) return;
        for (const std::string& t : c.present)
            EXPECT_TRUE(f.has_line_with(t, 1)) << c.why << ": " << t << " in " << f.all_lines(1);
        for (const std::string& t : c.absent)
            EXPECT_FALSE(f.has_line_with(t, 1)) << c.why << ": " << t;
    }
}

TEST(admi_final_account, an_own_signature_text_replaces_the_blocks_and_no_footer_lines_follow)
{
    final_account f;
    footer_lines foot;
    foot.lines = {"Voetregel van het bestek", "", ""};
    write_footer_lines(f.doc(), foot);
    write_signature(f.admi_table(), {2, rtf("Getekend door de wethouder")});
    f.session.select(f.window.alias);
    // "Omzetbelasting" unticked on the page
    f.printed([&](statement_print&) { f.options.a_btw = 0; });
    ASSERT_EQ(f.pages(), 2);
    EXPECT_TRUE(f.has_line_with("Voetregel van het bestek", 1)) << f.all_lines(1);
    EXPECT_FALSE(f.has_line_with("Voetregel", 2)) << "the signature page has no footer";
    EXPECT_TRUE(f.has_line_with("Getekend door de wethouder", 2)) << f.all_lines(2);
    EXPECT_TRUE(f.lines_with("VOOR AKKOORD", 2).empty());
    EXPECT_FALSE(f.has_line_with("Omzetbelasting", 1)) << "no VAT without a_btw";
}

TEST(admi_final_account, a_cover_text_comes_first_on_its_own_page)
{
    final_account f;
    // The text typed on the dialog's cover page, then "Afdrukken".
    f.printed([](statement_print& p) { p.page.voorblad = "Aan de gemeente Vianen"; });
    ASSERT_TRUE(f.options.a_voorblad);
    ASSERT_EQ(f.pages(), 3) << "cover, amounts, signature";
    EXPECT_TRUE(f.has_line_with("Aan de gemeente Vianen", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Aannemingssom", 2));
    EXPECT_TRUE(f.has_line_with("Bladnr. 1 van 3", 1));
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

TEST(admi_final_account, the_signature_code_chooses_the_blocks)
{
    const std::string directie = "VOOR AKKOORD NAMENS DE DIRECTIE:",
                      aannemer = "VOOR AKKOORD NAMENS DE AANNEMER:",
                      opdrachtgever = "VOOR AKKOORD NAMENS DE OPDRACHTGEVER:";
    const std::vector<std::vector<std::string>> expected = {
        {},
        {directie},
        {aannemer},
        {opdrachtgever},
        {directie, aannemer},
        {directie, opdrachtgever},
        {aannemer, opdrachtgever},
        {directie, aannemer, opdrachtgever},
        {},
    };
    for (int code = 0; code <= 8; ++code) {
        final_account f;
        f.signed_by(3, code);
        f.printed();
        ASSERT_EQ(f.pages(), 2) << code;
        EXPECT_EQ(f.lines_with("VOOR AKKOORD", 2), expected[std::size_t(code)]) << code;
    }
}

} // namespace
} // namespace tarnok
