// The document's totals, tail items and VAT, full and incremental, and the
// administration's twins.

#include "../document/calculation_properties_ok.h"
#include "../grid/exchange_document.h"
#include "calc_fixture.h"
#include "tests/received_d83.h"
#include "typed_item_figures.h"

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace calc_test {
namespace {

long long mills(double amount)
{
    return std::llround(amount * 1000);
}

class dated_window : public tarnok::calc_window
{
public:
    int today_yyyymmdd() const override { return today; }
    int today = 20121001;
};

class totals : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        make_engine(&window);
        properties_ok([](tarnok::calculation_properties& p) { p.niet929394 = false; });
        // How a typed amount goes back into the build-up comes only with a document's
        // stored settings: no dialog of the program sets it.
        locals().iscalcback = 0;
    }
    // The calculation page of the document's properties changed by `edit`, OK pressed.
    void properties_ok(const std::function<void(tarnok::calculation_properties&)>& edit)
    {
        calculation_properties_ok(doc(), locals(), calc(), master(), host_.original, edit);
    }
    // A tail item: its amount typed as its quantity, then its unit ("eenheid" in `extra`),
    // percentage, administration amount ("admibedrag") and the administration's percentage
    // ("admiperc", in its price column) typed in their columns.
    long tail(const std::string& item, double amount, double perc = 0, fields extra = {})
    {
        const std::optional<value> unit = take(extra, "eenheid");
        const std::optional<value> admi = take(extra, "admibedrag");
        const std::optional<value> admi_percentage = take(extra, "admiperc");
        const long head = add_item(item, amount, extra);
        if (unit) tarnok::document::store_budget_unit(at(head_text(head)), unit->as_string());
        if (perc != 0) calc().storepercentage(at(head_text(head)), perc);
        if (admi) typing().type_admi_amount(item, admi->as_number());
        if (admi_percentage) {
            xbase::table& t = at(head_text(head));
            EXPECT_TRUE(tarnok::document::store_item_price(
                t, locals(), calc(), item, text::rtrim(t.get("eenheid").as_string()),
                admi_percentage->as_number(), true))
                << item;
        }
        return head;
    }
    // A percentage typed in the price column of a contribution, its amount left to the totals.
    void type_percentage(long head, double percentage)
    {
        calc().storepercentage(at(head), percentage);
        const tarnok::typed_entry entered(calc());
        calc().setinschrijfbedrag(at(head), 0);
    }
    // A work item: its quantity (1, else "hoeveelhd" in `extra`) and amount typed, then its
    // VAT code ("btw") and administration amount ("admibedrag") in their columns.
    long work(const std::string& item, double amount, fields extra = {})
    {
        const std::optional<value> quantity = take(extra, "hoeveelhd");
        const std::optional<value> vat = take(extra, "btw");
        const std::optional<value> admi = take(extra, "admibedrag");
        const long head = add_item(item, quantity ? quantity->as_number() : 1, extra);
        typing().type_amount(item, amount);
        if (vat) tarnok::document::store_vat_code(at(head_text(head)), vat->as_number());
        if (admi) typing().type_admi_amount(item, admi->as_number());
        return head;
    }
    static std::optional<value> take(fields& f, const std::string& name)
    {
        const auto at = f.find(name);
        if (at == f.end()) return std::nullopt;
        value v = at->second;
        f.erase(at);
        return v;
    }
    dated_window window;
};

TEST_F(totals, percentages_of_the_work_and_the_vat)
{
    work("101010", 60000);
    work("101020", 40000);
    const long a = tail("929990", 0, 8);
    const long b = tail("939990", 0, 6);
    const long c = tail("949990", 0, 5);
    calc().recalcall();
    EXPECT_DOUBLE_EQ(number(a, "calcbedrag"), 8000);
    EXPECT_DOUBLE_EQ(number(b, "calcbedrag"), 6000);
    EXPECT_DOUBLE_EQ(number(c, "calcbedrag"), 5000);
    EXPECT_DOUBLE_EQ(locals().s_totaal, 100000);
    EXPECT_DOUBLE_EQ(locals().s_subtot, 19000);
    EXPECT_DOUBLE_EQ(locals().s_btwhoog, 24990);
    EXPECT_DOUBLE_EQ(locals().s_totaalincl, 143990);
}

