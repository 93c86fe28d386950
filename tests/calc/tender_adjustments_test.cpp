// Adjusting a whole estimate: indexing tender prices and bringing it to a final total.

#include "../document/calculation_properties_ok.h"
#include "../grid/exchange_document.h"
#include "calc_fixture.h"
#include "guilder_administration.h"
#include "recording_window.h"
#include "tests/received_d83.h"

#include "document/locals.h"
#include "document/row_editor_text.h"

#include <algorithm>
#include <optional>

namespace calc_test {
namespace {

class tender_adjustments : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        window.journal.log.clear();
        window.headings.clear();
        window.told.clear();
        window.statuses.clear();
        window.today = 20261229;
        make_engine(&window);
    }
    // The box that keeps the execution costs (92, 93, 94) cleared on the calculation page,
    // OK: they follow the work.
    void execution_costs_follow()
    {
        calculation_properties_ok(doc(), locals(), calc(), master(), host_.original,
                                  [](tarnok::calculation_properties& p) { p.niet929394 = false; });
    }
    // An item with its amount typed: a main item's unit price in its price column; a
    // sub-item's, a tail item's, a variation's or one without quantity in its amount column.
    long priced_item(const std::string& item, double quantity, double amount, fields extra = {})
    {
        const bool variation = extra.contains("versie_rb");
        const long head = add_item(item, quantity, extra);
        if (variation) {
            // The variation shares its item's number: its own row is typed on.
            xbase::table& t = at(head_text(head));
            const tarnok::typed_entry entered(calc());
            calc().setinschrijfbedrag(t, amount);
        } else if (item[5] == '0' && !item.starts_with("9") && quantity != 0) {
            typing().type_unit_price(item, amount / quantity);
        } else {
            typing().type_amount(item, amount);
        }
        return head;
    }
    // The head row of an item, 0 when it has none.
    long head_of(const std::string& item)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.clear_filter();
        for (t.set_order(""), t.go_top(); !t.eof(); t.skip(1))
            if (text::rtrim(t.get("indicatief").as_string()) == item + "00" &&
                t.get("regelnr").as_number() == 0)
                return t.recno();
        return 0;
    }
    std::string text_of(long recno)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.go(recno);
        return text::rtrim(t.get("tekst").as_string());
    }
    double total() const { return locals_->s_totaal + locals_->s_subtot; }
    std::vector<std::string>& journal() { return window.journal.log; }
    recording_window window;
};

// Each item's amount is scaled, its unit price brought to the rounding step and the amount
// derived from it again; items without amount get a scaled unit price only, items without
// quantity keep the scaled amount. The figures are typed at the step 0.01: the quantity,
// then the price (0: none), then the amount (none when absent), then the quantity once more
// (when given); the step of the case is set after.
TEST_F(tender_adjustments, indexing_rounds_each_unit_price_to_the_step)
{
    struct index_case
    {
        const char* why;
        double change, step;
        bool up;
        double quantity, price;
        std::optional<double> amount, then_quantity;
        double expected_price, expected_amount;
    };
    // 100 typed over 3 stands as 3 x 33.33.
    const index_case cases[] = {
        {"0 % still brings the price to the step and derives the amount",
         0,
         0.05,
         false,
         3,
         0,
         100,
         {},
         33.35,
         100.05},
        {"+10 % at step 0.01", 10, 0.01, false, 3, 0, 100, {}, 36.66, 109.98},
        {"+10 % at step 0.05", 10, 0.05, false, 3, 0, 100, {}, 36.65, 109.95},
        {"+10 % at step 0.05 upwards", 10, 0.05, true, 3, 0, 100, {}, 36.70, 110.10},
        {"-50 % at step 0.01", -50, 0.01, false, 4, 0, 100, {}, 12.50, 50},
        {"an amount of 0 (its quantity typed 0 after the price) scales only the unit price",
         10,
         0.01,
         false,
         5,
         12.34,
         {},
         0,
         13.57,
         0},
        {"no quantity: the amount unrounded, the price kept",
         10,
         0.01,
         false,
         0,
         0,
         33.33,
         {},
         0,
         36.663},
    };
    for (const index_case& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        fs::remove_all(data_);
        SetUp();
        const long head = add_item("220100", c.quantity);
        if (c.price != 0) typing().type_unit_price("220100", c.price);
        if (c.amount) typing().type_amount("220100", *c.amount);
        if (c.then_quantity) typing().type_quantity("220100", *c.then_quantity);
        calculation_properties_ok(doc(), locals(), calc(), master(), host_.original,
                                  [&](tarnok::calculation_properties& p) {
                                      p.afronding = c.step;
                                      p.afrondingboven = c.up;
                                  });
        ASSERT_TRUE(calc().indexereninschrijfprijzen(c.change));
        EXPECT_NEAR(number(head, "prijs"), c.expected_price, 1e-9);
        EXPECT_NEAR(number(head, "calcbedrag"), c.expected_amount, 1e-9);
    }
}

