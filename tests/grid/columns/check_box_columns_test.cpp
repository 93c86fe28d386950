// The check-box columns: where a box may be flipped, and the fixed-price box flipped by a
// key through the sheet.
#include "figure_columns_fixture.h"
#include "grid/columns/check_box_columns.h"
#include "platform/text/date.h"
#include "window/views/view_switch.h"

#include <gtest/gtest.h>

namespace {

// The standard document with a risk added to 010010 by Ctrl+Insert in the safety-plan module
// and the sample's inspection plan generated; point 2.2 of 010010 ticked today and general
// point 1.1 on 1 January 2020, as a click in their box ticks them.
class check_boxes : public columns_fixture
{
public:
    check_boxes()
    {
        // The column classes must be registered before `make_sheet` builds the sheet with its
        // layouts.
        tarnok::register_check_box_columns();
        window_plans plans(w);
        // The risk is added from the current row, so the table has to stand on the item first.
        at("2301001000", 1);
        plans.plan.addvgplanregel();
        if (!plans.plan.invoegenkeuringsplan(1)) throw std::logic_error("no inspection plan");
        at("23010010KP", 1, "2.2");
        tarnok::mouserouting::toggle_kpklaar(t(), "gebruiker", text::date::today());
        at("23000000KP", 1, "1.1");
        // A fixed day in the past, so this point counts as done earlier whenever the test runs.
        tarnok::mouserouting::toggle_kpklaar(t(), "gebruiker", text::date::from_ymd(2020, 1, 1));
        make_sheet();
    }
};

// Only asks whether the cell may be edited; no box is opened or flipped.
TEST(check_box_columns, a_box_may_be_flipped_where_the_row_shows_one)
{
    struct box_case
    {
        const char* reason;
        const char* layout;
        const char* id;
        const char* key;
        long line;
        // Tells apart plan rows that share a key and line number; when empty, `at` takes the first
        // row matching those two.
        const char* hoofdcode;
        bool editable;
    };
    const std::vector<box_case> cases{
        {"a risk row", "deel22", "vgselect", "23010010VG", 1, "1", true},
        {"a measure row of the risk", "deel22", "vgselect", "23010010VG", 1, "2", false},
        {"a point not done", "deel22", "kpklaar", "23010010KP", 1, "2.1", true},
        {"a point done today", "deel22", "kpklaar", "23010010KP", 1, "2.2", true},
        {"a point done on an earlier day", "deel22", "kpklaar", "23000000KP", 1, "1.1", false},
        {"checkable afterwards, whenever done", "deel22", "kpcontroleerbaar", "23000000KP", 1,
         "1.1", true},
        {"an item's text row", "deel22", "postvast", "2301001000", 1, "", true},
        {"an item's head row", "deel22", "postvast", "2301001000", 0, "", false},
        {"a heading", "deel22", "postvast", "230100  00", 1, "", false},
        {"not a plan row", "deel22", "kpklaar", "2301001000", 1, "", false},
    };
    for (const auto& c : cases) {
        // A new document for each case, so no row position or module is left over from the one
        // before.
        check_boxes f;
        tarnok::views::switch_module(f.l(), "KEUR");
        f.at(c.key, c.line, c.hoofdcode);
        EXPECT_EQ(f.cells->may_edit(f.cells->column(c.layout, c.id)), c.editable) << c.reason;
    }
}

TEST(check_box_columns, a_key_in_the_fixed_price_box_flips_the_item_rows)
{
    check_boxes f;
    tarnok::views::switch_module(f.l(), "CALC");
    f.at("2301001000", 1);
    // `open` throws for a column that is not shown on the row, so the box is first switched on in
    // the chooser.
    f.chooser_ok({"postnr", "posttekst", "postvast"});
    ASSERT_EQ(f.l().kolommencalc, "postnr;posttekst;postvast;");
    tarnok::kolom& k = f.cells->column("deel22", "postvast");
    // The first pass turns the box on, the second turns it off again.
    for (bool after : {true, false}) {
        // The checks below move the table to other rows, so each pass has to return to the item
        // before opening the cell.
        f.at("2301001000", 1);
        f.cells->open(k);
        EXPECT_TRUE(f.cells->key(' '));
        f.cells->leave();
        for (long line : {0L, 1L}) {
            f.at("2301001000", line);
            EXPECT_EQ(f.t().get("vast").as_logical(), after) << line;
        }
        f.at("2301002000", 1);
        EXPECT_FALSE(f.t().get("vast").as_logical()) << "another item";
    }
    // Neither flip leaves a step in the undo journal.
    EXPECT_TRUE(f.steps().empty());
}

} // namespace