TEST_F(totals, the_high_rate_by_date_and_for_a_d83_document)
{
    work("101010", 100, {{"btw", 1}});
    work("101020", 100, {{"btw", 2}});
    work("101030", 100, {{"btw", 3}});
    const std::pair<int, double> dates[] = {{20120930, 19}, {20121001, 21}};
    for (const auto& [today, vat] : dates) {
        window.today = today;
        calc().recalcall();
        EXPECT_DOUBLE_EQ(locals().s_btwhoog, vat) << today;
        EXPECT_DOUBLE_EQ(locals().s_btwlaag, 6);
        EXPECT_DOUBLE_EQ(locals().s_totaalincl, 300 + vat + 6);
    }
    open_document(d83_test::received_d83(data_, data_), &window);
    work("101010", 100, {{"btw", 1}});
    calc().recalcall();
    EXPECT_DOUBLE_EQ(locals().s_btwhoog, 16);
}

TEST_F(totals, the_erp_mode_takes_one_off_costs_and_execution_costs_into_the_base)
{
    settings_.issap = true;
    make_engine(&window);
    work("101010", 100000);
    tail("910010", 1000);
    tail("919990", 0);
    const long a = tail("929990", 0, 8);
    const long b = tail("939990", 0, 6);
    calc().recalcall();
    EXPECT_DOUBLE_EQ(number(a, "calcbedrag"), 8080);
    EXPECT_DOUBLE_EQ(number(b, "calcbedrag"), 6544.80);
}

TEST_F(totals, one_off_costs_provisional_sums_budgets_and_a_percentage_of_one)
{
    work("101010", 200000);
    tail("910010", 300);
    tail("918880", 200);
    const long sum = tail("919990", 0);
    const long fixed = tail("929990", 700, 1);
    add_item("950010", 1000); // a provisional sum counts with its quantity
    const long budget = tail("990010", 0, 5, {{"eenheid", "%"}});
    calc().recalcall();
    EXPECT_DOUBLE_EQ(number(sum, "calcbedrag"), 500);
    EXPECT_DOUBLE_EQ(number(fixed, "calcbedrag"), 700);
    EXPECT_DOUBLE_EQ(locals().s_subtot, 300 + 200 + 700 + 1000);
    EXPECT_DOUBLE_EQ(number(budget, "calcbedrag"), 10110);
    EXPECT_DOUBLE_EQ(locals().s_totaal, 200000);
    // The VAT bears on the work, the tail, the provisional sum (whose typed quantity is its
    // amount) and the budget, not on 919990.
    EXPECT_DOUBLE_EQ(locals().s_btwhoog, text::round((200000 + 1200 + 1000 + 10110) * 0.21, 2));
}

TEST_F(totals, a_contribution_is_its_share_of_the_final_sum)
{
    work("101010", 98000);
    const long c = tail("960010", 0, 2);
    calc().recalcall();
    EXPECT_DOUBLE_EQ(number(c, "calcbedrag"), 2000);
    EXPECT_DOUBLE_EQ(locals().s_subtot, 2000);
}

TEST_F(totals, contributions_without_work_or_beyond_a_hundred_percent_keep_their_amounts)
{
    // Typed in this order: the work, two contributions' percentages (the second brings them
    // past 100 %), the work back to nothing, and an amount.
    tarnok::typed_item_figures typed(s_, host_.alias, locals(), calc());
    add_item("101010", 1);
    const long amount = add_item("960010", 0);
    const long share = add_item("960020", 0);
    const long more = add_item("960030", 0);
    typed.type_unit_price("101010", 1000);
    type_percentage(share, 60);
    EXPECT_DOUBLE_EQ(number(share, "calcbedrag"), 1500) << "60 % of the final sum of 2500";
    type_percentage(more, 50);
    typed.type_unit_price("101010", 0);
    typed.type_amount("960010", 500);
    calc().recalcall();
    EXPECT_DOUBLE_EQ(locals().s_totaal, 0);
    EXPECT_DOUBLE_EQ(number(amount, "calcbedrag"), 500);
    EXPECT_DOUBLE_EQ(number(share, "calcbedrag"), 1500);
    EXPECT_DOUBLE_EQ(number(more, "calcbedrag"), 0);
    EXPECT_DOUBLE_EQ(locals().s_subtot, 2000);
}