// Only the main items of the subtotal are indexed, variations included; the tail item that
// is a percentage follows through the recomputation, and one undo step holds every item.
TEST_F(tender_adjustments, indexing_takes_the_subtotal_s_main_items_in_one_step)
{
    const long main = priced_item("220100", 2, 100);
    const long variation = priced_item("220200", 1, 50, {{"versie_rb", "*"}});
    const long sub = priced_item("220101", 1, 40);
    const long heading = add_heading("2201");
    // A heading's own amount, which only an imported RAW file or an older document carries.
    at(heading).set("calcbedrag", 30.0);
    const long line = add_line("220100", "T100", 2, {{"prijs", 10.0}});
    // The execution costs' percentage typed in their price column.
    const long tail = add_item("929990", 0);
    calc().storepercentage(at(tail + 1), 10);
    const long one_off = priced_item("910010", 1, 20);
    execution_costs_follow();
    calc().recalcall();
    window.journal.log.clear();
    const double tail_before = number(tail, "calcbedrag");
    ASSERT_NE(tail_before, 0);
    EXPECT_FALSE(calc().indexereninschrijfprijzen(-100)) << "-100 % changes nothing";
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(number(main, "calcbedrag"), 100);

    ASSERT_TRUE(calc().indexereninschrijfprijzen(10));
    EXPECT_EQ(number(main, "calcbedrag"), 110);
    EXPECT_EQ(number(main, "prijs"), 55);
    EXPECT_EQ(number(variation, "calcbedrag"), 55) << "a variation is indexed like its item";
    EXPECT_EQ(number(sub, "calcbedrag"), 40);
    EXPECT_EQ(number(heading, "calcbedrag"), 30);
    EXPECT_EQ(number(line, "prijs"), 10);
    EXPECT_EQ(number(one_off, "calcbedrag"), 20) << "tail items are not indexed";
    EXPECT_EQ(locals().s_totaal, 110) << "the recomputed subtotal, without the variation";
    EXPECT_NEAR(number(tail, "calcbedrag") - tail_before, 1, 1e-9) << "10 % of the raise";
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"nieuw Indexeren inschrijfprijzen", "DIVERSE 23 220100",
                                        "DIVERSE 23 220200", "afsluiten"}));
    EXPECT_EQ(window.statuses.front(), "Bezig met bestekspost: 220100 Ontgraven van proefgrond")
        << "the item's text, which the catalogue insertion writes only as its rich text";
    EXPECT_EQ(window.statuses.back(), "");
}

TEST_F(tender_adjustments, the_one_off_costs_take_the_difference_in_their_rounding_item)
{
    for (const bool korting : {false, true}) {
        SCOPED_TRACE(korting ? "an existing discount item" : "no rounding item yet");
        TearDown();
        fs::remove_all(data_);
        SetUp();
        priced_item("220100", 10, 100000);
        if (korting) {
            // A discount item typed in the item-number column, its text typed in its head
            // row and its amount in the amount column.
            typing().type_new_item("918870", "", 0, 0);
            tarnok::document::store_row_text(doc(), head_of("918870"), "Korting op de som");
            typing().type_amount("918870", 10);
            add_item("919990", 0);
        }
        calc().recalcall();
        const double before = total();
        ASSERT_TRUE(calc().eindtotaalaanpassen({.amount = before - 50, .method = 1}));
        const long rounding = head_of("918870");
        ASSERT_NE(rounding, 0);
        EXPECT_EQ(number(rounding, "calcbedrag"), korting ? -40 : -50);
        EXPECT_EQ(number(rounding, "hoeveelhd"), number(rounding, "calcbedrag"));
        EXPECT_EQ(number(rounding, "prijs"), 1);
        EXPECT_EQ(text_of(rounding), korting ? "Korting" : "Afronding eenmalige kosten");
        EXPECT_NE(head_of("919990"), 0);
        EXPECT_EQ(text_of(head_of("919990")), korting ? "" : "Totaal eenmalige kosten");
        EXPECT_DOUBLE_EQ(total(), before - 50);
        std::vector<std::string> expected{"nieuw Aanpassen eindtotaal"};
        if (!korting) expected.push_back("NIEUWPOST 23 918870");
        expected.push_back("DIVERSE 23 918870");
        if (!korting) expected.push_back("NIEUWPOST 23 919990");
        // The start gave the new document its heading 91: the command's heading adds none.
        expected.push_back("afsluiten");
        EXPECT_EQ(journal(), expected);
        EXPECT_EQ(window.headings, std::vector<std::string>{"91"});
        EXPECT_NE(head_of("91    "), 0) << "the heading is in the document";
    }
}

