// Surcharge elements: numbering, amounts over item and tariff ranges, recomputation after
// changes, marks, and chains of elements that hold each other's items.

#include "../document/adjusted_tender_prices.h"
#include "calc_fixture.h"
#include "recording_window.h"
#include "typed_item_figures.h"

#include "document/locals.h"
#include "document/typed_cells.h"

namespace calc_test {
namespace {

class surcharge_elements : public calc_fixture
{
public:
    void SetUp() override
    {
        calc_fixture::SetUp();
        make_engine(&window);
    }
    // Adds an element through the dialog (answered) on the item's head row.
    long add_through_dialog(long on_row, const std::string& type, const std::string& lower,
                            const std::string& upper, double percentage)
    {
        return add_surcharge_element(window, on_row, type, lower, upper, percentage);
    }
    std::string text_of(long recno, const char* field)
    {
        xbase::table& t = doc();
        xbase::position_guard keep(t);
        t.go(recno);
        return text::rtrim(t.get(field).as_string());
    }
    // An item of quantity 1 whose amount comes from its build-up: a line of a free tariff at
    // that price, the price taken over; a heading, which has no build-up, has it typed.
    long item_with_amount(const std::string& item, double amount)
    {
        const long head = add_item(item, 1);
        if (text::rtrim(item).size() < 6) {
            tarnok::typed_item_figures(s_, host_.alias, locals(), calc()).type_amount(item, amount);
        } else if (amount != 0) {
            add_line(item, "X99", 1, {{"prijs", amount}});
            at(head);
            calc().prijsovernemenrvp(0, false, true, false);
        }
        return head;
    }
    recording_window window;
};

TEST_F(surcharge_elements, numbers_follow_the_greatest_of_the_item)
{
    const long holder = item_with_amount("300100", 0);
    item_with_amount("220100", 50);
    const long first = add_through_dialog(holder, "1", "220100", "220100", 10);
    const long second = add_through_dialog(holder, "1", "220100", "220100", 10);
    EXPECT_EQ(text_of(first, "hoofdcode"), "999900199");
    EXPECT_EQ(text_of(second, "hoofdcode"), "999900299");
    EXPECT_EQ(text_of(second, "postrange"), "220100 220100 10.0");
    EXPECT_EQ(text_of(second, "eenheid"), "EUR");
    EXPECT_EQ(number(second, "prijs"), 1);
    EXPECT_EQ(number(second, "hoeveelhd"), 5);
    EXPECT_TRUE(window.dialog_new);
    doc().go(first);
    doc().remove();
    calc().forget_surcharge_elements();
    const long third = add_through_dialog(holder, "1", "220100", "220100", 10);
    EXPECT_EQ(text_of(third, "hoofdcode"), "999900399") << "the greatest plus one";
}

TEST_F(surcharge_elements, item_ranges_round_per_item_and_take_main_items_only)
{
    struct row_case
    {
        const char* why;
        std::vector<std::pair<std::string, double>> items;
        double expected;
    };
    const row_case cases[] = {
        {"two items of 0.04 at 10 %: each rounds to 0.00",
         {{"220100", 0.04}, {"220200", 0.04}},
         0},
        {"a sub-item's amount counts in its main item's (15) only, a heading's not at all",
         {{"2201  ", 7}, {"220100", 10}, {"220101", 5}, {"220200", 20}},
         3.5},
        {"the one-off total is left out", {{"220100", 10}, {"919990", 100}}, 1},
        {"a lower bound that no item holds still takes the items after it",
         {{"220000", 50}, {"220200", 10}},
         1}};
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        fs::remove_all(data_);
        SetUp();
        const long holder = item_with_amount("100100", 0);
        for (const auto& [item, amount] : c.items)
            item_with_amount(item, amount);
        const long e = add_through_dialog(holder, "1", "220100", "999999", 10);
        EXPECT_EQ(number(e, "hoeveelhd"), c.expected);
    }
}

TEST_F(surcharge_elements, tariff_ranges_take_lines_of_every_item_but_no_elements_or_heads)
{
    const long holder = item_with_amount("100100", 0);
    add_item("220100", 1);
    add_line("220100", "T100", 2);
    add_line("220100", "", 4, {{"aard_regel", "W"}, {"wpakket", "P"}});
    add_line("220100", "T100", 1, {{"wpakket", "P"}});
    add_item("910010", 1);
    const long cost_line = add_line("910010", "T100", 3);
    add_item("919990", 1);
    add_line("919990", "T100", 100);
    add_line("220100", "T300", 5);
    const long e = add_through_dialog(holder, "2", "T100", "T200", 10);
    // (2 + 1 + 3) x 45 (T100's price, which the drop keeps in the document) x 10 %: the
    // line in the package counts, its head (quantity 4, no tariff) not.
    EXPECT_EQ(number(e, "hoeveelhd"), 27);
    EXPECT_EQ(text_of(e, "opslagtype"), "2");
    EXPECT_EQ(text::substr(text_of(e, "postrange"), 45), "10.0");

    // A quantity typed inside the range carries through.
    calc().sethoeveelheid(at(cost_line), 3, 5, "5");
    EXPECT_EQ(number(e, "hoeveelhd"), 36);
    calc().geenrecalcopslagelementen = true;
    calc().sethoeveelheid(at(cost_line), 5, 1, "1");
    calc().recalcall();
    EXPECT_EQ(number(e, "hoeveelhd"), 36) << "left alone while the switch is on";
}

// The lines of a tariff range are remembered between recomputations; a line that changes
// its tariff, kind or row, is deleted or blanked, or comes in, is seen at the next one.
TEST_F(surcharge_elements, a_tariff_range_sees_every_change_of_its_lines)
{
    const long holder = item_with_amount("100100", 0);
    add_item("220100", 1);
    const long a = add_line("220100", "T100", 2);
    const long b = add_line("220100", "T300", 4);
    const long c = add_line("220100", "T100", 1);
    const long e = add_through_dialog(holder, "2", "T100", "T200", 10);
    // 45 (T100's price, which the drop keeps in the document) x 10 % per unit of quantity
    ASSERT_EQ(number(e, "hoeveelhd"), 13.5);
    // The rows are changed as stored, by no particular writer: the recomputation reads
    // them afresh whoever wrote them.
    xbase::table& t = doc();
    const auto step = [&](long row, auto change) {
        t.go(row);
        change();
        calc().recalcopslagelemententarief("T100");
        return number(e, "hoeveelhd");
    };
    EXPECT_EQ(step(a, [&] { t.set("hoeveelhd", 3.0); }), 18) << "a quantity";
    EXPECT_EQ(step(b, [&] { t.set("hoofdcode", "T100"); }), 36) << "a line whose tariff moved in";
    EXPECT_EQ(step(b, [&] { t.set("aard_regel", "W"); }), 18) << "a line that became a head";
    EXPECT_EQ(step(c, [&] { t.set("regelnr", 2); }), 13.5) << "a row that is no line any more";
    EXPECT_EQ(step(a, [&] { t.remove(); }), 0) << "a deleted line";
    EXPECT_EQ(step(a, [&] { t.recall(); }), 13.5) << "a line recalled";
    const long d = add_line("220100", "T100", 2);
    EXPECT_EQ(step(d, [] {}), 22.5) << "a line that came in";
    EXPECT_EQ(step(d, [&] { t.blank(); }), 13.5) << "a line blanked as a whole";
}

// A price asked for one line serves the next lines of the tariff only while their own price
// and surcharges are the same: each line keeps its own.
TEST_F(surcharge_elements, lines_of_one_tariff_are_priced_each_by_their_own_fields)
{
    const long holder = item_with_amount("100100", 0);
    add_item("220100", 1);
    // A free tariff (its number ends in 99), which neither the master data nor the
    // document's tariff list holds: each line's own price counts.
    add_line("220100", "T799", 1, {{"prijs", 10.0}});
    add_line("220100", "T799", 1, {{"prijs", 20.0}});
    add_line("220100", "T799", 1, {{"prijs", 20.0}, {"perc1", 50.0}});
    add_line("220100", "T799", 1, {{"prijs", 20.0}, {"perc2", 100.0}});
    add_line("220100", "T799", 1, {{"prijs", 10.0}});
    const long e = add_through_dialog(holder, "2", "T700", "T800", 10);
    // (10 + 20 + 30 + 40 + 10) x 10 %
    ASSERT_EQ(number(e, "hoeveelhd"), 11);
    // Zeroed as stored, so that only the recomputation can give it back.
    xbase::table& t = doc();
    t.go(e);
    t.set("hoeveelhd", 0.0);
    calc().recalcopslagelemententarief("T799");
    EXPECT_EQ(number(e, "hoeveelhd"), 11);
}

// A line's own surcharge typed in its percentage cells reaches the tariff surcharge
// elements over the line's tariff at once.
TEST_F(surcharge_elements, a_line_s_typed_surcharge_moves_the_elements_over_its_tariff)
{
    const struct
    {
        const char* field;
        double percentage, expected;
    } cases[] = {{"perc1", 50, 3}, {"perc2", 100, 6}, {"perc1", 0, 4}};
    const long holder = item_with_amount("100100", 0);
    add_item("220100", 1);
    const long line = add_line("220100", "T799", 1, {{"prijs", 20.0}});
    const long e = add_through_dialog(holder, "2", "T700", "T800", 10);
    ASSERT_EQ(number(e, "hoeveelhd"), 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.percentage));
        tarnok::document::store_line_surcharge(at(line), calc(), c.field, c.percentage);
        EXPECT_EQ(number(e, "hoeveelhd"), c.expected);
    }
}