TEST_F(totals, the_framework_discount_and_execution_costs)
{
    // A call-off order of a 2015 framework agreement read from the client's file: an item
    // within the agreement, one outside it, the discount of 2 % and the execution costs of
    // 8 %; then an extra item of the call-off order, marked as saving the document marks new
    // items.
    const std::string k = ".do";
    const std::string parts =
        agreement_parts(k, agreement_item(k, "101010", "ja") + agreement_item(k, "101020", "nee"),
                        agreement_fixed_tail("918870", 2) + agreement_fixed_tail("929990", 8));
    open_document(read_exchange_document(dir_, call_off_order_with(parts), "rsx"), &window);
    typing().type_amount("101010", 60000);
    typing().type_amount("101020", 30000);
    work("101030", 10000);
    content().zetraamovereenkomststatus();
    calc().recalcall();
    EXPECT_DOUBLE_EQ(number(item_head("918870"), "calcbedrag"), -1200) << "of the work within";
    EXPECT_DOUBLE_EQ(number(item_head("929990"), "calcbedrag"), 7200) << "of all but the extra";
    EXPECT_DOUBLE_EQ(locals().s_totaal, 100000);
}

TEST_F(totals, keeping_execution_costs_leaves_them_when_the_work_changes)
{
    const long w = work("101010", 1000);
    const long costs = tail("929990", 80, 8);
    properties_ok([](tarnok::calculation_properties& p) { p.niet929394 = true; });
    at(w);
    calc().setinschrijfbedrag(doc(), 2000);
    EXPECT_DOUBLE_EQ(number(costs, "calcbedrag"), 80);
    calc().recalcall();
    EXPECT_DOUBLE_EQ(number(costs, "calcbedrag"), 80);
    EXPECT_DOUBLE_EQ(locals().s_totaal, 2000);
}

TEST_F(totals, a_deleted_item_lowers_the_work_and_moves_the_percentages)
{
    work("101010", 1000);
    const long gone = work("101020", 500);
    const long costs = tail("929990", 0, 8);
    calc().recalcall();
    at(gone);
    calc().recalc(500, 0);
    EXPECT_DOUBLE_EQ(locals().s_totaal, 1000);
    EXPECT_DOUBLE_EQ(number(costs, "calcbedrag"), 80);
    EXPECT_DOUBLE_EQ(locals().s_subtot, 80);
    EXPECT_EQ(doc().recno(), gone);
}

TEST_F(totals, a_three_decimal_amount_counts_with_two)
{
    properties_ok([](tarnok::calculation_properties& p) {
        p.decimals = 3;
        p.afronding = 0.001;
    });
    const long head = work("101010", 9.999);
    calc().recalcall();
    EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), 9.999) << "the item keeps its three";
    EXPECT_DOUBLE_EQ(locals().s_totaal, 10.00);
}

TEST_F(totals, back_calculation_only_explains_an_amount_typed_in_the_sheet)
{
    locals().iscalcback = 1; // a stored setting only, as above
    add_element("L1", 50, 50);
    set_element_choice("L1", "type", 1);
    add_element("M1", 10, 10);
    set_element_choice("M1", "type", 2);
    const long head = work("101010", 600);
    const long labour = add_line("101010", "L1", 10);
    const long machine = add_line("101010", "M1", 10);
    calc().recalcall();
    at(head);
    calc().setinschrijfbedrag(doc(), 700);
    EXPECT_DOUBLE_EQ(number(labour, "hoeveelhd"), 10);
    calc().typed_in_sheet = true;
    calc().setinschrijfbedrag(doc(), 1100);
    calc().typed_in_sheet = false;
    EXPECT_DOUBLE_EQ(number(labour, "hoeveelhd"), 18);
    EXPECT_DOUBLE_EQ(number(machine, "hoeveelhd"), 10);
}

