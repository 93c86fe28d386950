// Item amounts taken over from their build-up and stored with the rounding of their unit
// price; work packages, sub-items, fixed items, provisional sums and the refresh's question.

#include "../document/calculation_properties_ok.h"
#include "calc_fixture.h"

#include "document/admi.h"
#include "document/typed_cells.h"

#include "document/undo_interface.h"
#include "typed_item_figures.h"

#include <algorithm>
#include <functional>

namespace calc_test {
namespace {

// The tests build items and lines, let the engine take over the prices, and read the stored
// figures from the head row by its record number.
class item_prices : public calc_fixture
{
public:
    // The calculation page of the document's properties changed by `edit`, OK pressed.
    void properties_ok(const std::function<void(tarnok::calculation_properties&)>& edit)
    {
        // The change goes through the same OK as on the page, so the engine works with settings as
        // a user can make them and not with values put directly into the locals.
        calculation_properties_ok(doc(), locals(), calc(), master(), host_.original, edit);
    }
};

// The figures typed into the estimate through the fixture's engine.
tarnok::typed_item_figures typed(calc_fixture& f)
{
    // Built anew for each entry, since SetUp and make_engine replace the engine and a helper kept
    // from before would still refer to the old one.
    return {f.s_, f.host_.alias, f.locals(), f.calc()};
}

// The first fields are what is set and typed; stored_amount and stored_price are what the head row
// must hold afterwards.
struct rounding_case
{
    const char* name;
    double quantity, amount, step;
    bool upward;
    int decimals;
    const char* item;
    const char* unit;
    double stored_amount, stored_price;
};

TEST_F(item_prices, an_amount_is_stored_with_its_rounded_unit_price)
{
    // The unit price is rounded first and then multiplied: 100 / 3 gives 33.33 and 99.99. Upward
    // it becomes 33.34 and 100.02, or 33.35 and 100.05 with a step of 0.05. The price field keeps
    // 33.33 in all of these. The amount 33.33 + 1e-11 must not be pushed up to 33.34 by a
    // remainder that is mere floating-point noise.
    const rounding_case cases[] = {
        {"step 0.01", 3, 100.00, 0.01, false, 2, "101010", "m2", 99.99, 33.33},
        {"0.01 upward", 3, 100.00, 0.01, true, 2, "101010", "m2", 100.02, 33.33},
        {"0.05 upward", 3, 100.00, 0.05, true, 2, "101010", "m2", 100.05, 33.33},
        {"three decimals without a step", 3, 10.00, 0, false, 3, "101010", "m2", 9.999, 3.33},
        {"a step below 0 reads as the default", 3, 100.00, -0.05, false, 2, "101010", "m2", 99.99,
         33.33},
        {"a hair above a multiple stays with upward rounding", 1, 33.33 + 1e-11, 0.01, true, 2,
         "101010", "m2", 33.33, 33.33},
        {"a zero quantity is not rounded", 0, 100.004, 0.05, true, 2, "101010", "m2", 100.004, 0},
        {"a lump sum keeps its amount", 3, 100.00, 0.05, true, 2, "101010", "EUR", 100.00, 1},
        {"a one-off cost keeps its amount", 3, 100.00, 0.05, true, 2, "910010", "m2", 100.00, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a document without the figures of the one before, so the fixture is
        // taken down, its data folder removed and everything set up again. The test framework's
        // own TearDown then closes the last case.
        TearDown();
        fs::remove_all(data_);
        SetUp();
        // The exact comparison of doubles works for steps written with the same literal as in the
        // list. Steps that are not listed are put into the locals further down, after the OK.
        const bool listed =
            std::any_of(tarnok::afronding_steps.begin(), tarnok::afronding_steps.end(),
                        [&](const auto& s) { return s.second == c.step; });
        properties_ok([&](tarnok::calculation_properties& p) {
            p.decimals = c.decimals;
            if (listed) p.afronding = c.step;
            p.afrondingboven = c.upward;
        });
        // No list offers a step of 0 or below, nor does an opening read one: the engine's
        // own guard against it.
        if (!listed) locals().calc_afronding = c.step;
        // The unit and then the quantity typed on the item's text row.
        const long head = add_item(c.item, 0);
        // head + 1 is the item's text row. The figures are entered there, but it is the head row
        // that is read back below, so each entry must also reach the head.
        tarnok::document::store_unit(at(head + 1), c.unit);
        calc().sethoeveelheid(at(head + 1), 0, c.quantity, {});
        calc().setinschrijfbedrag(at(head + 1), c.amount);
        EXPECT_NEAR(number(head, "calcbedrag"), c.stored_amount, 1e-9);
        EXPECT_DOUBLE_EQ(number(head, "prijs"), c.stored_price);
        // Storing the amount writes to the head row and must bring the table back to the row it
        // was called on.
        EXPECT_EQ(doc().recno(), head + 1);
    }
}

// 3 x 1.116 = 3.348 becomes 3.35 and 2 x 0.333 = 0.666 becomes 0.67, together 4.02. Rounding just
// the sum, 4.014, would give 4.01.
TEST_F(item_prices, each_line_is_rounded_by_itself)
{
    properties_ok([](tarnok::calculation_properties& p) { p.decimals = 3; });
    const long head = add_item("101010", 1);
    add_line("101010", "X1", 3, {{"prijs", 1.116}});
    add_line("101010", "X2", 2, {{"prijs", 0.333}});
    at(head);
    calc().prijsovernemen(0, false, true, false);
    EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), 4.02);
}

// One refresh on the main item covers its package and its sub-item 101011, but not the next item
// 101020, whose typed 5 stays although its line comes to 7.
TEST_F(item_prices, packages_and_sub_items_take_their_own_totals)
{
    properties_ok([](tarnok::calculation_properties& p) { p.decimals = 3; });
    const long head = add_item("101010", 1);
    const long pack = add_line("101010", "", 1, {{"aard_regel", "W"}, {"wpakket", "P1"}});
    add_line("101010", "X1", 1, {{"prijs", 10.004}, {"wpakket", "P1"}});
    add_line("101010", "X2", 1, {{"prijs", 10.004}, {"wpakket", "P1"}});
    const long sub = add_item("101011", 3);
    add_line("101011", "X3", 1, {{"prijs", 10.00}});
    const long next = add_item("101020", 1);
    typed(*this).type_amount("101020", 5);
    add_line("101020", "X4", 1, {{"prijs", 7.0}});
    at(head);
    calc().prijsovernemen(0, false, true, false);
    // Both lines of 10.004 are rounded to 10.00 before they are added; the unrounded sum of 20.008
    // would have given 20.01.
    EXPECT_DOUBLE_EQ(number(pack, "calcbedrag"), 20.00);
    // 10.00 / 3 is 3.33 when rounded, and 3 x 3.33 = 9.99.
    EXPECT_DOUBLE_EQ(number(sub, "calcbedrag"), 9.99);
    // 20.00 from the package and 10.00 from the sub-item's line. The main item takes the
    // sub-item's build-up and not its rounded 9.99, which would give 29.99.
    EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), 30.00);
    EXPECT_DOUBLE_EQ(number(next, "calcbedrag"), 5.0);
    // Started from the sub-item's text row, the refresh must come to the same main amount and
    // again leave the next item alone.
    at(sub + 1);
    calc().prijsovernemen(0, false, true, false);
    EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), 30.00);
    EXPECT_DOUBLE_EQ(number(next, "calcbedrag"), 5.0);
}

