// The settlement statement through the frame: its items by pass and part, the amount page
// with the 10 % rule and the periods, the overview, the signature page and the VAT
// explanation after the numbered pages.

#include "platform/text/number.h"
#include "platform/text/strings.h"
#include "tests/reports/admin/report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarnok {
namespace {

print_row item(const std::string& key, const std::string& text, const std::string& code,
               double bedrag)
{
    print_row r = print_line("23", key, 0, rtf(text));
    r.eenheid = "m3";
    r.hoeveelhd = 100;
    r.code_hvh = code;
    r.admihvh = bedrag / 10;
    r.eh_prijs = 10;
    r.bedrag = bedrag;
    return r;
}

struct settlement : report_fixture
{
    settlement()
    {
        options.afdruk = "afreken";
        options.a_kop = "Dijkversterking";
        report_context& c = job.context;
        c.naanneemsom = 50000;
        c.nvmeerwerk = 500;
        c.nvminderwerk = -10500;
        c.nmmtotaal = -10000;
        c.nafrtermijnen = -30000;
        c.tmbtwhoog = 11000;
        c.btwhoog = 21;
        c.btwlaag = 6;
        host.v.admi_ondertekeningafrekenstaat = 2;
        document({});
        written_item("110010", "");
        rows.open = true;
        rows.rows = {item("11001000", "Ontgraven", "V", 500),
                     item("11002000", "Aanvullen", "N", -10500)};
    }
    int page_of(const std::string& t)
    {
        for (int p = 1; p <= pages(); ++p)
            if (has_line_with(t, p)) return p;
        return 0;
    }
};

TEST(admi_settlement_statement, the_ten_percent_rule_on_the_amount_page)
{
    struct rule_case
    {
        const char* why;
        double total;
        int geen10;
        std::vector<std::string> present, absent;
    };
    const rule_case cases[] = {
        {"less work",
         -10000,
         0,
         {"-10.000,00", "Minderwerk 10%-regeling 1.000,00", "Totaal minderwerk -9.000,00"},
         {}},
        {"no 10 % rule", -10000, 1, {"Totaal minderwerk -10.000,00"}, {"10%-regeling"}},
        {"more work", 2500, 0, {"Totaal meerwerk 2.500,00"}, {"10%-regeling", "minderwerk"}},
    };
    for (const rule_case& c : cases) {
        settlement f;
        f.job.context.nmmtotaal = c.total;
        f.options.a_afrekengeen10procent = c.geen10;
        f.run();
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
    f.options.a_afrekenverklaringbtw = 1;
    f.job.context.lclogtext = "Hoog tarief 21%\r\nLaag tarief 6%";
    f.run();
    ASSERT_EQ(f.pages(), 4) << "items, amounts, signature, VAT explanation";
    EXPECT_EQ(f.lntotalpages, 3);
    EXPECT_TRUE(f.has_line_with("Staat van afrekening Dijkversterking", 1));
    EXPECT_TRUE(f.has_line_with("Verwerkt van de aannemingssom", 1)) << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Ontgraven", 1));
    EXPECT_TRUE(f.has_line_with("Aanvullen", 1));
    EXPECT_TRUE(f.has_line_with("Verwerkt van de aannemingssom 500,00 -10.500,00", 1))
        << "the part's more and less totals: " << f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Bladnr. 1 van 3", 1));
    EXPECT_TRUE(f.has_line_with("Bladnr. 3 van 3", 3));
    EXPECT_TRUE(f.has_line_with("VOOR AKKOORD NAMENS DE AANNEMER:", 3));
    EXPECT_FALSE(f.has_line_with("VOOR AKKOORD NAMENS DE DIRECTIE:", 3));

    EXPECT_EQ(f.page_of("Eindbedrag"), 2);
    EXPECT_TRUE(f.has_line_with("Totaal termijnen -30.000,00", 2)) << "no saved period";
    EXPECT_FALSE(f.has_line_with("t/m termijn", 2));
    EXPECT_TRUE(f.has_line_with("Omzetbelasting 21,0% over 11.000,00 2.310,00", 2));
    EXPECT_TRUE(f.has_line_with("Omzetbelasting 6,0% over 0,00 0,00", 2)) << "always printed";
    EXPECT_FALSE(f.has_line_with("0,0% over", 2)) << "no zero-rate line for a base of 0";

    EXPECT_TRUE(f.has_line_with("Verklaring BTW-berekening", 4));
    EXPECT_TRUE(f.has_line_with("Hoog tarief 21%", 4));
    EXPECT_TRUE(f.has_line_with("Laag tarief 6%", 4));
    EXPECT_FALSE(f.has_line_with("Bladnr.", 4)) << "after the numbered pages";
}

TEST(admi_settlement_statement, settleable_items_apart_and_the_last_saved_period)
{
    {
        settlement f;
        f.options.a_vapart = 1;
        f.fixed_period(1, text::date::from_ymd(2024, 1, 31), text::date::from_ymd(2024, 1, 1),
                       text::date::from_ymd(2024, 1, 28));
        f.fixed_period(2, text::date::from_ymd(2024, 2, 28), text::date::from_ymd(2024, 1, 29),
                       text::date::from_ymd(2024, 2, 25));
        f.print_copies();
        f.run();
        EXPECT_TRUE(f.has_line_with("Verrekenbare posten", 1));
        EXPECT_TRUE(f.has_line_with("Ontgraven", 1));
        EXPECT_FALSE(f.has_line_with("Aanvullen", 1));
        EXPECT_TRUE(f.has_line_with("Niet verrekenbare posten", 2)) << f.all_lines(2);
        EXPECT_TRUE(f.has_line_with("Aanvullen", 2));
        EXPECT_TRUE(f.has_line_with("Totaal termijnen t/m termijn 2 -30.000,00", 3))
            << f.all_lines(3);
    }
    {
        settlement f;
        f.options.a_vapart = 1;
        f.rows.rows.erase(f.rows.rows.begin());
        f.run();
        EXPECT_TRUE(f.has_line_with("Niet verrekenbare posten", 1))
            << "without settle-able items the second pass begins on the first page";
        EXPECT_TRUE(f.has_line_with("Aanvullen", 1));
        EXPECT_EQ(f.page_of("Eindbedrag"), 2);
    }
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

TEST(admi_settlement_statement, an_items_remark_follows_it_without_its_day_remarks)
{
    settlement f;
    f.options.a_opmerkingen = 1;
    f.work_from(text::date::from_ymd(2024, 1, 1), 4);
    f.item_remark("110010", "Let op\r\nkabels");
    f.week_remark("110010", text::date::from_ymd(2024, 2, 5), "Regen");
    f.run();
    const std::vector<std::string> lines = f.line_texts(1);
    const auto at = std::find(lines.begin(), lines.end(), "Let op");
    ASSERT_NE(at, lines.end()) << f.all_lines(1);
    EXPECT_NE((at - 1)->find("Ontgraven"), std::string::npos) << "under its item";
    EXPECT_EQ(*(at + 1), "kabels") << "its own lines";
    EXPECT_FALSE(f.has_line_with("Regen"));
}

} // namespace
} // namespace tarnok
