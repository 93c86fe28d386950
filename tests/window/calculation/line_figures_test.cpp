// The production, norm and cost-figure columns of build-up lines in a real window: what
// they show, and how a typed figure drives the line's quantity through the engine.

#include "../definitive_administration.h"
#include "calculation_window.h"
#include "document/typed_cells.h"

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class line_figures : public calculation_window
{
protected:
    // The estimate with those columns in a window wide enough to show them all beside the
    // text column.
    tarnok::frmbestek& open_wide(const std::string& columns)
    {
        tarnok::frmbestek& w = open();
        w.resize(1400, 600);
        w.formresize();
        QApplication::processEvents();
        into_estimate(w, columns);
        return w;
    }
};

const char* const figures = "postnr;posttekst;posthvrtarief;posteenheidtari;postaantaltarief;"
                            "postprodkader;postproductie;";

// The sample's T100 dragged onto item 010001 and onto a tail item of the new-item command;
// each production is typed into the line's cell.
TEST_F(line_figures, the_production_shows_its_decimals_and_letter_codes)
{
    const struct
    {
        const char* number;
        int decimals;
        const char* shown;
        bool left;
    } cases[] = {
        {"12,5", 5, "12,500", false},
        {"1,23456", 5, "1,23456", false},
        // The cell takes no more decimals than it shows: the rest of what is typed is refused.
        {"12,5", 7, "12,500", false},
        {"1,23456", 3, "1,234", false},
        {"P", 5, "P", true},
        {"N", 5, "N", true},
        {"T", 5, "T", true},
        {"L", 5, "L", true},
    };
    // The decimals are the installation's; a window takes them when it opens.
    for (const int decimals : {5, 7, 3}) {
        SCOPED_TRACE(decimals);
        start_with_settings(
            {.ini = "[calc]\ndecimalenproductie=" + std::to_string(decimals) + "\n"});
        tarnok::frmbestek& w = open_wide(std::string(figures) + "posthoeveelheid;");
        const long line = drop_tariff(w, row_of(w, "01000100", 1), "T100");
        for (const auto& c : cases) {
            if (c.decimals != decimals) continue;
            type_at(w, line, "postproductie", c.number);
            stand_on(w, line);
            EXPECT_EQ(shown(w, "postproductie"), c.shown) << c.number;
            EXPECT_EQ(shown_left(w, "postproductie"), c.left) << c.number;
        }
        if (decimals != 5) continue;
        // A tail item's plain line takes no production; with a tariff quantity it does.
        const long tail = new_item(w, "920001", "1");
        const long plain = drop_tariff(w, tail, "T100");
        const long by_hours = drop_tariff(w, tail, "T100");
        type_at(w, by_hours, "posthvrtarief", "2");
        stand_on(w, plain);
        EXPECT_EQ(shown(w, "postproductie"), "");
        EXPECT_FALSE(may_edit(w, "postproductie"));
        stand_on(w, by_hours);
        EXPECT_TRUE(may_edit(w, "postproductie"));
    }
}

// The quantity follows tariff units x basis / production (the frame dividing the
// production): typed in turn into the production, the tariff quantity, the units and the
// frame.
TEST_F(line_figures, typed_figures_drive_the_line_quantity)
{
    tarnok::frmbestek& w = open_wide(std::string(figures) + "posthoeveelheid;");
    const long line = drop_tariff(w, new_item(w, "010030", "100"), "T100");
    const struct
    {
        const char* id;
        const char* typed;
        const char* field;
        double stored, quantity;
    } steps[] = {
        {"postproductie", "20", "prod_norm", 20, 5},  // 1 x 100 / 20
        {"posthvrtarief", "40", "hvrtarief", 40, 2},  // 1 x 40 / 20
        {"postaantaltarief", "3", "aant_norm", 3, 6}, // 3 x 40 / 20
        {"postprodkader", "2", "prod_kader", 2, 12},  // 3 x 40 / (20 / 2)
    };
    for (const auto& s : steps) {
        stand_on(w, line);
        enter(w, s.id, s.typed);
        if (std::string(s.field) == "prod_norm") {
            EXPECT_EQ(text::val(text_of(w, line, s.field)), s.stored) << s.id;
        } else
            EXPECT_EQ(number_of(w, line, s.field), s.stored) << s.id;
        EXPECT_EQ(number_of(w, line, "hoeveelhd"), s.quantity) << s.id;
    }
    stand_on(w, line);
    EXPECT_EQ(shown(w, "postprodkader"), "2,00");
    EXPECT_EQ(shown(w, "postaantaltarief"), "3,000");
    // A letter typed in either case replaces the production: "T" is the number of units.
    enter(w, "postproductie", "t");
    EXPECT_EQ(text_of(w, line, "prod_norm"), "T");
    EXPECT_EQ(number_of(w, line, "hoeveelhd"), 3);
}

