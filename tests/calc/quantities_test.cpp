// Quantities of build-up lines from their norms, productions from typed quantities, and a
// changed item, package or line quantity carried through the item.

#include "../document/adjusted_tender_prices.h"
#include "calc_fixture.h"
#include "definitive_estimate.h"

#include "calc/formula_variables.h"

namespace calc_test {
namespace {

using quantities = calc_fixture;

std::string norm_of(xbase::table& t, long recno)
{
    t.go(recno);
    return text::alltrim(t.get("prod_norm").as_string());
}

struct norm_case
{
    const char* name;
    const char* norm;
    double aant_norm, prod_kader;
    bool three_decimals;
    double expected;
};

TEST_F(quantities, line_quantity_follows_the_norm_rule_under_a_package)
{
    const norm_case cases[] = {
        {"norm 20 in a package of 100", "20", 1, 1, false, 5.00},
        {"frame 2 doubles", "20", 1, 2, false, 10.00},
        {"three norms triple", "20", 3, 1, false, 15.00},
        {"frame 0 counts as 1", "20", 1, 0, false, 5.00},
        {"two decimals", "30", 1, 1, false, 3.33},
        {"three decimals", "30", 1, 1, true, 3.333},
        {"T without norms becomes one norm", "T", 0, 1, false, 1},
        {"empty norm gives 0", "", 1, 1, false, 0},
        {"P takes the package's production", "P", 1, 1, false, 2.00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        fs::remove_all(data_);
        SetUp();
        settings_.ishoeveelhedenonderbouwing3cijfers = c.three_decimals;
        make_engine();
        add_item("101010", 40);
        add_line("101010", "", 100, {{"aard_regel", "W"}, {"wpakket", "P1"}, {"prod_norm", "50"}});
        const long line = add_line("101010", "T100", 99,
                                   {{"wpakket", "P1"},
                                    {"prod_norm", c.norm},
                                    {"aant_norm", c.aant_norm},
                                    {"prod_kader", c.prod_kader}});
        EXPECT_DOUBLE_EQ(calc().berekenhvhtarief(at(line)), c.expected);
        calc().sethvhtarief();
        // The table's quantities have two decimals unless the document widened them.
        EXPECT_DOUBLE_EQ(number(line, "hoeveelhd"), text::round(c.expected, 2));
        EXPECT_EQ(doc().recno(), line);
    }
}

TEST_F(quantities, letters_n_and_l)
{
    add_item("101010", 40);
    const long n = add_line("101010", "T100", 0, {{"prod_norm", "N"}, {"aant_norm", 2.0}});
    const long l = add_line("101010", "T200", 7, {{"prod_norm", "L"}, {"aant_norm", 1.0}});
    at(n);
    calc().sethvhtarief();
    EXPECT_DOUBLE_EQ(number(n, "hoeveelhd"), 80);
    at(l);
    calc().sethvhtarief();
    EXPECT_DOUBLE_EQ(number(l, "hoeveelhd"), 7);
}

TEST_F(quantities, reference_quantity_falls_back_to_the_main_item_for_an_empty_sub_item)
{
    add_item("101010", 30);
    add_item("101011", 0);
    const long line = add_line("101011", "T100", 0, {{"prod_norm", "10"}, {"aant_norm", 1.0}});
    at(line);
    EXPECT_DOUBLE_EQ(calc().getpakkhvh(doc()), 30);
    EXPECT_DOUBLE_EQ(calc().gethoeveelhd("hoeveelhd", true), 30);
    EXPECT_DOUBLE_EQ(calc().gethvhsubpost("101011"), 0);
}

TEST_F(quantities, a_line_of_its_own_reference_quantity_keeps_it)
{
    // A composite whose build-up gives T100 a quantity basis of 0.4, dropped on an item of
    // 30: the line's reference is 12, not the item's quantity.
    ASSERT_NE(details_entry::enter_element(s_, {0, "01", "C1", {{"eenheid_c", "st"}}}), 0);
    ASSERT_NE(details_entry::enter_build_up(s_, {0, "01", "C1"},
                                            {{0,
                                              "00",
                                              "T100",
                                              {{tarnok::build_up_cell::quantity, "1"},
                                               {tarnok::build_up_cell::basis, "0.4"}}}}),
              0);
    add_item("101010", 30);
    xbase::table& t = s_.select(host_.alias);
    const long before = t.reccount();
    calc().addfromelement(0, "01", "C1", "101010", 1, {});
    s_.select(host_.alias);
    const long line = appended_line(t, before);
    ASSERT_NE(line, 0);
    at(line);
    EXPECT_DOUBLE_EQ(calc().getpakkhvh(doc()), 12);
}

TEST_F(quantities, a_typed_line_quantity_sets_the_production)
{
    add_item("101010", 40);
    const long line = add_line(
        "101010", "T100", 0,
        {{"prod_norm", "P"}, {"aant_norm", 2.0}, {"prod_kader", 1.0}, {"hvrtarief", 100.0}});
    const long l = add_line("101010", "T200", 3, {{"prod_norm", "L"}, {"aant_norm", 1.0}});
    calc().sethoeveelheid(at(line), 0, 4, "4");
    EXPECT_EQ(norm_of(doc(), line), "50.");
    EXPECT_DOUBLE_EQ(number(line, "hoeveelhd"), 4);
    calc().sethoeveelheid(at(l), 3, 9, "9");
    EXPECT_EQ(norm_of(doc(), l), "L");
    EXPECT_DOUBLE_EQ(number(l, "hoeveelhd"), 9);
}

TEST_F(quantities, a_typed_production_keeps_its_decimals)
{
    add_item("101010", 10);
    const long line = add_line("101010", "T100", 0, {{"prod_norm", "1"}, {"aant_norm", 1.0}});
    calc().sethoeveelheid(at(line), 0, 3, "3");
    EXPECT_EQ(norm_of(doc(), line), "3.33333");
}

// Item 101010 inserted from the catalogue with its quantity 10 typed and three tariffs
// dropped on it: T100 at 3 hours without a norm, T200 at 3 hours under a formula and T300
// on a norm of 5 an item unit; its sub-item 101011 and item 101020, each 4.
class item_quantity : public calc_fixture
{
protected:
    void SetUp() override
    {
        calc_fixture::SetUp();
        adjust_tender_prices(doc(), locals(), calc(), master(), host_.original);
        // How a typed amount goes back into the build-up comes only with a document's
        // stored settings: no dialog of the program sets it.
        locals().iscalcback = 3;
        engine = &calc();
        head = add_item("101010", 10);
        norm0 = add_line("101010", "T100", 3, {{"prod_norm", "0"}});
        formula = add_line("101010", "T200", 0, {{"prod_norm", "0"}});
        // The formula "3" OK'd in the line's formula dialog.
        tarnok::formula::store_formula(doc(), formula, calc(), {"3", {}, 2});
        normed = add_line("101010", "T300", 2, {{"prod_norm", "5"}, {"aant_norm", 1.0}});
        sub = add_item("101011", 4);
        other = add_item("101020", 4);
    }
    // The totals the engine keeps as it goes, as a full recomputation finds them.
    void expect_running_totals()
    {
        const double running = locals().s_totaal;
        calc().recalcall();
        EXPECT_DOUBLE_EQ(locals().s_totaal, running);
    }
    tarnok::calc* engine = nullptr;
    long head = 0, norm0 = 0, formula = 0, normed = 0, sub = 0, other = 0;
};

TEST_F(item_quantity, the_group_follows_a_main_item_from_10_to_20)
{
    // T100 on the sub-item, an hour an item unit, so that its price shows the take-over.
    const long sub_line = add_line("101011", "T100", 4);
    const double sub_amount = number(sub, "calcbedrag");
    engine->sethoeveelheid(at(head + 1), 10, 20, "20");
    EXPECT_EQ(doc().recno(), head + 1);
    EXPECT_DOUBLE_EQ(number(head, "hoeveelhd"), 20);
    EXPECT_DOUBLE_EQ(number(head + 1, "hoeveelhd"), 20);
    // The lines at 20: 6 x 45,00 + 3 x 99,75 + 4 x 17,95 = 641,05 and the sub-item's
    // 8 x 45,00, 1 001,05, a unit price of 50,05.
    EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), 1001);
    EXPECT_DOUBLE_EQ(number(norm0, "hoeveelhd"), 6);
    EXPECT_DOUBLE_EQ(number(formula, "hoeveelhd"), 3);
    EXPECT_DOUBLE_EQ(number(normed, "hoeveelhd"), 4);
    EXPECT_DOUBLE_EQ(number(sub, "hoeveelhd"), 8);
    EXPECT_DOUBLE_EQ(number(sub + 1, "hoeveelhd"), 8);
    doc().go(sub + 1);
    EXPECT_EQ(text::rtrim(doc().get("code_hvh").as_string()), "I");
    EXPECT_DOUBLE_EQ(number(other, "hoeveelhd"), 4);
    // The sub-item takes its price over from its line at 8 hours of 45,00, and the
    // totals followed each step.
    EXPECT_DOUBLE_EQ(number(sub_line, "hoeveelhd"), 8);
    EXPECT_NE(number(sub, "calcbedrag"), sub_amount);
    EXPECT_DOUBLE_EQ(number(sub, "calcbedrag"), 8 * 45.0);
    EXPECT_EQ(locals().iscalcback, 3);
    expect_running_totals();
}

// The head row and the text row hold the same code.
TEST_F(item_quantity, a_sub_item_gets_its_quantity_code)
{
    const auto codes = [&] {
        std::string out;
        for (const long row : {sub, sub + 1}) {
            doc().go(row);
            out += "[" + text::rtrim(doc().get("code_hvh").as_string()) + "]";
        }
        return out;
    };
    engine->sethoeveelheid(at(sub + 1), 4, 5, "5");
    EXPECT_EQ(codes(), "[I][I]");
    EXPECT_DOUBLE_EQ(number(sub, "hoeveelhd"), 5);
    EXPECT_DOUBLE_EQ(number(head, "hoeveelhd"), 10);
    engine->sethoeveelheid(at(sub + 1), 5, 0, "0");
    EXPECT_EQ(codes(), "[][]");
}

TEST_F(item_quantity, a_tail_item_takes_its_quantity_as_amount_and_a_star_marks_it)
{
    const long tail = add_item("910010", 100);
    engine->sethoeveelheid(at(tail + 1), 100, 250, "250");
    EXPECT_DOUBLE_EQ(number(tail, "calcbedrag"), 250);
    engine->sethoeveelheid(at(head + 1), 10, 0, "*");
    for (long row : {head, head + 1}) {
        doc().go(row);
        EXPECT_EQ(text::rtrim(doc().get("code_hvh").as_string()), "O");
        EXPECT_DOUBLE_EQ(doc().get("hoeveelhd").as_number(), 0);
    }
    // Only the line under its formula keeps its quantity and so its cost.
    EXPECT_DOUBLE_EQ(number(formula, "hoeveelhd"), 3);
    EXPECT_DOUBLE_EQ(number(norm0, "hoeveelhd"), 0);
    EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), 3 * 99.75);
}