// An amount typed on a sub-item (in its price or amount column) takes the main item's
// build-up over only while the prices follow the tariffs; otherwise the amounts typed on
// the main item and its sub-item, in either order, stand.
TEST_F(item_prices, typed_amounts_of_a_main_item_and_its_sub_item)
{
    // `automatic` goes into iscalcauto: in these cases 1 keeps typed prices and 2 lets the prices
    // follow the tariffs.
    struct typing_case
    {
        const char* why;
        int automatic;
        bool sub_first, by_price, with_line;
        double main, sub;
    };
    // The main item is 2 x 50 = 100 and the sub-item 1 x 40. In the last case both give way to the
    // single line of 10 under the sub-item.
    const typing_case cases[] = {
        {"typed prices, the sub-item after", 1, false, false, false, 100, 40},
        {"typed prices, the sub-item first", 1, true, false, false, 100, 40},
        {"typed prices, the sub-item's price column", 1, false, true, false, 100, 40},
        {"typed prices and a build-up line", 1, false, false, true, 100, 40},
        {"prices follow the tariffs: the build-up", 2, false, false, true, 10, 10},
    };
    for (const typing_case& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        fs::remove_all(data_);
        SetUp();
        properties_ok([&](tarnok::calculation_properties& p) { p.iscalcauto = c.automatic; });
        const long main = add_item("101010", 2);
        const long sub = add_item("101011", 1);
        if (c.with_line) add_line("101011", "X3", 1, {{"prijs", 10.0}});
        const auto type_sub = [&] {
            // The sub-item has a quantity of 1, so 40 typed as a price or as an amount must lead
            // to the same stored amount.
            if (c.by_price)
                typed(*this).type_unit_price("101011", 40);
            else
                typed(*this).type_amount("101011", 40);
        };
        // type_sub runs exactly once, before or after the main item's price, as the case asks.
        if (c.sub_first) type_sub();
        typed(*this).type_unit_price("101010", 50);
        if (!c.sub_first) type_sub();
        EXPECT_DOUBLE_EQ(number(main, "calcbedrag"), c.main);
        EXPECT_DOUBLE_EQ(number(sub, "calcbedrag"), c.sub);
    }
}