TEST_F(line_figures, zero_norms_show_as_the_column_writes_them_and_a_blocked_document_keeps_them)
{
    tarnok::frmbestek& w = open_wide(figures);
    const long line = drop_tariff(w, row_of(w, "01000100", 1), "T100");
    // A dropped line has a frame of one, typed to zero here.
    type_at(w, line, "postproductie", "4");
    type_at(w, line, "postprodkader", "0");
    {
        // No units at all: the engine gives every line it computes one (a 0 typed in the
        // cell comes back as 1), so only documents of older versions hold such a line.
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(line);
        t.set("aant_norm", xbase::value(0.0));
    }
    stand_on(w, line);
    EXPECT_EQ(shown(w, "postaantaltarief"), "0,000");
    EXPECT_EQ(shown(w, "postprodkader"), "");
    EXPECT_EQ(shown(w, "posthvrtarief"), "");
    enter(w, "posteenheidtari", "uur");
    EXPECT_EQ(text_of(w, line, "eenheidtar"), "uur");
    ASSERT_TRUE(window_test::into_definitive_administration(w, answer_properties_, true));
    into_estimate(w, figures);
    stand_on(w, line);
    for (const char* id : {"postaantaltarief", "postprodkader", "posthvrtarief", "postproductie"})
        EXPECT_FALSE(may_edit(w, id)) << id;
    EXPECT_TRUE(may_edit(w, "posteenheidtari"));
}

// A work package's production recomputes its lines with a letter norm only; retyping the
// same production on a linked line keeps the link, another value removes it. The sample's
// package W100 (T100 and T200 at a production of 20) is dragged onto an item; the package's
// quantity and T100's letter norm are typed.
TEST_F(line_figures, a_package_production_moves_its_letter_lines_and_a_new_value_unlinks)
{
    tarnok::frmbestek& w = open_wide(std::string(figures) + "posthoeveelheid;");
    const long item = new_item(w, "010030", "100");
    stand_on(w, item);
    window_test::drop_tree_entry(w, app_->global.get(), "W100", "01", y_of(w, item));
    const long head = row_of(w, "010030CC", 1, ""), letter = row_of(w, "010030CC", 1, "T100"),
               linked = row_of(w, "010030CC", 1, "T200");
    ASSERT_GT(head, 0) << "the package's head line";
    ASSERT_GT(letter, 0);
    ASSERT_GT(linked, 0);
    type_at(w, head, "posthoeveelheid", "50");
    type_at(w, letter, "postproductie", "P");
    {
        // A link to a name of the document's linked workbook, as the workbook link's choice
        // stores it; the choosing form needs that workbook.
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(linked);
        tarnok::document::store_link_name(t, "Blad1!A1");
    }
    const double numeric = number_of(w, linked, "hoeveelhd");
    ASSERT_GT(numeric, 0);
    stand_on(w, head);
    enter(w, "postproductie", "25");
    EXPECT_EQ(number_of(w, letter, "hoeveelhd"), 2) << "50 / 25";
    EXPECT_EQ(number_of(w, linked, "hoeveelhd"), numeric) << "a numeric norm is not recomputed";

    stand_on(w, linked);
    enter(w, "postproductie", "20");
    EXPECT_EQ(text_of(w, linked, "excelname"), "Blad1!A1");
    stand_on(w, linked);
    enter(w, "postproductie", "10");
    EXPECT_EQ(text_of(w, linked, "excelname"), "");
}