TEST_F(surcharge_elements, marks_zero_percentages_and_editing)
{
    const long holder = item_with_amount("100100", 0);
    const long item = item_with_amount("220100", 100);
    const long e = add_through_dialog(holder, "1", "220100", "220200", 10);
    const long zero = add_through_dialog(holder, "1", "220100", "220200", 0);
    const long tariffs = add_through_dialog(holder, "2", "220100", "220200", 10);
    EXPECT_EQ(number(e, "hoeveelhd"), 10);
    EXPECT_EQ(number(zero, "hoeveelhd"), 0);

    calc().opslagelementencheck("220100");
    EXPECT_EQ(text_of(e, "postrange"), "220100 220200?10.0");
    EXPECT_EQ(text_of(tariffs, "postrange").find('?'), std::string::npos)
        << "tariff ranges are never marked";
    at(item);
    calc().setinschrijfbedrag(doc(), 200.0);
    EXPECT_EQ(number(e, "hoeveelhd"), 10) << "a marked element is left alone";
    EXPECT_EQ(number(zero, "hoeveelhd"), 0) << "0 % is never recomputed";

    // Editing through the dialog rewrites the range and clears the mark.
    tarnok::surcharge_element_values v;
    v.type = "1";
    v.description = "Opslag";
    v.lower = "220100";
    v.upper = "220200";
    v.percentage = 10;
    window.dialog_answer = v;
    at(e);
    calc().addopslagelement(false);
    EXPECT_FALSE(window.dialog_new);
    EXPECT_EQ(window.dialog_in.lower, "220100");
    EXPECT_EQ(window.dialog_in.percentage, 10);
    EXPECT_EQ(text_of(e, "postrange"), "220100 220200 10.0");
    EXPECT_EQ(number(e, "hoeveelhd"), 20);
}

