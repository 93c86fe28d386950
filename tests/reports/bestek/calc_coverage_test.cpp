// The coverage overview through the real driver: per main post its costs without and with
// surcharges, the kind lines with their coverage per cost type, and the closing totals.

#include "document/calc_interface.h"
#include "masterdata/typed_text.h"
#include "tests/reports/bestek/calc_fixture.h"

#include <set>

namespace tarnok {
namespace {

class calc_coverage : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        options.landscape = 1;
        options.c_kop = "Dekkingsoverzicht";
        engine_settings.tariefovernemenmetopslag = true;
        install_engine<calc>();
    }
    // A build-up line of a tariff of the master data: the element of tariff kind `kind`
    // and cost type `type` entered first with its surcharge, which the drop takes into the
    // document's tariff list with the base price, as the program does with "tariffs taken
    // over with their surcharge".
    void line(const std::string& item, const std::string& code, double q, double price,
              double surcharge, double kind, double type)
    {
        if (listed_.insert(code).second)
            element(code, "tarief " + code, price,
                    {{"type", details_entry::typed_set(kind)},
                     {"kostentype", details_entry::typed_set(type)}},
                    0, surcharge);
        buildup(item, code, q, std::nullopt);
    }
    // A tariff kind added in the kinds' table ("Nieuw"), its description left empty.
    void unnamed_kind()
    {
        xbase::table& t = s_.get("tsoort");
        t.go_bottom();
        ASSERT_TRUE(add_new_record(t).added);
        ASSERT_TRUE(store_typed_text(t, "omschrijf", "", true).stored);
        s_.select(doc_host_.alias);
    }
    std::set<std::string> listed_;
};

TEST_F(calc_coverage, posts_kinds_and_totals)
{
    heading("2", "Grondwerk");
    item("210010", "Ontgraven", 10, 500);
    line("210010", "A1", 2, 100, 10, 1, 1); // 200, coverage 20 labour
    line("210010", "B1", 1, 50, 20, 2, 2);  // 50, coverage 10 equipment
    line("210010", "C1", 1, 30, 0, 0, 1);   // no kind: costs only
    unnamed_kind();
    line("210010", "D1", 1, 40, 50, 7, 6); // cost type 6: no coverage column, unnamed kind
    line("210010", "E1", 1, 5, 100, 1, 3);
    // Hand-made: a kind beyond the kinds' table, whose numbers have three digits; only
    // another party's package writes one on a line.
    ASSERT_TRUE(go_line("210010", "E1"));
    doc().set("tsoort", xbase::value(1200.0));
    item("210011", "Subpost", 1, 77);
    line("210011", "F1", 1, 1000, 10, 1, 1); // a sub-item counts nowhere
    item("220010", "Nul", 0, 0);
    line("220010", "G1", 1, 10, 0, 1, 1);
    item("990010", "Stelpost", 1, 123);
    line("990010", "H1", 1, 10, 10, 1, 1);
    // A surcharge element of 10% of the stelpost's 123: the engine prices it 1 both ways,
    // so no coverage, and it has no kind. Adding it priced the item at its build-up.
    surcharge_element("210010", {"1", "opslag", "990010", "990010", 10});
    run("dekking");
    ASSERT_EQ(pages(), 1);
    EXPECT_GT(job_->printcontrol.pagewidth(), job_->printcontrol.pageheight());
    EXPECT_TRUE(has("2 GRONDWERK")) << text();
    // X = 200 + 50 + 30 + 40 + 5 + 12,30 = 337,30, Y = 220 + 60 + 30 + 60 + 10 + 12,30 =
    // 392,30; the item's amount that and its sub-item's 1100.
    EXPECT_TRUE(has("210010 Ontgraven m2 10,00 33,73 337,30 392,30 149,23 1.492,30")) << text();
    EXPECT_TRUE(has("arbeid 200,00 20,00 220,00 20,00")) << text();
    EXPECT_TRUE(has("materieel 50,00 10,00 60,00 10,00"));
    EXPECT_TRUE(has("Tariefsoort 7 40,00")) << text();
    EXPECT_FALSE(has("Tariefsoort 7 40,00 20,00"));
    // The kind above the table's numbers prints no kind line at all.
    EXPECT_EQ(lines_with("Tariefsoort "), std::vector<std::string>{"Tariefsoort 7 40,00"})
        << text();
    EXPECT_FALSE(has("Tariefsoort 0"));
    EXPECT_FALSE(has("210011"));
    EXPECT_FALSE(has("Stelpost"));
    // Quantity 0: a cost price of 0,00.
    EXPECT_TRUE(has("220010 Nul m2 0,00 0,00 10,00 10,00")) << text();
    // Coverage 20 + 10 labour and equipment, 5 material from the kind above 1000.
    EXPECT_TRUE(has("Totaal dekking 347,30 20,00 10,00 5,00 402,30 1.492,30 35,00")) << text();
    EXPECT_FALSE(has("nan"));
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

// The closing line adds the amounts as computed, not as printed.
TEST_F(calc_coverage, totals_of_the_unrounded_amounts)
{
    // The engine rounds its prices to the price decimals chosen in the properties.
    calculation_ok([](calculation_properties& p) { p.decimals = 3; });
    for (const char* n : {"210010", "220010"}) {
        item(n, "Post", 1, 0);
        line(n, "A1", 1, 0.004, 100, 1, 1);
    }
    run("dekking");
    EXPECT_EQ(lines_with("210010 Post").size(), 1u);
    EXPECT_TRUE(has("210010 Post m2 1,00 0,00 0,00 0,01")) << text();
    EXPECT_TRUE(has("Totaal dekking 0,01 0,01 0,02 0,00 0,01")) << text();
}

} // namespace
} // namespace tarnok

namespace tarnok {
namespace {

// With automatic tariffs the engine prices a line at its element's master price (T100 of
// the sample's master data, 45,00, which the drop put in the tariff list), the tariff
// list's surcharge on top.
TEST_F(calc_coverage, master_prices_from_the_elements)
{
    fixed_estimate(false);
    // The shipped element given cost type labour and a net price 10% above its gross one.
    type_element("T100", "kostentype", "1");
    type_element("T100", "bedrag", details_entry::typed(49.5));
    item("210010", "Post", 1, 100);
    buildup("210010", "T100", 2, std::nullopt);
    run("dekking");
    // X = 2 x 45 = 90, Y = 2 x 49,50 = 99.
    EXPECT_TRUE(has("arbeid 90,00 9,00 99,00 9,00")) << text();
    EXPECT_TRUE(has("Totaal dekking 90,00 9,00 99,00 100,00 9,00")) << text();
    EXPECT_DOUBLE_EQ(sheet_price("210010", "T100"), 49.5);
}

} // namespace
} // namespace tarnok