// A refresh that finds every amount as it left it writes none of them again, so that what
// is kept of the fields (the tariff-range lines, the main items) stays valid.
TEST_F(item_prices, a_refresh_that_changes_nothing_writes_no_amount)
{
    // The items cover several kinds of amount: a package, a sub-item whose 10 does not divide
    // evenly by its quantity of 3, and a tail item with a price typed on it.
    const long head = add_item("101010", 2);
    add_line("101010", "", 1, {{"aard_regel", "W"}, {"wpakket", "P1"}});
    add_line("101010", "X1", 1, {{"prijs", 10.0}, {"wpakket", "P1"}});
    add_item("101011", 3);
    add_line("101011", "X3", 1, {{"prijs", 10.0}});
    add_item("929990", 0);
    typed(*this).type_unit_price("929990", 8);
    // This first round may write; it brings the amounts to their final state. Stamps taken before
    // it would differ for good reason.
    calc().inschrijfprijzenrefresh("", "", true, "", false);
    calc().recalcall();
    ASSERT_DOUBLE_EQ(number(head, "calcbedrag"), 20.0);
    xbase::table& t = doc();
    // A stamp belongs to a field of the table and not to one row, so a single amount written again
    // in any item would show. Equal values alone would not prove that nothing was written.
    std::vector<std::uint64_t> before;
    for (const char* f : {"calcbedrag", "insbedrag", "prijs", "hoeveelhd"})
        before.push_back(t.field_stamp(t.field_index(f)));
    calc().inschrijfprijzenrefresh("", "", true, "", false);
    calc().recalcall();
    std::vector<std::uint64_t> after;
    for (const char* f : {"calcbedrag", "insbedrag", "prijs", "hoeveelhd"})
        after.push_back(t.field_stamp(t.field_index(f)));
    EXPECT_EQ(after, before);
    EXPECT_DOUBLE_EQ(number(head, "calcbedrag"), 20.0);
}

// A pass asks the master data for a tariff once; a master price this program changes while
// the pass runs counts from there on, as it does when every line asks again.
TEST_F(item_prices, a_master_price_changed_during_a_refresh_counts_for_the_items_after_it)
{
    // The engine reports each item through status(), which gives the test a place to change the
    // master price in the middle of a pass.
    struct changing_window : tarnok::calc_window
    {
        std::function<void(const std::string&)> on_status;
        void status(const std::string& message) override
        {
            if (on_status) on_status(message);
        }
    } window;
    make_engine(&window);
    const long first = add_item("101010", 1);
    add_line("101010", "T100", 1);
    const long second = add_item("101020", 1);
    add_line("101020", "T100", 1);
    add_line("101020", "T100", 2);
    follow_master_price("T100");
    // The message for 101020 comes before its lines are priced, so the new price of 50 holds for
    // both of them while 101010 is already done.
    window.on_status = [&](const std::string& message) {
        if (message == "Post 101020 doorrekenen") set_element_price("T100", 50);
    };
    calc().inschrijfprijzenrefresh("", "", true, "", false);
    EXPECT_DOUBLE_EQ(number(first, "calcbedrag"), 45);
    // 50 x (1 + 2). A price remembered from the first item would give 45 x 3 = 135.
    EXPECT_DOUBLE_EQ(number(second, "calcbedrag"), 150);
}