// Profit and risk takes the difference as an amount, its percentage cleared; the target
// from a total including VAT carries the high rate (16 % in a document from D83).
TEST_F(tender_adjustments, profit_and_risk_take_the_difference_from_a_total_including_vat)
{
    struct vat_case
    {
        const char* why;
        bool d831;
        double included, typed, expected;
    };
    // 95,000.00 and 5 % profit and risk: 99,750.00 excluding VAT.
    const vat_case cases[] = {
        {"21 %", false, 120697.50, 120000, 99173.55},
        {"16 % in a document from D83", true, 115710, 115000, 99137.93},
    };
    for (const vat_case& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        fs::remove_all(data_);
        SetUp();
        // The tender amount column stays only after the conversion to euros of a guilder
        // document with its administration.
        opened_administration administration;
        if (c.d831) {
            open_document(d83_test::received_d83(data_, data_), &window);
        } else {
            choose_currency(doc(), locals(), "Gulden");
            administration.open(s_, host_, locals(), calc(), data_);
            window.answers = {true};
            ASSERT_TRUE(calc().euroconversie(true));
            ASSERT_TRUE(doc().has_field("insbedrag"));
        }
        execution_costs_follow();
        priced_item("220100", 1, 95000);
        const long profit = add_item("949990", 0);
        calc().storepercentage(at(profit + 1), 5);
        calc().recalcall();
        ASSERT_DOUBLE_EQ(total(), 99750);
        ASSERT_DOUBLE_EQ(locals().s_totaalincl, c.included);
        ASSERT_TRUE(
            calc().eindtotaalaanpassen({.amount = c.typed, .including = true, .method = 2}));
        EXPECT_DOUBLE_EQ(total(), c.expected) << "the target is computed once";
        EXPECT_EQ(number(profit, "calcperc"), 0) << "the amount stands as an amount";
        EXPECT_NEAR(number(profit, "calcbedrag"), c.expected - 95000, 1e-6);
        if (!c.d831) {
            EXPECT_NEAR(number(profit, "insbedrag"), c.expected - 95000, 1e-6)
                << "raised by the difference";
        }
    }
}

TEST_F(tender_adjustments, the_tender_prices_scale_towards_the_total)
{
    const long three = priced_item("220100", 3, 100);
    calc().recalcall();
    ASSERT_TRUE(calc().eindtotaalaanpassen({.amount = 110, .method = 3}));
    EXPECT_DOUBLE_EQ(number(three, "calcbedrag"), 110.01) << "3 x 36.67, as near as it gets";
    EXPECT_DOUBLE_EQ(total(), 110.01);

    TearDown();
    fs::remove_all(data_);
    SetUp();
    const long unrounded = priced_item("220100", 0, 33.33);
    priced_item("220200", 1, 66.67);
    calc().recalcall();
    ASSERT_TRUE(calc().eindtotaalaanpassen({.amount = 110, .method = 3}));
    EXPECT_NEAR(number(unrounded, "calcbedrag"), 36.663, 1e-9) << "no quantity: not rounded";
}

// Nothing to do or not allowed: no change and no undo step.
TEST_F(tender_adjustments, a_target_of_zero_or_of_the_total_or_an_agreement_changes_nothing)
{
    const long item = priced_item("220100", 1, 100);
    calc().recalcall();
    for (const tarnok::final_total_request& r :
         {tarnok::final_total_request{.amount = 0, .method = 1},
          tarnok::final_total_request{.amount = 100, .method = 1},
          tarnok::final_total_request{.amount = 100.004, .method = 2},
          tarnok::final_total_request{.amount = locals().s_totaalincl, .including = true}})
        EXPECT_FALSE(calc().eindtotaalaanpassen(r)) << r.amount;
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(number(item, "calcbedrag"), 100);
    EXPECT_EQ(head_of("918870"), 0);

    // Only another party's package writes an agreement; the program reads one. A framework
    // agreement refuses, one of the 2010 catalogue does not.
    open_document(read_exchange_document(dir_, framework_agreement_file(), "rsx"), &window);
    EXPECT_FALSE(calc().bewerkeindprijs());
    EXPECT_EQ(window.told, std::vector<std::string>{
                               "Aannemingssom aanpassen: De aannemingssom kan in een overeenkomst "
                               "niet aangepast worden."});
    open_document(read_exchange_document(dir_, open_agreement_2010_file(), "rsx"), &window);
    EXPECT_TRUE(calc().bewerkeindprijs());
}

} // namespace
} // namespace calc_test