TEST_F(item_quantity, a_running_administration_scales_the_amount_without_totals)
{
    ASSERT_TRUE(made_definitive(s_, host_, locals(), calc(), data_));
    const double total = locals().s_totaal;
    const double sub_amount = number(sub, "calcbedrag");
    engine->sethoeveelheid(at(head + 1), 10, 15, "15");
    EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), 705.30); // 470,20 scaled by 15/10
    EXPECT_DOUBLE_EQ(number(head, "hoeveelhd"), 15);
    EXPECT_DOUBLE_EQ(number(norm0, "hoeveelhd"), 3);
    EXPECT_DOUBLE_EQ(number(sub, "calcbedrag"), sub_amount) << "no price taken over";
    EXPECT_DOUBLE_EQ(locals().s_totaal, total);
}

TEST_F(quantities, a_package_quantity_carries_to_its_lines)
{
    add_item("101010", 10);
    const long pack = add_line("101010", "", 100, {{"aard_regel", "W"}, {"wpakket", "P1"}});
    const long a = add_line("101010", "T100", 5,
                            {{"wpakket", "P1"}, {"prod_norm", "20"}, {"aant_norm", 1.0}});
    const long b = add_line("101010", "T200", 5, {{"wpakket", "P1"}});
    const long outside = add_line("101010", "T300", 5, {{"wpakket", "P2"}});
    calc().sethoeveelheid(at(pack), 100, 200, "200");
    EXPECT_DOUBLE_EQ(number(pack, "hoeveelhd"), 200);
    EXPECT_DOUBLE_EQ(number(a, "hoeveelhd"), 10);
    EXPECT_DOUBLE_EQ(number(b, "hoeveelhd"), 0);
    EXPECT_DOUBLE_EQ(number(outside, "hoeveelhd"), 5);
}

} // namespace
} // namespace calc_test