TEST_F(surcharge_elements, elements_holding_each_others_items_settle_and_end)
{
    adjust_tender_prices(doc(), locals(), calc(), master(), host_.original);
    const long a = add_item("300100", 1);
    add_line("300100", "Q199", 100, {{"prijs", 1.0}});
    const long b = add_item("400100", 1);
    add_line("400100", "Q299", 50, {{"prijs", 1.0}});
    at(a);
    calc().prijsovernemen(0, false, true, false);
    at(b);
    calc().prijsovernemen(0, false, true, false);
    add_through_dialog(a, "1", "400100", "400100", 10);
    add_through_dialog(b, "1", "300100", "300100", 10);
    // A change in one of them runs round the pair once and stops: each element is
    // recomputed once (B's from A's new amount, A's from B's amount before that).
    xbase::table& t = doc();
    for (t.go_top(); !t.eof(); t.skip(1))
        if (text::rtrim(t.get("hoofdcode").as_string()) == "Q299") break;
    calc().sethoeveelheid(t, 50, 60, "60");
    EXPECT_EQ(number(b, "calcbedrag"), 70.71);
    EXPECT_EQ(number(a, "calcbedrag"), 107.06);
}

TEST_F(surcharge_elements, the_thousandth_element_is_refused)
{
    const long holder = item_with_amount("100100", 0);
    // The 999 elements added through the dialog, over a range that holds no item (some
    // fourteen seconds here: each one prices the item again).
    for (int n = 0; n < 999; ++n)
        add_through_dialog(holder, "1", "999990", "999990", 1);
    ASSERT_EQ(text_of(doc().recno(), "hoofdcode"), "999999999");
    const auto before = doc().reccount();
    calc().forget_surcharge_elements();
    add_through_dialog(holder, "1", "220100", "220100", 10);
    EXPECT_EQ(doc().reccount(), before);
    EXPECT_EQ(window.told.back(),
              "Opslagelement toevoegen: Deze bestekspost heeft al 999 opslagelementen.");
}

} // namespace
} // namespace calc_test