// Three items whose typed amount a refresh must not replace: one marked as fixed, a provisional
// sum, and one whose build-up comes to 0.
TEST_F(item_prices, fixed_items_provisional_sums_and_empty_build_ups_keep_their_amounts)
{
    const long fixed = add_item("101010", 1);
    typed(*this).type_amount("101010", 50);
    // The fixed mark typed in its cell: the head and the text row take it.
    at(fixed);
    ASSERT_TRUE(tarnok::document::store_fixed_mark(doc()));
    add_line("101010", "X1", 1, {{"prijs", 7.0}});
    const long sum = add_item("950010", 1);
    typed(*this).type_amount("950010", 60);
    add_line("950010", "X2", 1, {{"prijs", 7.0}});
    const long empty = add_item("101020", 2);
    typed(*this).type_amount("101020", 70);
    // The line has a price but a quantity of 0, so there is a build-up and it is worth nothing.
    const long zero = add_line("101020", "X3", 0, {{"prijs", 7.0}});
    at(zero);
    calc().inschrijfprijzenrefresh("", "", true, "", false);
    EXPECT_DOUBLE_EQ(number(fixed, "calcbedrag"), 50.0);
    EXPECT_DOUBLE_EQ(number(fixed, "prijs"), 50.0);
    EXPECT_DOUBLE_EQ(number(sum, "calcbedrag"), 60.0);
    EXPECT_DOUBLE_EQ(number(empty, "calcbedrag"), 70.0);
    // The refresh passes through the whole document and returns to the row it started from, which
    // the next call depends on.
    EXPECT_EQ(doc().recno(), zero);
    // Still on the line of 101020. With the last argument true an empty build-up is taken over as
    // well, and the typed 70 becomes 0.
    calc().prijsovernemen(0, false, true, true);
    EXPECT_DOUBLE_EQ(number(empty, "calcbedrag"), 0);
}

// The tariff is compared as the beginning of a number: "1234" finds the line of 12345 and not that
// of 999, so item 101020 is never priced and stays at 0.
TEST_F(item_prices, a_tariff_refreshes_the_items_that_use_it_or_a_longer_number)
{
    const long a = add_item("101010", 1);
    add_line("101010", "12345", 1, {{"prijs", 3.0}});
    const long b = add_item("101020", 1);
    add_line("101020", "999", 1, {{"prijs", 4.0}});
    calc().inschrijfprijzenrefresh("", "", true, "1234", false);
    EXPECT_DOUBLE_EQ(number(a, "calcbedrag"), 3.0);
    EXPECT_DOUBLE_EQ(number(b, "calcbedrag"), 0.0);
}

// Only as many characters as the bound has are compared. For "1000", item 100010 counts as 1000
// and is inside, while 100110 counts as 1001 and is outside.
TEST_F(item_prices, a_range_compares_over_the_bounds_length)
{
    const long a = add_item("100010", 1);
    add_line("100010", "X1", 1, {{"prijs", 3.0}});
    const long b = add_item("100110", 1);
    add_line("100110", "X2", 1, {{"prijs", 4.0}});
    calc().inschrijfprijzenrefresh("000000", "1000", true, "", false);
    EXPECT_DOUBLE_EQ(number(a, "calcbedrag"), 3.0);
    EXPECT_DOUBLE_EQ(number(b, "calcbedrag"), 0.0);
}

// Turns the undo calls into lines of text in the order they come, so that a test can compare a
// whole step at once.
class recording_undo : public tarnok::undo_interface
{
public:
    void nieuw(const std::string& caption) override { steps.push_back("nieuw " + caption); }
    void nieuweactie(std::string_view kind, std::string_view part, std::string_view key,
                     bool) override
    {
        // The flag that comes with an action is not recorded.
        steps.push_back(std::string(kind) + " " + std::string(part) + " " + std::string(key));
    }
    void nieuwafsluiten() override { steps.push_back("afsluiten"); }
    void nieuwwissen() override {}
    std::vector<std::string> steps;
};

