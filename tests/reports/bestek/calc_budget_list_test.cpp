// The budget list for the customer's ERP system through the real driver: the posts with
// target quantity, prices and cost prices, the contract sum, then the tariff lines.

#include "tests/reports/bestek/calc_fixture.h"

namespace tarnok {
namespace {

class calc_budget_list : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        make_table(with_fields({{"sapartikel", xbase::field_type::character, 10, 0},
                                {"contractnr", xbase::field_type::character, 10, 0},
                                {"begindatum", xbase::field_type::character, 10, 0},
                                {"einddatum", xbase::field_type::character, 10, 0}}));
        locals_->s_tari_aut = false;
        locals_->s_subtot = 100;
        locals_->s_totaal = 250;
        title("23");
        options.landscape = 1;
        row("23", "2     00", 0, "Grondwerk");
        row("23", "2     00", 1, "Grondwerk");
        row("23", "2100  00", 0, "Ontgraven");
        row("23", "2100  00", 1, "Ontgraven");
        item("210010", "Hoofdpost", 10, 150, {{"code_hvh", "V"}});
        stored_buildup("210010", "A101", 2, 10,
                       {{"tsoort", 1.0}, {"sapartikel", "ART1"}, {"contractnr", "C9"}});
        item("210011", "Onderpost", 1, 20);
        stored_buildup("210011", "LANGTARIEF01", 1, 8);
        item("220010", "Leeg", 0, 0);
        stored_buildup("220010", "Z1", 0, 3);
        item("230010", "Groot", 12345678.9, 12345678.9);
        item("990010", "Stelpost", 1, 40, {{"eenheid", "st"}});
        stored_buildup("990010", "C301", 1, 40);
        // The tariff list's base prices, with surcharges that count only with them on.
        row("80", "LANGTARI", 1, "lang",
            {{"wpakket", "EF01"},
             {"prijs", 4.0},
             {"perc1", 100.0},
             {"begindatum", "01-01-2024"},
             {"einddatum", "31-12-2024"}});
        list_tariff("A101", 5, {{"perc1", 100.0}});
        row("80", "A101", 1, "ander",
            {{"calcset", 2.0}, {"prijs", 7.0}, {"begindatum", "01-01-2020"}});
        list_tariff("C301", 20, {{"perc1", 100.0}});
    }
};

TEST_F(calc_budget_list, posts_with_prices_and_cost_prices)
{
    run("vorda");
    ASSERT_EQ(pages(), 2) << text();
    // The unit is that of the post's text row. A main post counts its sub-posts' lines at
    // the tariff list's base prices: (2 x 5 + 1 x 4) / 10.
    EXPECT_TRUE(has("210010 Hoofdpost 10,00 15,00 1,40 V", 1)) << text(1);
    EXPECT_TRUE(has("210011 Onderpost 1,00 20,00 4,00", 1)) << text(1);
    EXPECT_TRUE(has("220010 Leeg 0,00 0,00 0,00", 1)) << text(1);
    // Printed whole, not cut to its ten characters.
    EXPECT_TRUE(has("230010 Groot 12345678,90 1,00 0,00", 1)) << text(1);
    // A tail post: its amount as the target quantity, price 1.
    EXPECT_TRUE(has("990010 Stelpost st 40,00 1,00 0,50", 1)) << text(1);
    EXPECT_TRUE(has("2 Grondwerk", 1));
    EXPECT_TRUE(has("2100 Ontgraven", 1));
    // The label runs into the narrow first column's neighbour.
    EXPECT_TRUE(has("Aannemingssom:350,00", 1)) << text(1);
    // Base prices without the list's surcharges, which are on again afterwards.
    EXPECT_FALSE(engine().geentoeslagen);
}

TEST_F(calc_budget_list, tariff_lines_with_production_and_dates)
{
    run("vorda");
    // The head row's quantity over the summed quantity: 10 / 2; the cost price the
    // tariff list's base price of the line's own set.
    EXPECT_TRUE(has("210010 1 A101 ART1 tarief A101 uur 5,000 2,00 10,00 5,00", 2)) << text(2);
    EXPECT_FALSE(has("01-01-2020", 2)) << "a tariff list line of another set gives no dates";
    // A number longer than the field: its first positions and the rest in the package.
    EXPECT_TRUE(has("210011 0 LANGTARIEF01 tarief LANGTARIEF01 uur 1,000 1,00 8,00 4,00", 2))
        << text(2);
    EXPECT_TRUE(has("01-01-2024 31-12-2024", 2)) << text(2);
    // Found nowhere: the line's own price, though the window stands on another row.
    EXPECT_TRUE(has("220010 0 Z1 tarief Z1 uur 0,000 0,00 3,00 3,00", 2)) << text(2);
    EXPECT_TRUE(has("C9", 2));
}

} // namespace
} // namespace tarnok