TEST_F(totals, the_administration_has_its_own_totals)
{
    const long w = work("101010", 40000, {{"admibedrag", 50000.0}});
    const long costs = tail("929990", 3200, 8, {{"admiperc", 8.0}});
    tail("950010", 100, 0, {{"admibedrag", 300.0}});
    calc().recalcall();
    EXPECT_DOUBLE_EQ(number(costs, "admibedrag"), 4000);
    EXPECT_DOUBLE_EQ(number(costs, "calcbedrag"), 3200);
    EXPECT_DOUBLE_EQ(locals().s_totaaladmi, 50000);
    EXPECT_DOUBLE_EQ(locals().s_subtotadmi, 4300);
    EXPECT_DOUBLE_EQ(locals().s_totaalincladmi, text::round(54300 * 1.21, 2));
    EXPECT_DOUBLE_EQ(locals().s_totaal, 40000);
    // An administration amount keeps two price decimals whatever the rounding step.
    properties_ok([](tarnok::calculation_properties& p) {
        p.afronding = 0.05;
        p.afrondingboven = true;
    });
    // The item's quantity typed as 3, then its fixed mark set in the sheet.
    typing().type_quantity("101010", 3);
    ASSERT_TRUE(tarnok::document::store_fixed_mark(at(w)));
    const double estimate = number(w, "calcbedrag");
    calc().setinschrijfbedragadmi(at(w), 100);
    EXPECT_DOUBLE_EQ(number(w, "admibedrag"), 99.99);
    EXPECT_DOUBLE_EQ(number(w, "calcbedrag"), estimate);
    EXPECT_DOUBLE_EQ(locals().s_totaaladmi, 99.99);
    EXPECT_DOUBLE_EQ(number(costs, "admibedrag"), 8.00);
}

TEST_F(totals, a_percentage_is_stored_on_the_head_row_and_recomputed)
{
    work("101010", 1000);
    const long costs = tail("929990", 0);
    calc().storepercentage(at(costs + 1), 10);
    EXPECT_DOUBLE_EQ(number(costs, "calcperc"), 10);
    EXPECT_DOUBLE_EQ(number(costs, "calcbedrag"), 100);
    EXPECT_EQ(doc().recno(), costs + 1);
}

// Random typed amounts, quantities and deletions keep the incremental totals equal to a
// full recomputation.
TEST_F(totals, incremental_totals_equal_a_full_recomputation)
{
    std::mt19937 random(20260101);
    std::vector<long> heads;
    for (int i = 0; i < 300; ++i) {
        char item[7];
        std::snprintf(item, sizeof item, "%04d%d0", 1000 + i / 3, i % 3);
        heads.push_back(work(item, (random() % 100000) / 100.0, {{"hoeveelhd", 2.0}}));
    }
    heads.push_back(tail("910010", 120));
    heads.push_back(tail("910020", 80));
    tail("919990", 0);
    tail("929990", 0, 8);
    tail("939990", 0, 1);
    tail("949990", 0, 5);
    tail("960010", 0, 2);
    calc().recalcall();
    std::vector<bool> deleted(heads.size());
    for (int step = 0; step < 200; ++step) {
        const std::size_t k = random() % heads.size();
        if (deleted[k]) continue;
        xbase::table& t = at(heads[k]);
        switch (random() % 3) {
        case 0:
            calc().setinschrijfbedrag(t, (random() % 1000000) / 1000.0);
            break;
        case 1: {
            at(heads[k] + 1);
            const double old = t.get("hoeveelhd").as_number();
            calc().sethoeveelheid(t, old, 1 + random() % 9, "3");
            break;
        }
        default:
            calc().recalc(t.get("calcbedrag").as_number(), 0);
            t.remove();
            t.go(heads[k] + 1);
            t.remove();
            deleted[k] = true;
        }
    }
    const long long work_sum = mills(locals().s_totaal);
    const long long tail_sum = mills(locals().s_subtot);
    calc().recalcall();
    EXPECT_EQ(work_sum, mills(locals().s_totaal));
    EXPECT_EQ(tail_sum, mills(locals().s_subtot));
}

