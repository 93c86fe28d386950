// The unit column: where a unit may be typed, how a store carries it through the item,
// and how it is drawn.
#include "../exchange_document.h"
#include "figure_columns_fixture.h"
#include "window/views/view_switch.h"

#include <gtest/gtest.h>

namespace {

// Each case runs on its own fixture, so a closed period or a switched module can't leak into the
// next one. Some keys appear twice on purpose: "2726010600" is editable until its period closes,
// "80T100" only until the module becomes ADMI, and "2301003000" until the administration is
// definitive. The row's key alone therefore doesn't settle the answer.
TEST(unit_column, may_edit_by_row_kind)
{
    struct edit_case
    {
        const char* reason;
        // Empty when the case needs no preparation. The loop tests it first, because calling an
        // empty std::function throws.
        std::function<void(columns_fixture&)> setup;
        const char* key;
        long line;
        bool editable;
    };
    const std::vector<edit_case> cases{
        {"a typed main item row", {}, "2301003000", 1, true},
        // The catalogue's own rows keep the catalogue's unit.
        {"a catalogue item row", {}, "2301001000", 1, false},
        {"a catalogue material line", {}, "2301001010", 1, false},
        {"a cost-split row", {}, "23010010FF", 1, false},
        {"a heading", {}, "230100  00", 1, false},
        {"a tail main item", {}, "2392001000", 1, false},
        {"a budget item", {}, "2399001000", 1, true},
        {"a fixed item", {}, "2301005000", 1, false},
        {"a claim", {}, "2726010600", 1, true},
        {"a claim in a closed period",
         [](auto& f) { f.w.close_period(text::date::from_ymd(2026, 1, 6)); }, "2726010600", 1,
         false},
        {"a tariff in the bestek", {}, "80T100", 1, true},
        {"a tariff in the administration",
         [](auto& f) { tarnok::views::switch_module(f.l(), "ADMI"); }, "80T100", 1, false},
        {"a form line", {}, "6010100010", 1, true},
        {"a calculation line", [](auto& f) { tarnok::views::switch_module(f.l(), "CALC"); },
         "23010010CC", 1, true},
        {"a typed main item of a definitive administration", [](auto& f) { f.definitive(); },
         "2301003000", 1, false},
    };
    for (const auto& c : cases) {
        columns_fixture f;
        if (c.setup) c.setup(f);
        // Only a key ending in "CC" is looked up with "T100" as well; "2301003000", for instance,
        // passes an empty third argument.
        f.at(c.key, c.line, std::string(c.key).ends_with("CC") ? "T100" : "");
        EXPECT_EQ(f.cells->may_edit(f.cells->column("deel22", "posteenheid")), c.editable)
            << c.reason;
    }
}

// Types a unit through the column, then reads back both the edited row and its head record, since
// the two can differ: the material line expects code L and quantity 0, its head V and 10.
TEST(unit_column, stores_the_unit_through_the_item)
{
    struct store_case
    {
        const char* reason;
        std::function<void(columns_fixture&)> setup;
        const char* key;
        const char* typed;
        // The text asked() must give after the store. An empty one also switches on the undo check
        // at the end of the loop.
        std::string message;
        // unit, code and quantity of the edited row and of the head record after
        std::string unit, code;
        double quantity;
        std::string head_unit, head_code;
        double head_quantity;
        // The client's exchange file of the document the standard document is typed into;
        // none: a new bestek of the 2010 template.
        std::function<std::string()> received{};
    };
    // The values are matched to the members by position, so a new member belongs at the end with a
    // default, as `received` has.
    const std::vector<store_case> cases{
        {"a new unit on an item", {}, "2301003000", "m2", "", "m2", "", 0.3, "m2", "", 0.3},
        {"EURO becomes EUR without a quantity",
         {},
         "2301003000",
         "euro",
         "",
         "EUR",
         "N",
         0,
         "EUR",
         "N",
         0},
        {"EUR refused in a 2015 agreement",
         {},
         "2301003000",
         "EUR",
         "Euro-posten zijn niet toegestaan in een raamovereenkomst of deelopdracht",
         "m",
         "",
         0.3,
         "m",
         "",
         0.3,
         framework_agreement_file},
        {"a sub-item gets the code I", {}, "2301001100", "m", "", "m", "I", 2, "m", "I", 2},
        {"a catalogue material line keeps its unit and code L",
         {},
         "2301001010",
         "kg",
         "",
         "m3",
         "L",
         0,
         "m3",
         "V",
         10},
    };
    for (const auto& c : cases) {
        // Declared before the fixture, so it is destroyed after it and the folder outlasts the
        // document made with it.
        QTemporaryDir read;
        const std::unique_ptr<columns_fixture> made =
            fixture_on<columns_fixture>(read, c.received);
        columns_fixture& f = *made;
        if (c.setup) c.setup(f);
        f.store("deel22", "posteenheid", c.key, 1, c.typed);
        EXPECT_EQ(f.asked(), c.message) << c.reason;
        f.at(c.key, 1);
        // One view serves both rows: it reads the record the table stands on, so the second at()
        // below moves it to the head.
        const tarnok::record_view r(f.t());
        EXPECT_EQ(r.text("eenheid"), c.unit) << c.reason;
        EXPECT_EQ(r.text("code_hvh"), c.code) << c.reason;
        EXPECT_DOUBLE_EQ(r.number("hoeveelhd"), c.quantity) << c.reason;
        f.at(std::string(c.key).substr(0, 8) + "00", 0);
        EXPECT_EQ(r.text("eenheid"), c.head_unit) << c.reason;
        EXPECT_EQ(r.text("code_hvh"), c.head_code) << c.reason;
        EXPECT_DOUBLE_EQ(r.number("hoeveelhd"), c.head_quantity) << c.reason;
        // Leaves out the refused EUR, which has a message, and the material line, the one case
        // expecting m3, where the typed kg isn't taken.
        if (c.message.empty() && c.unit != "m3") {
            EXPECT_EQ(f.steps(), (std::vector<std::string>{"Intypen: DIVERSE"})) << c.reason;
        }
    }
}

TEST(unit_column, a_form_unit_goes_to_the_other_forms_and_a_later_screen_line_splits_nothing)
{
    columns_fixture f;
    f.store("regmeerminderwerk1", "posteenheid", "6010100010", 1, "st");
    f.at("6020100010", 1);
    EXPECT_EQ(tarnok::record_view(f.t()).text("eenheid"), "st");
    // The step holds the typed line and the two forms rewritten, so undo restores all three.
    EXPECT_EQ(f.steps(), (std::vector<std::string>{"Intypen: DIVERSE DIVERSE DIVERSE"}));

    f.sh->scherm_eerste = false; // the second screen line of a wrapped deficode row
    f.store("deel22", "posteenheid", "2301001010", 1, "kg");
    // Set back before the row is read, so that only the store runs as a later screen line.
    f.sh->scherm_eerste = true;
    f.at("2301001010", 1);
    EXPECT_EQ(tarnok::record_view(f.t()).text("eenheid"), "m3");
}

TEST(unit_column, draws_euro_in_the_document_currency)
{
    columns_fixture f;
    tarnok::kolom& k = f.cells->column("deel22", "posteenheid");
    f.at("2301004000", 1);
    // Neither the row nor its stored unit is touched between the two choices, so the change from
    // "EUR" to "gld" comes from the drawing alone.
    f.choose_currency("Euro");
    EXPECT_EQ(f.cells->shown(k), "EUR");
    f.choose_currency("Gulden");
    EXPECT_EQ(f.cells->shown(k), "gld");
    f.at("2301001000", 0);
    EXPECT_EQ(f.cells->shown(k), ""); // a head record shows nothing
    f.at("2726010600", 1);
    EXPECT_EQ(f.cells->shown(f.cells->column("deel27", "decleenheid")), "m3");
}

} // namespace
