/*
 * Checks the build-up rows of an element: how typed figures recompute each other, which components
 * are refused, and where the table stands after a deletion. The fixture enters element W200 with a
 * single row for T100 through details_entry, and the tests edit that row or add others beside it.
 * Figures are typed directly through edit_build_up, while sets, levels and numbers go through
 * store_build_up, which also applies the refusals. Within a test the steps build on one another,
 * because each edit starts from what the previous one left in the row.
 */
#include "details_entry.h"
#include "sample_tables.h"

#include "masterdata/build_up.h"
#include "platform/text/strings.h"

namespace masterdata_test {
namespace {

using tarnok::build_up_cell;

class build_up : public sample_tables
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the entries below are written through s_ into
        // its tables.
        sample_tables::SetUp();
        details_entry::enter_element(s_, {0, "01", "W200"});
        row_ = details_entry::enter_build_up(s_, w200, {{0, "00", "T100"}});
        // enter_build_up answers 0 when the element is not found or a cell is refused, and without
        // a row no test here means anything.
        ASSERT_NE(row_, 0);
    }
    // Types into a cell of the row and answers the row's quantity and production.
    std::pair<double, double> type(build_up_cell cell, const std::string& typed,
                                   double element_quantity = 10)
    {
        // Goes back to the row before each edit, so a test may move pm in between.
        pm().go(row_);
        // The whole result is kept in last_, so that a test can still ask for changed or accepted
        // after comparing the returned pair.
        last_ = tarnok::edit_build_up(pm(), element_quantity, cell, typed);
        return {pm().get("hoeveelhd").as_number(), pm().get("productie").as_number()};
    }
    const tarnok::element_key_parts w200{0, "01", "W200"};
    // Record number in pm of the T100 row, which is the first row of W200.
    long row_ = 0;
    tarnok::build_up_edit last_;
};

TEST_F(build_up, quantity_and_production_stay_reciprocal_through_basis_and_frame)
{
    // The figures follow quantity = basis x frame / production, with the element's own quantity of
    // 10 as basis: 10 / 2 = 5.
    EXPECT_EQ(type(build_up_cell::production, "2"), std::make_pair(5.0, 2.0));
    EXPECT_TRUE(last_.changed);
    // Frame 2 doubles the quantity, 10 x 2 / 2 = 10, and leaves production alone; basis 4 then
    // gives 4 x 2 / 2 = 4.
    EXPECT_EQ(type(build_up_cell::frame, "2"), std::make_pair(10.0, 2.0));
    EXPECT_EQ(type(build_up_cell::basis, "4"), std::make_pair(4.0, 2.0));
    EXPECT_EQ(type(build_up_cell::basis, "0"), std::make_pair(10.0, 2.0));   // own quantity again
    EXPECT_EQ(type(build_up_cell::quantity, "8"), std::make_pair(8.0, 2.5)); // 10 x 2 / 8
    EXPECT_EQ(type(build_up_cell::quantity, "8"), std::make_pair(8.0, 2.5));
    EXPECT_FALSE(last_.changed); // nothing recomputed differs
}

TEST_F(build_up, zeros_clear_or_keep_as_the_type_says)
{
    type(build_up_cell::production, "2");
    // A zero quantity clears production too instead of dividing by it, and a zero production does
    // the same to the quantity.
    EXPECT_EQ(type(build_up_cell::quantity, "0"), std::make_pair(0.0, 0.0));
    type(build_up_cell::production, "2");
    EXPECT_EQ(type(build_up_cell::production, "0"), std::make_pair(0.0, 0.0));
    EXPECT_EQ(type(build_up_cell::frame, "3"), std::make_pair(0.0, 0.0)); // production 0: kept
    type(build_up_cell::type, "L");
    // Under type L production stays at 1 whatever the quantity, so a zero typed here clears only
    // the quantity.
    EXPECT_EQ(type(build_up_cell::quantity, "0"), std::make_pair(0.0, 1.0));
    EXPECT_EQ(type(build_up_cell::quantity, "7"), std::make_pair(7.0, 1.0));
}

TEST_F(build_up, the_types_fix_their_figures_and_others_are_refused)
{
    // Frame 2 and production 4 bring the quantity to 10 x 2 / 4 = 5, the figure that type L must
    // keep below.
    type(build_up_cell::frame, "2");
    type(build_up_cell::production, "4");
    EXPECT_EQ(type(build_up_cell::type, "l"), std::make_pair(5.0, 1.0)); // quantity kept
    EXPECT_EQ(text::rtrim(pm().get("prodtype").as_string()), "L");
    EXPECT_EQ(pm().get("prod_kader").as_number(), 0);
    // Type T fixes the quantity as well, so the 5 kept under L becomes 1.
    EXPECT_EQ(type(build_up_cell::type, "t"), std::make_pair(1.0, 1.0));
    EXPECT_EQ(text::rtrim(pm().get("prodtype").as_string()), "T");
    type(build_up_cell::type, "x");
    EXPECT_FALSE(last_.accepted);
    EXPECT_EQ(text::rtrim(pm().get("prodtype").as_string()), "T");
}