// The cost figures: item scans over the item (a main item with its sub-items), bare prices
// without the tariff list's surcharge, the line's share of its item. The items come from
// the new-item command, their lines are the sample's T100 (45,00) and T200 (95,00 plus 5 %)
// dragged from the explorer, and figures and the list's surcharge of 10 % are typed.
TEST_F(line_figures, cost_figures_scan_the_item_or_show_the_line)
{
    tarnok::frmbestek& w = open_wide("postnr;posttekst;posthoeveelheid;posthvrtarief;");
    const long main = new_item(w, "010010", "10");
    type_at(w, drop_tariff(w, main, "T100"), "posthoeveelheid", "2");
    // Plan rows between the item's lines and its sub-item's: no costs, no end.
    add_plan_rows(w, "010010");
    type_at(w, drop_tariff(w, new_item(w, "010011", "5"), "T200"), "posthoeveelheid", "1");
    const long by_hours = drop_tariff(w, new_item(w, "010020", ""), "T100");
    type_at(w, by_hours, "posthvrtarief", "4");
    type_at(w, by_hours, "posthoeveelheid", "1");
    choose_columns_on(w, "tariefnr;posttekst;tariefperc;", "80");
    type_at(w, list_row_of(w, "T100"), "tariefperc", "10");
    into_estimate(w, "postnr;posttekst;postkaleprijs;postkalekostprijs;postkostprijs;"
                     "postdeelprijs;postdeelprijs2;");
    const struct
    {
        const char* reason;
        const char* key;
        const char* number;
        const char* kostprijs;
        const char* kalekostprijs;
        const char* kaleprijs;
        const char* deelprijs;
        const char* deelprijs2;
    } cases[] = {
        // 49,50 x 2 + 99,75 x 1; bare 45 x 2 + 99,75 = 189,75, per unit 18,98 x 10.
        {"a main item with its sub-item", "01001000", "*", "198,75", "189,80", "18,98", "", ""},
        {"a sub-item alone", "01001100", "*", "99,75", "99,75", "19,95", "", ""},
        {"an item of quantity 0", "01002000", "*", "49,50", "45,00", "0,00", "", ""},
        {"a tariff line: bare price, share of the item", "010010CC", "T100", "", "90,00", "45,00",
         "9,90", ""},
        {"a tariff quantity gives the tariff's part price", "010020CC", "T100", "", "45,00",
         "45,00", "0,00", "12,38"},
    };
    for (const auto& c : cases) {
        stand_on(w, row_of(w, c.key, 1, c.number));
        EXPECT_EQ(shown(w, "postkostprijs"), c.kostprijs) << c.reason;
        EXPECT_EQ(shown(w, "postkalekostprijs"), c.kalekostprijs) << c.reason;
        EXPECT_EQ(shown(w, "postkaleprijs"), c.kaleprijs) << c.reason;
        EXPECT_EQ(shown(w, "postdeelprijs"), c.deelprijs) << c.reason;
        EXPECT_EQ(shown(w, "postdeelprijs2"), c.deelprijs2) << c.reason;
        for (const char* id : {"postkostprijs", "postkaleprijs", "postdeelprijs"})
            EXPECT_FALSE(may_edit(w, id)) << id;
    }
}

} // namespace

namespace {

// In a layered build-up only the top lines count for the item: the lines below a line
// are part of its price. T100 is dragged onto the item and T200 typed below it with
// Ctrl+T, as a user does: in a build-up of one layer both lines count; put into layers
// first, T200 comes a layer below T100 and only T100 counts.
TEST_F(line_figures, a_layered_item_counts_its_top_lines_only)
{
    for (const bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "in layers" : "one layer");
        tarnok::frmbestek& w = open_wide("postnr;posttekst;posthoeveelheid;");
        const long top = drop_tariff(w, new_item(w, "010010", "1"), "T100");
        type_at(w, top, "posthoeveelheid", "2");
        if (layered) {
            w.grid().getcalc().converteernaarlagen(false);
            ASSERT_TRUE(w.window_locals().level);
            // The conversion reopened the table: the view's filter is set on it anew.
            w.scope();
        }
        stand_on(w, row_of(w, "010010CC", 1, "T100"));
        press(w, Qt::Key_T, Qt::ControlModifier);
        type(w, "T200");
        press(w, Qt::Key_Return);
        const long below = row_of(w, "010010CC", 1, "T200");
        ASSERT_GT(below, 0) << "the line typed below T100";
        if (layered) {
            ASSERT_EQ(number_of(w, below, "level"), 1) << "a layer below";
        }
        type_at(w, below, "posthoeveelheid", "1");
        into_estimate(w, "postnr;posttekst;postkalekostprijs;postkostprijs;");
        stand_on(w, row_of(w, "01001000", 1));
        EXPECT_EQ(shown(w, "postkostprijs"), layered ? "90,00" : "189,75");
    }
}

// The purchase percentage and purchase price are offered by the column chooser only where
// the installation's INI switches them on (section calc), as read at the program's start;
// a window takes them when it opens.
TEST_F(line_figures, the_purchase_columns_are_offered_where_the_installation_allows_them)
{
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "switched on" : "switched off");
        start_with_settings(
            {.ini = allowed ? "[calc]\nkolominkooppercentage=1\nkolominkoopprijs=1\n" : ""});
        tarnok::frmbestek& w = open_wide("postnr;posttekst;posthoeveelheid;");
        stand_on(w, row_of(w, "01000100", 1));
        const std::vector<std::string> offered = window_test::offered_columns(w);
        ASSERT_FALSE(offered.empty());
        for (const char* id : {"postperc1", "postinkoopprijs"})
            EXPECT_EQ(std::find(offered.begin(), offered.end(), id) != offered.end(), allowed)
                << id;
        if (allowed) {
            window_test::choose_columns(w,
                                        {"postnr", "posttekst", "postperc1", "postinkoopprijs"});
            EXPECT_GT(column(w, "postperc1").kolomnr, 0);
            EXPECT_GT(column(w, "postinkoopprijs").kolomnr, 0);
        }
    }
}

} // namespace