// Gives the same answer to each question and keeps what was asked; the answer is no until a test
// changes it.
class answering_window : public tarnok::calc_window
{
public:
    bool ask_yes_no(const std::string& q, const std::string& title) override
    {
        asked.push_back(title + ": " + q);
        return answer;
    }
    tarnok::undo_interface* undo() override { return &journal; }
    bool answer = false;
    std::vector<std::string> asked;
    recording_undo journal;
};

TEST_F(item_prices, the_question_answered_no_changes_nothing)
{
    answering_window w;
    make_engine(&w);
    const long a = add_item("101010", 1);
    typed(*this).type_amount("101010", 1);
    add_line("101010", "X", 2, {{"prijs", 3.0}});
    const long b = add_item("101011", 1);
    add_line("101011", "X", 1, {{"prijs", 3.0}});
    // Typing the amount above may have recorded steps of its own, and the check below is for an
    // empty list.
    w.journal.steps.clear();
    EXPECT_FALSE(calc().inschrijfprijzenrefresh());
    EXPECT_EQ(w.asked, (std::vector<std::string>{
                           "Inschrijfprijzen: Alle inschrijfprijzen aanpassen aan de tarieven?"}));
    EXPECT_DOUBLE_EQ(number(a, "calcbedrag"), 1.0);
    EXPECT_TRUE(w.journal.steps.empty());
    w.answer = true;
    // Now a is its own line of 2 x 3 plus the 3 of sub-item 101011, together 9. Both items are
    // recorded within one undo step.
    EXPECT_TRUE(calc().inschrijfprijzenrefresh());
    EXPECT_DOUBLE_EQ(number(a, "calcbedrag"), 9.0);
    EXPECT_DOUBLE_EQ(number(b, "calcbedrag"), 3.0);
    EXPECT_EQ(w.journal.steps, (std::vector<std::string>{"nieuw Inschrijfprijzen aanpassen",
                                                         "DOORREKENEN 23 101010",
                                                         "DOORREKENEN 23 101011", "afsluiten"}));
}

TEST_F(item_prices, retrievebedrag_reads_the_line_price_or_the_item_amount)
{
    const long head = add_item("101010", 1);
    typed(*this).type_amount("101010", 12.5);
    const long line = add_line("101010", "X", 2, {{"prijs", 3.0}, {"perc1", 10.0}});
    // The price with its 10 percent surcharge, 3.0 x 1.1 = 3.3, is for one unit: the line's
    // quantity of 2 is not counted in.
    EXPECT_DOUBLE_EQ(calc().retrievebedrag(at(line)), 3.3);
    // On the text row the amount comes from the item, and the table stays on that row.
    EXPECT_DOUBLE_EQ(calc().retrievebedrag(at(head + 1)), 12.5);
    EXPECT_EQ(doc().recno(), head + 1);
}

} // namespace
} // namespace calc_test