// The administration's twin: random administration amounts, quantities and deletions keep
// its incremental totals equal to its full recomputation.
TEST_F(totals, incremental_administration_totals_equal_a_full_recomputation)
{
    std::mt19937 random(20261229);
    std::vector<long> heads;
    for (int i = 0; i < 300; ++i) {
        char item[7];
        std::snprintf(item, sizeof item, "%04d%d0", 1000 + i / 3, i % 3);
        const double amount = (random() % 100000) / 100.0;
        heads.push_back(work(item, amount, {{"hoeveelhd", 2.0}, {"admibedrag", amount}}));
    }
    heads.push_back(tail("910010", 120, 0, {{"admibedrag", 130.0}}));
    heads.push_back(tail("910020", 80, 0, {{"admibedrag", 70.0}}));
    tail("919990", 0);
    tail("929990", 0, 8, {{"admiperc", 8.0}});
    tail("939990", 0, 1, {{"admiperc", 1.0}});
    tail("949990", 0, 5, {{"admiperc", 5.0}});
    tail("960010", 0, 2, {{"admiperc", 2.0}});
    calc().recalcall();
    std::vector<bool> deleted(heads.size());
    for (int step = 0; step < 200; ++step) {
        const std::size_t k = random() % heads.size();
        if (deleted[k]) continue;
        xbase::table& t = at(heads[k]);
        switch (random() % 3) {
        case 0:
            calc().setinschrijfbedragadmi(t, (random() % 1000000) / 1000.0);
            break;
        case 1: {
            at(heads[k] + 1);
            const double old = t.get("hoeveelhd").as_number();
            calc().sethoeveelheid(t, old, 1 + random() % 9, "3");
            break;
        }
        default:
            calc().recalcadmi(t.get("admibedrag").as_number(), 0);
            calc().recalc(t.get("calcbedrag").as_number(), 0);
            t.remove();
            t.go(heads[k] + 1);
            t.remove();
            deleted[k] = true;
        }
    }
    const long long work_sum = mills(locals().s_totaaladmi);
    const long long tail_sum = mills(locals().s_subtotadmi);
    calc().recalcalladmi();
    EXPECT_EQ(work_sum, mills(locals().s_totaaladmi));
    EXPECT_EQ(tail_sum, mills(locals().s_subtotadmi));
    EXPECT_GT(locals().s_subtotadmi, 0);
}

TEST_F(totals, ten_thousand_items_sum_to_the_cent)
{
    std::mt19937 random(7);
    long long cents = 0;
    std::vector<std::pair<std::string, long long>> items;
    for (int i = 0; i < 10000; ++i) {
        long long c = random() % 10000000;
        if (i == 9999) c += (150 - (cents + c) % 100) % 100; // the VAT falls on a half cent
        cents += c;
        char item[7];
        std::snprintf(item, sizeof item, "%05d0", 10000 + i);
        items.emplace_back(item, c);
    }
    ASSERT_EQ(cents % 100, 50);
    // Typed as a calculator enters a large estimate: the item numbers first, then each
    // amount in the amount column.
    tarnok::typed_item_figures typed = typing();
    for (const auto& [item, c] : items)
        typed.type_new_item(item, "", 0, 0);
    for (const auto& [item, c] : items)
        typed.type_amount(item, static_cast<double>(c) / 100);
    const long long vat = (cents * 21 + 50) / 100;
    EXPECT_EQ(mills(locals().s_totaal), cents * 10) << "followed one amount at a time";
    calc().recalcall();
    EXPECT_EQ(mills(locals().s_totaal), cents * 10);
    EXPECT_EQ(mills(locals().s_btwhoog), vat * 10);
    EXPECT_EQ(mills(locals().s_totaalincl), (cents + vat) * 10);
}

// The main items found by one recomputation are kept for the next: every change that makes
// a row a main item's head or takes that away is seen by the next recomputation.
TEST_F(totals, a_recomputation_sees_every_change_of_the_heads_since_the_last)
{
    struct change
    {
        const char* what;
        std::function<void(xbase::table&, long head)> make;
        double total;
    };
    // The rows are changed as stored, by no particular writer: the kept heads must see a
    // change from any.
    const change changes[] = {
        {"a variation", [](xbase::table& t, long) { t.set("versie_rb", "*"); }, 100},
        {"a text of tabs", [](xbase::table& t, long) { t.set("tekst", "TABS 1 2"); }, 100},
        {"another line number", [](xbase::table& t, long) { t.set("regelnr", 2); }, 100},
        {"another part", [](xbase::table& t, long) { t.set("bestekdeel", "24"); }, 100},
        {"a sub-item's number", [](xbase::table& t, long) { t.set("indicatief", "10102100"); },
         100},
        {"deleted", [](xbase::table& t, long) { t.remove(); }, 100},
        {"a new item besides", [this](xbase::table&, long) { work("101030", 50); }, 350},
    };
    for (const change& c : changes) {
        doc().zap();
        work("101010", 100);
        const long head = work("101020", 200);
        calc().recalcall();
        ASSERT_DOUBLE_EQ(locals().s_totaal, 300) << c.what;
        xbase::table& t = doc();
        t.go(head);
        c.make(t, head);
        calc().recalcall();
        EXPECT_DOUBLE_EQ(locals().s_totaal, c.total) << c.what;
    }
}

} // namespace
} // namespace calc_test
