// The budget list for the customer's ERP system through the real driver: the posts with
// target quantity, prices and cost prices, the contract sum, then the tariff lines.

#include "app/datafolder/xtest.h"
#include "tests/reports/bestek/calc_fixture.h"

namespace tarnok {
namespace {

class calc_budget_list : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        // The data folder of the version before, checked at start-up with purchase orders
        // on: the upgrade gives the elements their article number.
        s_.close_all();
        {
            xbase::session check;
            setversion(check, "8.0.59", data_);
            xtest_context c;
            c.data_folder = data_;
            c.switches.isvorda = true;
            ASSERT_TRUE(xtest(check, c).upgraded);
        }
        make_opened_from_template("2015 bestek.zps", false, true);
        fixed_estimate();
        options.landscape = 1;
        heading("2", "Grondwerk");
        heading("2100", "Ontgraven");
        // The tariffs in the master data, with their dates; each line's price typed twice,
        // the first the tariff list's base price, the second raising it by 100%.
        activate_set(1);
        element("A101", "tarief A101", 5,
                {{"type", "1"}, {"contractnr", "C9"}, {"sapartikel", "4711"}});
        element("LANGTARIEF01", "tarief LANGTARIEF01", 4,
                {{"begindatum", "01-01-2024"}, {"einddatum", "31-12-2024"}});
        element("C301", "tarief C301", 20);
        element("A101", "ander", 7, {{"begindatum", "01-01-2020"}}, 1);
        item("210010", "Hoofdpost", 10, 0, {{"code_hvh", "V"}});
        item("210011", "Onderpost", 1);
        item("220010", "Leeg");
        item("230010", "Groot", 12345678.9, 12345678.9);
        item("990010", "Stelpost", 1, 0, {{"eenheid", "st"}});
        // A101 of the other set stays in the tariff list without a line, before the row of
        // the line's own set, which takes its price as its base when it is made.
        buildup("210010", "A101", 1, 5, {{"calcset", 1.0}});
        delete_line("210010", "A101");
        buildup("210010", "A101", 2, 5);
        type_price("210010", "A101", 10);
        buildup("210011", "LANGTARIEF01", 1, 4);
        type_price("210011", "LANGTARIEF01", 8);
        buildup("220010", "Z1", 0, 3);
        buildup("990010", "C301", 1, 20);
        type_price("990010", "C301", 40);
        // The main item's price taken over from its build-up ("Prijs overnemen", Ctrl+D),
        // which takes its sub-item's lines with it; the tail post's amount typed.
        xbase::table& t = s_.get(doc_host_.alias);
        ASSERT_TRUE(document::seek_row(t, "2321001000"));
        engine().prijsovernemen(0, false, false, false);
        s_.select(doc_host_.alias);
        type_item_amount("990010", 40);
    }
};

TEST_F(calc_budget_list, posts_with_prices_and_cost_prices)
{
    run("vorda");
    ASSERT_EQ(pages(), 2) << text();
    // The unit typed on the item. A main item's amount is its own build-up and its
    // sub-item's, priced at the lines (2 x 10 + 8); its cost price counts the lines at the
    // tariff list's base prices: (2 x 5 + 1 x 4) / 10.
    EXPECT_TRUE(has("210010 Hoofdpost m2 10,00 2,80 1,40 V", 1)) << text(1);
    EXPECT_TRUE(has("210011 Onderpost m2 1,00 8,00 4,00 I", 1)) << text(1);
    EXPECT_TRUE(has("220010 Leeg m2 0,00 0,00 0,00", 1)) << text(1);
    // Printed whole, not cut to its ten characters.
    EXPECT_TRUE(has("230010 Groot m2 12345678,90 1,00 0,00", 1)) << text(1);
    // A tail post: its amount as the target quantity, price 1.
    EXPECT_TRUE(has("990010 Stelpost st 40,00 1,00 0,50", 1)) << text(1);
    EXPECT_TRUE(has("2 Grondwerk", 1));
    EXPECT_TRUE(has("2100 Ontgraven", 1));
    // The label runs into the narrow first column's neighbour; the engine's totals.
    EXPECT_TRUE(has("Aannemingssom:12345706,90", 1)) << text(1);
    // Base prices without the list's surcharges, which are on again afterwards.
    EXPECT_FALSE(engine().geentoeslagen);
}

TEST_F(calc_budget_list, tariff_lines_with_production_and_dates)
{
    run("vorda");
    // The head row's quantity over the summed quantity: 10 / 2; the cost price the
    // tariff list's base price of the line's own set.
    EXPECT_TRUE(has("210010 1 A101 4711 tarief A101 uur 5,000 2,00 10,00 5,00", 2)) << text(2);
    EXPECT_FALSE(has("01-01-2020", 2)) << "a tariff list line of another set gives no dates";
    // A number longer than the field: its first positions and the rest in the package; -1
    // the kind the drop gives a tariff whose element has none, 0 the text of the article
    // number it has not.
    EXPECT_TRUE(has("210011 -1 LANGTARIEF01 0 tarief LANGTARIEF01 uur 1,000 1,00 8,00 4,00", 2))
        << text(2);
    EXPECT_TRUE(has("01-01-2024 31-12-2024", 2)) << text(2);
    // Not in the master data (no kind either): the price typed on its line, though the
    // window stands on another row.
    EXPECT_TRUE(has("220010 -1 Z1 tarief Z1 uur 0,000 0,00 3,00 3,00", 2)) << text(2);
    EXPECT_TRUE(has("C9", 2));
}

} // namespace
} // namespace tarnok
