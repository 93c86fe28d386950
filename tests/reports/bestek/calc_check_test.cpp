// The calculation check report through the real driver: its four sections over documents
// with and without build-up, the large-difference warning and the rounding of the tariffs.

#include "tests/reports/bestek/calc_fixture.h"
#include "tests/masterdata/details_entry.h"

#include <functional>

namespace tarnok {
namespace {

class calc_check : public calc_fixture
{
public:
    // "Aannemingssom" as printed, and the sum of the four printed lines above it.
    void expect_contract_sum_adds_up(const std::string& why)
    {
        const char* labels[] = {"Totaal van de posten die niet zijn onderbouwd",
                                "Totaal van de staartposten die niet zijn onderbouwd",
                                "Totaal van de verschillen tussen kostprijzen en inschrijfprijzen",
                                "Totaal van de tarieven"};
        double sum = 0;
        for (const char* l : labels) {
            const auto a = amount(l);
            ASSERT_TRUE(a) << why << ": " << l;
            sum += *a;
        }
        const auto total = amount("Aannemingssom");
        ASSERT_TRUE(total) << why;
        EXPECT_NEAR(*total, sum, 0.001) << why;
    }
};

TEST_F(calc_check, sections_over_items_with_and_without_build_up)
{
    struct check_case
    {
        std::string why;
        std::function<void(calc_check&)> document;
        std::vector<std::string> present, absent;
        // Page of the heading of the differences.
        int differences_page;
    };
    const std::vector<check_case> cases = {
        {"every item built up",
         [](calc_check& t) {
             t.item("210010", "grondwerk", 1, 100);
             t.buildup("210010", "A1", 2, 30);
         },
         {"Verschil 40,00", "Totaal van de posten die niet zijn onderbouwd 0,00",
          "Totaal van de staartposten die niet zijn onderbouwd 0,00",
          "Totaal van de tarieven 60,00"},
         {"Posten die niet onderbouwd"},
         1},
        {"only tail items without build-up",
         [](calc_check& t) {
             t.item("210010", "grondwerk", 1, 100);
             t.buildup("210010", "A1", 1, 100);
             t.item("920010", "uitvoeringskosten", 1, 50);
         },
         {"Posten die niet onderbouwd zijn in de staart",
          "Totaal van de staartposten die niet zijn onderbouwd 50,00", "Totaal 50,00"},
         {"Posten die niet onderbouwd zijn voor het subtotaal"},
         2},
        {"only items before the tail without build-up",
         [](calc_check& t) {
             t.item("210010", "grondwerk", 1, 100);
             t.buildup("210010", "A1", 1, 100);
             t.item("220010", "straatwerk", 3, 75);
         },
         {"Posten die niet onderbouwd zijn voor het subtotaal",
          "220010 straatwerk m2 3,00 25,00 75,00", "Totaal 75,00",
          "Totaal van de posten die niet zijn onderbouwd 75,00"},
         {"in de staart"},
         2},
        {"both, the tail on a page of its own",
         [](calc_check& t) {
             t.item("220010", "straatwerk", 1, 75);
             t.item("930010", "algemene kosten", 1, 20);
         },
         {"Totaal 75,00", "Totaal 20,00",
          "Totaal van de staartposten die niet zijn onderbouwd 20,00"},
         {},
         3},
        {"a main item built up through its sub-item",
         [](calc_check& t) {
             t.item("210010", "hoofdpost", 1, 500);
             t.item("210011", "subpost", 1, 0);
             t.buildup("210011", "B2", 4, 100);
         },
         {"210010 hoofdpost m2 1,00 500,00 500,00", "B2 tarief B2 uur 4,00 100,00 400,00",
          "Verschil 100,00", "Totaal van de posten die niet zijn onderbouwd 0,00"},
         {"210011"},
         1},
    };
    for (const check_case& c : cases) {
        make_from_template("2015 bestek.zps");
        fixed_estimate();
        c.document(*this);
        run("controlecalc");
        ASSERT_GT(pages(), 0) << c.why;
        for (const std::string& p : c.present)
            EXPECT_TRUE(has(p)) << c.why << ": " << p << "\n" << text();
        for (const std::string& a : c.absent)
            EXPECT_FALSE(has(a)) << c.why << ": " << a;
        EXPECT_EQ(page_of("Verschillen"), c.differences_page) << c.why << "\n" << text();
        // The heading stands above the items it lists.
        const auto* heading = word("Verschillen");
        const auto* listed = word("210010");
        if (heading && listed && listed->page == heading->page) {
            EXPECT_LT(heading->y_min, listed->y_min) << c.why;
        }
        EXPECT_TRUE(has("Controle op correctheid calculatie", 1)) << c.why;
        EXPECT_EQ(page_of("Totalen"), pages()) << c.why;
        expect_contract_sum_adds_up(c.why);
    }
}

TEST_F(calc_check, large_differences_counted_above_the_threshold)
{
    struct warning_case
    {
        std::string why;
        std::vector<double> tenders; // each item costs 500,00
        std::string message;
    };
    const std::vector<warning_case> cases = {
        {"exactly the threshold", {1000}, ""},
        {"one cent more",
         {1000.01},
         "Er is een groot verschil tussen de kostprijs en "
         "inschrijfprijs\nvan bestekspost 210010."},
        {"several, the last named",
         {1000.01, 800, 1200},
         "Er zijn 2 posten met een groot verschil tussen de\nkostprijs en inschrijfprijs, "
         "waaronder bestekspost 230010."},
    };
    for (const warning_case& c : cases) {
        make_from_template("2015 bestek.zps");
        fixed_estimate();
        const char* numbers[] = {"210010", "220010", "230010"};
        for (std::size_t i = 0; i < c.tenders.size(); ++i) {
            item(numbers[i], "post", 1, c.tenders[i]);
            buildup(numbers[i], "A1", 1, 500);
        }
        prompts.asked.clear();
        run("controlecalc");
        if (c.message.empty()) {
            EXPECT_TRUE(prompts.asked.empty()) << c.why;
        } else
            EXPECT_EQ(prompts.asked, std::vector<std::string>{c.message}) << c.why;
    }
}

TEST_F(calc_check, totals_only_report_still_warns)
{
    item("210010", "post", 1, 2000);
    buildup("210010", "A1", 1, 500);
    item("220010", "los", 1, 30);
    options.c_controletotaal = 1;
    run("controlecalc");
    EXPECT_EQ(pages(), 1);
    EXPECT_FALSE(has("Verschillen"));
    EXPECT_FALSE(has("Posten die niet"));
    EXPECT_TRUE(has("Totalen"));
    EXPECT_TRUE(has("Totaal van de verschillen tussen kostprijzen en inschrijfprijzen 1.500,00"))
        << text();
    EXPECT_TRUE(has("Totaal van de posten die niet zijn onderbouwd 30,00"));
    EXPECT_EQ(prompts.asked.size(), 1u);
    expect_contract_sum_adds_up("totals only");
}

TEST_F(calc_check, levels_count_the_top_level_only)
{
    // The calculation converted to layers, then A1, built up of A2, dropped on the item:
    // A2 comes in one level below A1.
    engine().converteernaarlagen(false);
    ASSERT_TRUE(locals_->level);
    element("A1", "tarief A1", 10, {{"hoeveelhd", "1"}});
    element("A2", "tarief A2", 10);
    ASSERT_NE(details_entry::enter_build_up(s_, {0, "00", "A1"},
                                            {{0, "00", "A2", {{build_up_cell::quantity, "1.5"}}}}),
              0);
    item("210010", "post", 1, 100);
    drop_element("210010", "A1", 2);
    run("controlecalc");
    // The nested line prints without amount and adds nothing to the cost.
    EXPECT_EQ(lines_with("A2 tarief A2", 1),
              std::vector<std::string>{"A2 tarief A2 uur 3,00 10,00"})
        << text();
    // A1 costs what its build-up costs: 1,5 of A2 at 10,00.
    EXPECT_TRUE(has("A1 tarief A1 uur 2,00 15,00 30,00")) << text();
    EXPECT_TRUE(has("Verschil 70,00"));
    EXPECT_TRUE(has("(*) In de totaal-kolom zijn alleen de bedragen van de tarieven op het"));
    EXPECT_TRUE(has("Totaal van de tarieven 30,00"));
}

TEST_F(calc_check, tariff_group_rounding_is_corrected)
{
    calculation_ok([](calculation_properties& p) { p.decimals = 3; });
    for (const char* n : {"210010", "220010", "230010"}) {
        item(n, "post", 1, 1.33);
        buildup(n, "T1", 1, 1.333);
    }
    run("controlecalc");
    const int tariffs = page_of("Tarieven");
    ASSERT_GT(tariffs, 0);
    EXPECT_EQ(lines_with("T1", tariffs),
              std::vector<std::string>{"T1 tarief T1 uur 3,00 1,333 4,00"});
    EXPECT_EQ(lines_with("Totaal", tariffs),
              (std::vector<std::string>{"Totaal 4,00", "Totaal 3,99"}));
    EXPECT_TRUE(has("Correctie vanwege afrondingen -0,01", tariffs));
    EXPECT_TRUE(has("Totaal van de tarieven 3,99"));
    expect_contract_sum_adds_up("rounding");
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

// A new page once y has reached the page length, not before every line: a long list
// fills its pages, each under the page header and column heads.
TEST_F(calc_check, long_lists_fill_their_pages)
{
    for (int n = 1; n <= 90; ++n)
        item(std::to_string(210000 + n * 10), "post " + std::to_string(n), 1, n);
    run("controlecalc");
    ASSERT_GE(pages(), 4) << "section 1 over two pages at least, then sections 2 to 4";
    EXPECT_LE(pages(), 6);
    for (int p = 1; p <= pages(); ++p)
        EXPECT_TRUE(has("Controle op correctheid calculatie", p)) << p;
    for (int n = 1; n <= 90; ++n)
        EXPECT_EQ(lines_with(std::to_string(210000 + n * 10) + " post ").size(), 1u) << n;
    EXPECT_TRUE(has("Totaal van de posten die niet zijn onderbouwd 4.095,00"));
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

// Automatic tariffs priced by the engine: a tariff of the master data at the tariff list's
// price, which the drop took from the element, with the list's surcharge on top; a free
// tariff, unknown to the master data, at the line's own price and surcharge.
TEST_F(calc_check, automatic_tariffs_from_master_data_and_the_tariff_list)
{
    // The description's box keeps a line break; the drop takes the first line as the text.
    element("A1", "Graafmachine\r\nmet machinist", 12, {{"leverancr", "L7"}});
    fixed_estimate(false);
    item("210010", "Grondwerk", 1, 100);
    buildup("210010", "B199", 1, 5);
    raise("210010", "B199", 20);
    buildup("210010", "A1", 2, std::nullopt);
    raise("210010", "A1", 100);
    // The raise priced the item at its build-up; its amount typed again.
    type_item_amount("210010", 100);
    // The window stands on the last line, A1: B199 still counts with its own stored price
    // and surcharge, 5 x 1,2.
    run("controlecalc");
    EXPECT_TRUE(has("A1 Graafmachine uur 2,00 24,00 48,00", 1)) << text(1);
    EXPECT_TRUE(has("B199 tarief B199 uur 1,00 6,00 6,00", 1)) << text(1);
    EXPECT_TRUE(has("Verschil 46,00", 1));
    // Section 3: the element's whole description and the list's price with its surcharge.
    const int tariffs = page_of("Tarieven");
    EXPECT_TRUE(has("A1 Graafmachinemet machinist uur 2,00 24,00 48,00", tariffs))
        << text(tariffs);
    EXPECT_TRUE(has("B199 tarief B199 uur 1,00 6,00 6,00", tariffs));
    EXPECT_TRUE(has("Totaal van de tarieven 54,00"));
    // The prices printed are the sheet's.
    EXPECT_DOUBLE_EQ(sheet_price("210010", "A1"), 24);
    EXPECT_DOUBLE_EQ(sheet_price("210010", "B199"), 6);
}

} // namespace
} // namespace tarnok