TEST_F(build_up, components_that_may_not_be_used_are_named)
{
    // The refusal depends on dropped: a component with the element's own number on another level
    // passes when dropped but not when typed.
    const tarnok::element_key_parts w100{0, "01", "W100"}, t100{0, "00", "T100"};
    struct row
    {
        const char* why;
        tarnok::element_key_parts composite, component;
        bool dropped;
        std::string refusal;
    };
    const std::string self = "U kunt niet een element onderbouwen met hetzelfde element";
    const std::vector<row> cases = {
        {"a free tariff",
         w100,
         {0, "00", "T199"},
         true,
         "U mag hier geen vrije tarieven gebruiken"},
        {"the element itself dropped", w100, w100, true, self},
        {"the same number of another level dropped", w100, {0, "00", "W100"}, true, ""},
        {"the own number typed", w100, {0, "00", "W100"}, false, self},
        {"a cycle: W100 already uses T100", t100, w100, true,
         "Dit element gebruikt het element zelf al in zijn onderbouwing"},
        {"an ordinary component", w100, {0, "00", "T300"}, true, ""},
    };
    for (const auto& r : cases)
        EXPECT_EQ(tarnok::component_refusal(s_, r.composite, r.component, r.dropped), r.refusal)
            << r.why;
}

TEST_F(build_up, a_typed_set_or_level_that_leads_back_or_to_the_element_itself_is_refused)
{
    // Adding W200 under W100 closes half of a loop; it becomes a cycle once a row of W200 points
    // at W100 on level 01.
    const tarnok::element_key_parts w100{0, "01", "W100"};
    // W100 uses W200, and W200 a W100 of level 00 and a W200 of level 00 dropped on it.
    ASSERT_NE(details_entry::enter_build_up(s_, w100, {{0, "01", "W200"}}), 0);
    const long back = details_entry::enter_build_up(s_, w200, {{0, "00", "W100"}});
    ASSERT_NE(back, 0);
    // As a drop adds it, after its check lets another level's W200 pass (tari shows W200).
    ASSERT_EQ(tarnok::component_refusal(s_, w200, {0, "00", "W200"}, true), "");
    // Added directly, because enter_build_up types the number into its cell, and W200's own number
    // is refused there.
    const long self = tarnok::add_build_up_row(pm(), w200, {0, "00", "W200"}, "");
    const std::string cycle = "Dit element gebruikt het element zelf al in zijn onderbouwing";
    const std::string own = "U kunt niet een element onderbouwen met hetzelfde element";
    using field = tarnok::build_up_field;
    // The last two members are the level and set the row must hold afterwards: the old values
    // after a refusal, the typed one otherwise. Cases share rows, so their order matters: "back"
    // is still on level 00 for the first case and moves to 02 in the second.
    struct
    {
        const char* why;
        long row;
        field typed_in;
        const char* typed;
        std::string refusal;
        const char* level;
        double set;
    } cases[] = {
        {"the level of W100 that uses W200", back, field::level, "01", cycle, "00", 0},
        {"a level of its own", back, field::level, "02", "", "02", 0},
        {"W200 itself by its level", self, field::level, "01", own, "00", 0},
        {"W200 of another set", self, field::set, "4", "", "00", 4},
        {"the own number typed", row_, field::number, "W200", own, "00", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        pm().go(c.row);
        const tarnok::typed_build_up r = tarnok::store_build_up(s_, tari(), c.typed_in, c.typed);
        EXPECT_EQ(r.refusal, c.refusal);
        // A refusal text and a stored value exclude each other.
        EXPECT_EQ(r.stored, c.refusal.empty());
        EXPECT_EQ(text::rtrim(pm().get("tnivo").as_string()), c.level);
        EXPECT_EQ(pm().get("tcalcset").as_number(), c.set);
    }
}

TEST_F(build_up, a_deleted_row_leaves_the_table_on_a_row_of_the_same_element)
{
    // W200 now has three rows, T100, T200 and T300, and deletion starts in the middle so that
    // there is a neighbour on both sides.
    const long second = details_entry::enter_build_up(s_, w200, {{0, "00", "T200"}});
    const long third = details_entry::enter_build_up(s_, w200, {{0, "00", "T300"}});
    pm().go(second);
    ASSERT_TRUE(tarnok::delete_build_up_row(pm(), w200));
    EXPECT_EQ(pm().recno(), row_); // the one before
    ASSERT_TRUE(tarnok::delete_build_up_row(pm(), w200));
    EXPECT_EQ(pm().recno(), third); // none before: the next
    ASSERT_TRUE(tarnok::delete_build_up_row(pm(), w200));
    // With no row of W200 left, the table ends at end of file rather than on another element's
    // row.
    EXPECT_TRUE(pm().eof());
    pm().go(1); // W100's row
    // The key passed in guards the deletion: pm stands on a row of W100 while W200 is named, so
    // nothing is deleted.
    EXPECT_FALSE(tarnok::delete_build_up_row(pm(), w200));
    EXPECT_FALSE(pm().deleted());
}

} // namespace
} // namespace masterdata_test