namespace calc_test {
namespace {

// Counts the requests to spread the budget and leaves everything else to the neutral
// administration.
class counting_admi : public tarnok::neutral_admi
{
public:
    void recalcbudget() override { ++budgets; }
    int budgets = 0;
};

// The first deficode row of an item the drop inserted, its head rows lost as in a damaged
// document.
long headless_row(calc_fixture& f, const std::string& item)
{
    f.add_item(item, 0);
    xbase::table& t = f.doc();
    std::vector<long> heads;
    // Record numbers start at 1, so 0 can stand for a row not found yet.
    long first = 0;
    for (t.go_top(); !t.eof(); t.skip(1)) {
        const std::string code = text::rtrim(t.get("indicatief").as_string());
        if (code == item + "00")
            heads.push_back(t.recno());
        else if (!first && code.starts_with(item))
            first = t.recno();
    }
    // The head rows are removed after the scan, so that the loop does not delete the row it is
    // standing on. The record number in `first` stays valid, as removing a row does not renumber
    // the others.
    for (const long row : heads) {
        t.go(row);
        t.remove();
    }
    return first;
}

class administration_window : public tarnok::calc_window
{
public:
    tarnok::admi* administration() override { return &admi; }
    counting_admi admi;
};

// Each way an item's amount changes lets the administration spread it over its budget
// lines once, also when the head row is missing.
TEST_F(item_prices, a_changed_item_amount_lets_the_administration_spread_it_once)
{
    administration_window w;
    make_engine(&w);
    const long head = add_item("101010", 2);
    typed(*this).type_amount("101010", 10);
    add_line("101010", "X", 1, {{"prijs", 3.0}});
    const long orphan = headless_row(*this, "101020");
    // The changes run in this order on one document and build on each other: the administration
    // amount of 8 set by the second is what the third doubles.
    const struct
    {
        const char* reason;
        std::function<void()> change;
    } cases[] = {
        {"an amount", [&] { calc().setinschrijfbedrag(at(head + 1), 12.0); }},
        {"an administration amount", [&] { calc().setinschrijfbedragadmi(at(head + 1), 8.0); }},
        {"a typed item quantity", [&] { calc().sethoeveelheid(at(head + 1), 2, 4, "4"); }},
        {"an amount without a head row", [&] { calc().setinschrijfbedrag(at(orphan), 5.0); }},
        {"an administration amount without a head row",
         [&] { calc().setinschrijfbedragadmi(at(orphan), 5.0); }},
    };
    for (const auto& c : cases) {
        // Set back before each change, so that exactly one call is counted for it: none would
        // leave the budget lines stale, and two would spread the amount twice.
        w.admi.budgets = 0;
        c.change();
        EXPECT_EQ(w.admi.budgets, 1) << c.reason;
    }
    // The doubled quantity doubled the administration amount as well.
    EXPECT_DOUBLE_EQ(number(head, "admibedrag"), 16.0);
    // The quantity went from 2 to 4, and the administration amount from 8 to 16 along with it.
    EXPECT_DOUBLE_EQ(number(head, "hoeveelhd"), 4.0);
}

// A percentage tail item recomputes the totals when it is stored, also when its head row
// is missing and nothing is written.
TEST_F(item_prices, a_tail_row_without_its_head_row_still_recomputes_the_totals)
{
    add_item("101010", 1);
    typed(*this).type_amount("101010", 100);
    const long orphan = headless_row(*this, "929990");
    // A total that is plainly wrong. If storing on the tail row did not recompute, 999 would
    // remain; a recomputation gives the 100 of item 101010.
    locals().s_totaal = 999;
    calc().setinschrijfbedrag(at(orphan), 5.0);
    EXPECT_DOUBLE_EQ(locals().s_totaal, 100.0);
}

} // namespace
} // namespace calc_test

namespace calc_test {
namespace {

// A bulk refresh shows the busy pointer while it runs, and a contract variation of an item
// is not re-priced from the build-up it shares its number with.
class pointer_window : public tarnok::calc_window
{
public:
    // Keeps the order of the calls, so that a pointer left busy or set twice shows in the list.
    void set_busy(bool busy) override { pointer.push_back(busy ? "busy" : "idle"); }
    std::vector<std::string> pointer;
};

TEST_F(item_prices, a_refresh_is_busy_while_it_runs_and_leaves_variations_alone)
{
    pointer_window w;
    make_engine(&w);
    const long original = add_item("101010", 1);
    add_line("101010", "X1", 1, {{"prijs", 3.0}});
    const long variation = add_item("101010", 1, {{"versie_rb", "*"}});
    {
        // The typed entry lasts to the end of this block, so that it is over before the refreshes
        // below begin.
        const tarnok::typed_entry entered(calc());
        calc().setinschrijfbedrag(at(variation), 50.0);
    }
    // Once for the whole document and once for a tariff, where "X" finds the line X1 by its
    // beginning. Both ways must price the original at 3 and leave the variation at its 50.
    for (const char* tariff : {"", "X"}) {
        w.pointer.clear();
        calc().inschrijfprijzenrefresh("", "", true, tariff, false);
        EXPECT_DOUBLE_EQ(number(original, "calcbedrag"), 3.0) << tariff;
        EXPECT_DOUBLE_EQ(number(variation, "calcbedrag"), 50.0) << tariff;
        EXPECT_EQ(w.pointer, (std::vector<std::string>{"busy", "idle"})) << tariff;
    }
}

} // namespace
} // namespace calc_test
