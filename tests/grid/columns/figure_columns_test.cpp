// The quantity, amount, percentage, framework-status and price columns on a real
// document table with its journal: a cell opened, typed into and left as the sheet's
// editing protocol does, with the message asked, the fields stored and the undo step.
#include "../../document/calculation_properties_ok.h"
#include "../chosen_settings.h"
#include "../exchange_document.h"
#include "../fixed_tariffs.h"
#include "calc/formula_variables.h"
#include "figure_columns_fixture.h"
#include "grid/columns/calculation_columns.h"
#include "tests/received_d83.h"
#include "window/views/view_switch.h"

#include <gtest/gtest.h>

namespace {

// Each case gets its own fixture, is placed on one record and asks only whether the cell may be
// opened; the loop itself types nothing. The answer hangs on more than the row kind, so the same
// key returns with both outcomes: 2301001010 is closed by default and open once the module is
// CALC.
TEST(quantity_column, may_edit_by_row_kind)
{
    struct edit_case
    {
        const char* reason;
        // An empty function leaves the document as the fixture builds it; the loop tests for that
        // before calling, since calling an empty std::function throws.
        std::function<void(columns_fixture&)> setup;
        const char* key;
        // 0 addresses the head record and 1 the row below it. The quantity may be typed on the row
        // and not on the head, which the first two cases set side by side.
        long line;
        bool editable;
    };
    const std::vector<edit_case> cases{
        {"a main item row", {}, "2301001000", 1, true},
        {"its head record", {}, "2301001000", 0, false},
        {"a heading", {}, "230100  00", 1, false},
        {"a deficode row outside the calculation", {}, "2301001010", 1, false},
        {"a deficode row with a unit in the calculation",
         [](auto& f) { tarnok::views::switch_module(f.l(), "CALC"); }, "2301001010", 1, true},
        {"a sub-item row in the bestek", {}, "2301001100", 1, false},
        {"a sub-item row in the calculation",
         [](auto& f) { tarnok::views::switch_module(f.l(), "CALC"); }, "2301001100", 1, true},
        {"a calculation line", [](auto& f) { tarnok::views::switch_module(f.l(), "CALC"); },
         "23010010CC", 1, true},
        {"a calculation line by a norm P typed in its production",
         [](auto& f) {
             // The columns are registered before the sheet is made anew, and the production is
             // typed last, through the sheet. The same line is editable in the case above, so the
             // false expected here rests on the norm P; the two checks tell a setup that did not
             // get that far from a wrong answer of the column.
             tarnok::views::switch_module(f.l(), "CALC");
             tarnok::register_calculation_columns();
             f.make_sheet();
             f.at("23010010CC", 1, "T100");
             f.chooser_add("postproductie");
             if (!f.store("deel22", "postproductie", "23010010CC", 1, "p", "T100"))
                 ADD_FAILURE() << "no production typed";
             EXPECT_EQ(text::alltrim(f.t().get("prod_norm").as_string()), "P");
         },
         "23010010CC", 1, false},
        {"a currency unit", {}, "2301004000", 1, false},
        {"a fixed item", {}, "2301005000", 1, false},
        {"a tail main item", {}, "2392001000", 1, false},
        {"a provisional sum", {}, "2395001000", 1, true},
        {"a budget item in pieces", {}, "2399002000", 1, true},
        {"a claim in EUR", {}, "2726010500", 1, false},
        {"a claim in m3", {}, "2726010600", 1, true},
        {"a claim in a closed period",
         [](auto& f) { f.w.close_period(text::date::from_ymd(2026, 1, 6)); }, "2726010600", 1,
         false},
        {"a form line", {}, "6010100010", 1, true},
        {"a form head row", {}, "6010", 0, false},
        {"a main item of a definitive administration",
         [](auto& f) {
             f.definitive();
             tarnok::views::switch_module(f.l(), "ADMI");
         },
         "2301001000", 1, false},
        {"a variation item without production there",
         [](auto& f) {
             // The item written as 010060 is the one addressed below as 2301006000: part 23, the
             // item number, then 00. The sheet is made again after the record is added.
             f.definitive();
             tarnok::views::switch_module(f.l(), "ADMI");
             tarnok::document::write_variation_item(f.t(), "010060", "");
             f.make_sheet();
         },
         "2301006000", 1, true},
        {"an estimate that is fixed",
         [](auto& f) { fix_tariffs(f.w, f.w.dir.path().toStdString()); }, "2301001000", 1, false},
    };
    // A fresh fixture per case keeps a closed period, a definitive status or fixed tariffs from
    // reaching the next case.
    for (const auto& c : cases) {
        columns_fixture f;
        if (c.setup) c.setup(f);
        // Keys ending in CC are calculation lines and need the code T100 as well to be found; the
        // other rows are found by key and line alone. The record must be current before may_edit
        // is asked, as the column is given without any row.
        f.at(c.key, c.line, std::string(c.key).ends_with("CC") ? "T100" : "");
        kolom& k = f.cells->column("deel22", "posthoeveelheid");
        EXPECT_EQ(f.cells->may_edit(k), c.editable) << c.reason;
    }
}

// The typed text goes through the whole path of opening, typing and leaving. Four things are then
// compared: the message, the head's quantity, the row's quantity and the undo steps.
TEST(quantity_column, stores_with_its_own_step)
{
    struct store_case
    {
        const char* reason;
        std::function<void(columns_fixture&)> setup;
        const char* layout;
        const char* key;
        const char* typed;
        // Empty means that no message was asked.
        std::string message;
        // Both are checked because the quantity is kept on the two records: a store that reached
        // just the edited row would leave the head at 10.
        double head, row; // the quantity of the head record and of the edited row after
        // One string per undo step, so an empty list demands that nothing was recorded. That holds
        // for a refused value, for typing the number already shown, and in the administration,
        // where 11 is stored all the same.
        std::vector<std::string> steps;
        // The client's exchange file of the document the standard document is typed into;
        // none: a new bestek of the 2010 template.
        std::function<std::string()> received{};
    };
    const std::vector<store_case> cases{
        {"12,5 on an item row",
         {},
         "deel22",
         "2301001000",
         "12,5",
         "",
         12.5,
         12.5,
         {"Intypen: WIJZIGHOEV"}},
        {"the number shown stores nothing", {}, "deel22", "2301001000", "10,00", "", 10, 10, {}},
        {"negative in a bestek",
         {},
         "deel22",
         "2301001000",
         "-1",
         "De hoeveelheid resultaatsverplichting mag niet negatief zijn.",
         10,
         10,
         {}},
        {"an asterisk in an agreement, a document with open items, stores nothing",
         {},
         "deel22",
         "2301001000",
         "*",
         "",
         10,
         10,
         {},
         framework_agreement_file},
        {"the administration records no step",
         [](auto& f) { tarnok::views::switch_module(f.l(), "ADMI"); },
         "deel22",
         "2301001000",
         "11",
         "",
         11,
         11,
         {}},
    };
    for (const auto& c : cases) {
        // Declared before the fixture so that it is destroyed after it: the directory must outlast
        // the document that may have been read into it.
        QTemporaryDir read;
        const std::unique_ptr<columns_fixture> made =
            fixture_on<columns_fixture>(read, c.received);
        columns_fixture& f = *made;
        if (c.setup) c.setup(f);
        // True is expected for the refused -1 too, so the result does not tell whether a value was
        // accepted. A refusal shows in the message and in quantities that stay at 10.
        EXPECT_TRUE(f.store(c.layout, "posthoeveelheid", c.key, 1, c.typed)) << c.reason;
        EXPECT_EQ(f.asked(), c.message) << c.reason;
        EXPECT_DOUBLE_EQ(f.number(c.key, 0, "hoeveelhd"), c.head) << c.reason;
        EXPECT_DOUBLE_EQ(f.number(c.key, 1, "hoeveelhd"), c.row) << c.reason;
        EXPECT_EQ(f.steps(), c.steps) << c.reason;
    }
}

// A calculation-only document, as an estimate read from another party's D83 bill is one:
// its item of 12,34 m3 takes a negative quantity, with its step.
TEST(quantity_column, a_calculation_only_document_stores_a_negative_quantity)
{
    QTemporaryDir read;
    // The false leaves out the standard document, so the item edited below is the one from the
    // bill that was read.
    columns_fixture f(
        d83_test::received_d83(read.path().toStdString(), SAMPLE_DATA_DIR, "rekening", ".bst"),
        false);
    ASSERT_TRUE(f.l().s_calc);
    // The same -1 is refused with a message in the table above. Here s_calc is set, and it reaches
    // both the head and the row.
    EXPECT_TRUE(f.store("deel22", "posthoeveelheid", "2310101000", 1, "-1"));
    EXPECT_EQ(f.asked(), "");
    EXPECT_DOUBLE_EQ(f.number("2310101000", 0, "hoeveelhd"), -1);
    EXPECT_DOUBLE_EQ(f.number("2310101000", 1, "hoeveelhd"), -1);
    EXPECT_EQ(f.steps(), std::vector<std::string>{"Intypen: WIJZIGHOEV"});
}

TEST(quantity_column, a_calculation_line_edits_three_decimals_and_its_link_goes)
{
    columns_fixture f;
    tarnok::views::switch_module(f.l(), "CALC");
    // The setting must be on before the cell is opened, because the number of decimals is fixed on
    // opening.
    take_chosen_settings(f.w, {{{"ishoeveelhedenonderbouwing3cijfers", true}}});
    // A production formula given in the line's dialog: production 2 keeps its quantity.
    f.at("23010010CC", 1, "T100");
    // The formula works out at 2, the production the line already has, so the quantity is still
    // 5,000 when the cell opens. Its text is checked first; otherwise the empty excelname after
    // typing would prove nothing.
    tarnok::formula::store_production_formula(f.t(), f.t().recno(), f.w.engine, "4/2");
    ASSERT_EQ(text::rtrim(f.t().get("excelname").as_string()), "4/2");
    kolom& k = f.cells->column("deel22", "posthoeveelheid");
    f.cells->open(k);
    // The third decimal also widens the cell by one position, from 10 to 11.
    EXPECT_EQ(k.editdecimalen, 3);
    EXPECT_EQ(k.editlengte, 11);
    EXPECT_EQ(k.afdruk, "5,000");
    // Three decimals belong to the editing alone: 5,125 is typed, and 5,13 is what the field
    // keeps.
    f.cells->type("5,125");
    f.cells->leave();
    EXPECT_DOUBLE_EQ(f.number("23010010CC", 1, "hoeveelhd", "T100"),
                     5.13); // the field's two decimals
    EXPECT_EQ(text::rtrim(f.t().get("excelname").as_string()), "");
    // A calculation line records DIVERSE, where an item row records WIJZIGHOEV.
    EXPECT_EQ(f.steps(), (std::vector<std::string>{"Intypen: DIVERSE"}));
    // The next item row edits with two decimals again.
    f.at("2301001000", 1);
    // This is the same column object as before, so its three decimals would linger if opening did
    // not set the decimals and the width again for the current row.
    f.cells->open(k);
    EXPECT_EQ(k.editdecimalen, 2);
    EXPECT_EQ(k.editlengte, 10);
}

TEST(quantity_column, a_form_line_makes_the_three_forms_equal)
{
    columns_fixture f;
    // The text of form 15 is read before the store, to be compared afterwards with the text of
    // another form's line.
    f.at("6015100010", 1);
    const std::string text15 = f.t().get("tekstrtf").as_string();
    ASSERT_NE(text::rtrim(text15), "");
    f.store("regmeerminderwerk2", "posthoeveelheid", "6015100010", 1, "7");
    // The 7 typed on form 15 must arrive on forms 10 and 20. Reading a number also moves the table
    // to its record, so after the next check the current line is that of form 20, and the text
    // compared below is the copy, not the source.
    EXPECT_DOUBLE_EQ(f.number("6010100010", 1, "hoeveelhd"), 7);
    EXPECT_DOUBLE_EQ(f.number("6020100010", 1, "hoeveelhd"), 7);
    EXPECT_EQ(f.t().get("tekstrtf").as_string(), text15) << "the line's text goes along";
    // One string means one undo step for the three lines together: WIJZIGHOEV and two times
    // DIVERSE. Undoing must not leave the forms unequal.
    EXPECT_EQ(f.steps(), (std::vector<std::string>{"Intypen: WIJZIGHOEV DIVERSE DIVERSE"}));
}

TEST(quantity_column, draws_what_the_row_holds)
{
    struct draw_case
    {
        const char* reason;
        std::function<void(columns_fixture&)> setup;
        const char* key;
        long line;
        const char* shown;
    };
    const std::vector<draw_case> cases{
        {"a main item with two decimals", {}, "2301001000", 1, "10,00"},
        {"a currency item shows nothing", {}, "2301004000", 1, ""},
        {"a provisional sum", {}, "2395001000", 1, "500,00"},
        // Flags set by hand: no path of the program shows a document of a catalogue before
        // 2005 in the bestek module. A type record of 2000 (the RAW text reader writes one for the
        // files of 2000 to 2004) is read as 2005; only RAW text files of 1990 and 1995 give an
        // earlier year, and such a document opens in the calculation module, whose switch to the
        // bestek module is not offered before 2010 (see the 1995 agreement below).
        {"an open quantity of an old bestek",
         [](auto& f) {
             f.l().s_open = true;
             f.l().jaarversie = 2000;
             f.at("2301001000", 1);
             // The code is written to the current record, so the row has to be found first.
             tarnok::document::store_settlement_code(f.t(), "O"); // chosen in its cell
         },
         "2301001000", 1, "******,**"},
        {"a claim in m3", {}, "2726010600", 1, "10,00"},
        {"a form line", {}, "6010100010", 1, "2,00"},
    };
    for (const auto& c : cases) {
        columns_fixture f;
        if (c.setup) c.setup(f);
        // The drawn text is made from the current record, without opening the cell.
        f.at(c.key, c.line);
        EXPECT_EQ(f.cells->shown(f.cells->column("deel22", "posthoeveelheid")), c.shown)
            << c.reason;
    }
}

// A client's agreement with open items of 1995, in the older RAW text layout, opens in the
// calculation module, which shows an open quantity as its figure.
TEST(quantity_column, an_open_quantity_of_a_1995_agreement_shows_its_figure)
{
    // Each pair gives a position, counted from 1, and the text placed there. Positions 1 to 10
    // form the key 2301001000, and 11 holds 00 for the head and 01 for the row. The quantity at 77
    // carries two implied decimals: 1000 is shown as 10,00.
    const std::vector<std::string> agreement{
        // An agreement (O) without variation (0), with open items (J).
        raw_text_record({{1, "001001"}, {7, "0309"}, {11, "00"}, {13, "95"}, {15, "O0J"}}),
        raw_text_record({{1, "23"},
                         {3, "01001000"},
                         {11, "00"},
                         {13, "0"},
                         {14, "0"},
                         {15, "Ontgraven"},
                         {65, "711010"},
                         {71, "00"},
                         {73, "m3  "},
                         {77, "     1000"},
                         {86, "3"}}), // settlement code O
        raw_text_record({{1, "23"},
                         {3, "01001000"},
                         {11, "01"},
                         {13, "0"},
                         {14, "0"},
                         {15, "Ontgraven van grond"},
                         {65, "711010"},
                         {71, "00"},
                         {73, "m3  "},
                         {77, "     1000"},
                         {86, "3"}}), // settlement code O
        "500000000000B"};
    QTemporaryDir read;
    columns_fixture f(read_raw_text_document(read, agreement), false);
    // These are the conditions set by hand in the asterisk case above, with the code O checked
    // further down. With them met, the module is what is left to explain a figure in place of
    // asterisks.
    ASSERT_TRUE(f.l().s_open && f.l().jaarversie < 2005);
    EXPECT_EQ(f.l().fold_mode, "CALC");
    f.at("2301001000", 1);
    ASSERT_EQ(text::rtrim(f.t().get("code_hvh").as_string()), "O");
    EXPECT_EQ(f.cells->shown(f.cells->column("deel22", "posthoeveelheid")), "10,00");
}

TEST(amount_column, stores_by_row_kind)
{
    struct store_case
    {
        const char* reason;
        std::function<void(columns_fixture&)> setup;
        const char* layout;
        const char* id;
        const char* key;
        // Several cost split rows share the key 23010010FF, and this code (L, M or O) picks one of
        // them. Elsewhere it is empty.
        std::string hoofdcode;
        const char* typed;
        std::string message;
        // Runs after the message has been compared. It reads fields of whichever record is
        // current, so the order of the reads inside a check matters: number() finds the record,
        // and the get() calls after it use that one.
        std::function<void(columns_fixture&, const char*)> check;
    };
    const std::vector<store_case> cases{
        {"cost split over the item amount is refused",
         [](auto& f) { tarnok::views::switch_module(f.l(), "CALC"); }, "deel22", "postbedrag",
         "23010010FF", "O", "200",
         "Het totaal van de budgetregels wordt groter dan het bedrag van de bestekspost",
         [](auto& f, auto r) { EXPECT_EQ(f.number("23010010FF", 1, "hoeveelhd", "O"), 0) << r; }},
        {"cost split within it", [](auto& f) { tarnok::views::switch_module(f.l(), "CALC"); },
         "deel22", "postbedrag", "23010010FF", "O", "100", "",
         [](auto& f, auto r) {
             EXPECT_EQ(f.number("23010010FF", 1, "hoeveelhd", "O"), 100) << r;
             // For a cost split row prijs holds a percentage, as perc1 does: the amount 100 is
             // stored as 10, which makes the whole 1000.
             EXPECT_EQ(f.t().get("prijs").as_number(), 10) << r;
             EXPECT_EQ(f.t().get("perc1").as_number(), 10) << r;
         }},
        // The administration spreads the new amount over the claim's cost split, 40 % and
        // 60 % typed in its two split rows.
        {"a claim in EUR",
         [](auto& f) {
             for (const auto& [centre, share] : {std::pair{"100", 40.0}, std::pair{"200", 60.0}}) {
                 // The claim is found again for each centre, because adding a split row makes that
                 // new row the current one, and the percentage is then stored on it. An empty
                 // answer from that store means it was accepted.
                 f.at("2726010500", 1);
                 if (!tarnok::document::add_cost_split_row(f.t(), centre, "Uitvoering") ||
                     !tarnok::document::store_cost_split_percentage(f.t(), share).empty())
                     ADD_FAILURE() << "no cost split " << centre << " on the claim";
             }
             f.make_sheet();
         },
         "deel27", "declbedrag", "2726010500", "", "250", "",
         [](auto& f, auto r) {
             // A claim in EUR keeps its amount as the quantity, at a price of 1. The claim in m3
             // below does the reverse: its quantity of 10 stays and the price becomes 250 / 10 =
             // 25.
             EXPECT_EQ(f.number("2726010500", 1, "hoeveelhd"), 250) << r;
             EXPECT_EQ(f.t().get("prijs").as_number(), 1) << r;
             std::vector<double> split;
             // The whole table is walked, so the record found above is no longer current
             // afterwards. The shares are collected in table order: 40 % of 250 is 100 and 60 % is
             // 150.
             for (f.t().go_top(); !f.t().eof(); f.t().skip()) {
                 const tarnok::record_view row(f.t());
                 if (row.part() == "27" && text::rtrim(row.indicatief()).ends_with("FF"))
                     split.push_back(f.t().get("hoeveelhd").as_number());
             }
             EXPECT_EQ(split, (std::vector<double>{100, 150})) << r;
         }},
        {"a claim in m3",
         {},
         "deel27",
         "declbedrag",
         "2726010600",
         "",
         "250",
         "",
         [](auto& f, auto r) {
             EXPECT_EQ(f.number("2726010600", 1, "hoeveelhd"), 10) << r;
             EXPECT_EQ(f.t().get("prijs").as_number(), 25) << r;
         }},
        {"a discount",
         {},
         "deel29",
         "kortbedrag",
         "2926010700",
         "",
         "75",
         "",
         [](auto& f, auto r) {
             EXPECT_EQ(f.number("2926010700", 1, "hoeveelhd"), 75) << r;
             EXPECT_EQ(f.t().get("prijs").as_number(), 1) << r;
         }},
        {"a form amount in positions 51 to 60",
         {},
         "regmeerminderwerk2",
         "postbedrag",
         "6015100010",
         "",
         "1234,5",
         "",
         [](auto& f, auto r) {
             // Form 10 has no amount column; form 15's line is copied to form 20.
             f.at("6020100010", 1);
             // The amount is kept as text, right-aligned in ten positions with a decimal point:
             // 1234.50 takes seven, so three spaces come before it. The first fifty positions stay
             // blank while the line's own text is in tekstrtf.
             EXPECT_EQ(text::substr(f.t().get("tekst").as_string(), 51, 10), "   1234.50") << r;
             EXPECT_EQ(text::rtrim(text::left(f.t().get("tekst").as_string(), 50)), "") << r;
             EXPECT_NE(text::rtrim(f.t().get("tekstrtf").as_string()), "") << r;
             EXPECT_EQ(f.steps(), (std::vector<std::string>{"Intypen: DIVERSE DIVERSE DIVERSE"}))
                 << r;
         }},
        {"a form amount that does not fit",
         {},
         "regmeerminderwerk2",
         "postbedrag",
         "6015100010",
         "",
         "10000000",
         "Het bedrag past niet in de regel van het formulier: het moet kleiner zijn dan "
         "10.000.000,00 en niet kleiner dan -999.999,99.",
         [](auto& f, auto r) {
             // Ten positions set the limits in the message: 9999999.99 and -999999.99 just fit,
             // while 10000000.00 needs eleven. The refused amount must leave the line blank.
             f.at("6015100010", 1);
             EXPECT_EQ(text::rtrim(f.t().get("tekst").as_string()), "") << r;
         }},
        {"an item amount without a quantity takes its quantity from the price",
         [](auto& f) { tarnok::views::switch_module(f.l(), "CALC"); }, "deel22", "postbedrag",
         "2301002000", "", "250", "",
         [](auto& f, auto r) {
             // The price stays and the quantity gives way: 250 at a price of 10 makes 25. With a
             // quantity present, as for the claim in m3, it is the price that follows.
             EXPECT_EQ(f.number("2301002000", 0, "hoeveelhd"), 25) << r;
             EXPECT_EQ(f.number("2301002000", 0, "calcbedrag"), 250) << r;
         }},
    };
    for (const auto& c : cases) {
        columns_fixture f;
        if (c.setup) c.setup(f);
        f.store(c.layout, c.id, c.key, 1, c.typed, c.hoofdcode);
        EXPECT_EQ(f.asked(), c.message) << c.reason;
        c.check(f, c.reason);
    }
}

TEST(amount_column, draws_amounts_with_two_decimals)
{
    columns_fixture f;
    kolom& k = f.cells->column("deel22", "postbedrag");
    f.at("2301001000", 1);
    EXPECT_EQ(f.cells->shown(k), "100,00");
    // The code L picks the row among the cost split rows of the item.
    f.at("23010010FF", 1, "L");
    EXPECT_EQ(f.cells->shown(k), "600,00");
    f.at("2301002000", 1);
    EXPECT_EQ(f.cells->shown(k), "0,00"); // a main item always shows its amount
    f.at("2392001000", 1);
    EXPECT_EQ(f.cells->shown(k), "0,00");
    f.at("2726010600", 1);
    EXPECT_EQ(f.cells->shown(f.cells->column("deel27", "declbedrag")), "0,00");
    // A claim's amount with cents, typed into its cell: price times quantity, not rounded
    // to whole euros.
    for (const char* claim : {"2726010500", "2726010600"}) {
        // For the claim in m3 the amount is spread over a quantity of 10, a price of 1,234. A
        // price cut to cents would give back 12,30 in place of 12,34.
        ASSERT_TRUE(f.store("deel27", "declbedrag", claim, 1, "12,34")) << claim;
        f.at(claim, 1);
        EXPECT_EQ(f.cells->shown(f.cells->column("deel27", "declbedrag")), "12,34") << claim;
    }
}

TEST(percentage_column, stores_the_field_of_its_id_and_shows_three_decimals)
{
    columns_fixture f;
    tarnok::views::switch_module(f.l(), "CALC");
    // Set before anything is typed, as the checks below expect the item's price to follow from the
    // typed percentage without a further command.
    calculation_properties_ok(f.t(), f.l(), f.w.engine, f.w.master, f.w.host.originalfilename(),
                              [](tarnok::calculation_properties& p) { p.iscalcauto = 2; });
    EXPECT_TRUE(f.store("deel22", "postperc2", "23010010CC", 1, "2,5", "T100"));
    EXPECT_EQ(f.number("23010010CC", 1, "perc2", "T100"), 2.5);
    EXPECT_EQ(f.cells->shown(f.cells->column("deel22", "postperc2")), "2,500");
    // The neighbouring percentage on the same row stays empty, so the 2,5 went into the field that
    // belongs to the column's id and no other.
    EXPECT_EQ(f.cells->shown(f.cells->column("deel22", "postperc1")), "");
    // The item re-priced from its build-up: 5 x 10 x 1,025 = 51,25 for 10 m3, 5,13 each.
    EXPECT_DOUBLE_EQ(f.number("2301001000", 0, "prijs"), 5.13);
    // The amount follows from the rounded price: 51,25 / 10 is 5,125, which becomes 5,13, and ten
    // times that is 51,30, not the 51,25 of the build-up.
    EXPECT_DOUBLE_EQ(f.number("2301001000", 0, "calcbedrag"), 51.3);
    // False means the cell did not take the typing at all, unlike a value refused with a message.
    EXPECT_FALSE(f.store("deel22", "postperc1", "23010010CC", 1, "1", first_surcharge));
    EXPECT_TRUE(f.store("tarief", "tariefperc3", "80T100", 1, "4"));
    EXPECT_EQ(f.number("80T100", 1, "perc3"), 4);
    // The items of the tariff re-priced: 5 x 10 x 1,04 x 1,025 = 53,30.
    EXPECT_DOUBLE_EQ(f.number("2301001000", 0, "calcbedrag"), 53.3);
    f.definitive();
    EXPECT_FALSE(f.store("tarief", "tariefperc", "80T100", 1, "4"));
}

// A 2015 call-off order from the client whose only item, 010010 in m3, the client's file
// marks as one of the agreement. A call-off order, and the marks of the items it takes from
// its agreement, come only from the client's package.
std::string call_off_of_an_agreement_item()
{
    // The item number must stay 010010: the test below finds the item as 2301001000, the same key
    // that the standard document uses.
    return exchange_file(
        "raw.deelopdracht.raamovereenkomst", "raw.contractinfo",
        "<dl2.compleet.do><dl22.compleet.do><dl22.vsub.compleet.do><dl22.resultaatsverpl.do>"
        "<dl22.bpost.6cijfer.0.do><dl22.bpost.nr6.0>010010</dl22.bpost.nr6.0>"
        "<behoort.tot.raamovk>ja</behoort.tot.raamovk><dl22.hoofdcode><werkcategorie.nr>71"
        "</werkcategorie.nr><subwerkcategorie.nr>10</subwerkcategorie.nr><hoofdcode.volgnr>20"
        "</hoofdcode.volgnr></dl22.hoofdcode><romptekst>Zand</romptekst>"
        "<dl22.eenheid.res.verpl>m3</dl22.eenheid.res.verpl>"
        "<dl22.hoev.res.verpl.do kenmerk=\"V\">10</dl22.hoev.res.verpl.do>"
        "<hoofdcode.hoofdtekst><alinea.hoofdcode>Aanvullen met zand</alinea.hoofdcode>"
        "</hoofdcode.hoofdtekst></dl22.bpost.6cijfer.0.do></dl22.resultaatsverpl.do>"
        "</dl22.vsub.compleet.do></dl22.compleet.do></dl2.compleet.do>");
}

// The client's 2015 framework agreement read in, made definitive by its status command and
// saved; answers the saved document's path.
std::filesystem::path definitive_agreement(const QTemporaryDir& dir)
{
    const std::filesystem::path document =
        read_exchange_document(dir, framework_agreement_file(), "rsx");
    columns_fixture made(document, false);
    // The answer is laid ready before the command, which asks its question while it runs.
    made.prompts.answer(ui::button::yes);
    // An exception, because the ASSERT macros of GoogleTest can only be used in functions that
    // return void.
    if (!made.w.content.raamovereenkomststatus()) throw std::logic_error("not made definitive");
    // The order matters: the document's table is selected, saved and flushed before its working
    // file is copied over the document, or the copy could miss the new status. The directory
    // belongs to the caller and must outlive the path returned.
    made.w.session().select(made.w.host.alias);
    made.l().save();
    made.t().flush();
    copy_document(made.w.recording_window::host().temporyfilename() + ".bst", document);
    return document;
}

TEST(framework_column, shows_the_default_without_storing_it)
{
    enum class received { agreement, call_off, call_off_of_agreement_item };
    struct frame_case
    {
        const char* reason;
        // An agreement or call-off order as the user gets one: read from the client's file.
        received document;
        bool definitive; // the agreement made definitive and saved before the items are typed
        // The status command stamps the items (under `statusraam`), then, when `set_back`,
        // sets the agreement back to provisional.
        bool stamped, set_back;
        // The mark stored on the row, which must be the same after drawing. In these cases 1 shows
        // as binnen and 2 as buiten, while 0 leaves the text to the document: extra post in a
        // call-off order, binnen in a provisional agreement, buiten in a definitive one.
        int inraam;
        const char* shown;
    };
    const std::vector<frame_case> cases{
        {"a sub-order without status", received::call_off, false, false, false, 0, "extra post"},
        {"a sub-order of an item the agreement holds, saved", received::call_off_of_agreement_item,
         false, true, false, 1, "binnen"},
        {"an agreement without status, outside by default", received::agreement, true, false,
         false, 0, "buiten"},
        {"an agreement without status", received::agreement, false, false, false, 0, "binnen"},
        {"an agreement set back to provisional, its items stamped outside", received::agreement,
         true, true, true, 2, "buiten"},
    };
    for (const auto& c : cases) {
        QTemporaryDir read;
        const std::filesystem::path document =
            c.definitive ? definitive_agreement(read)
                         : read_exchange_document(read,
                                                  c.document == received::agreement
                                                      ? framework_agreement_file()
                                                  : c.document == received::call_off
                                                      ? call_off_order_file()
                                                      : call_off_of_an_agreement_item(),
                                                  "rsx");
        // The item of the client's file stands alone; the others have the standard document.
        columns_fixture f(document, c.document != received::call_off_of_agreement_item);
        // The kind, version and status of the document are asserted first, so that a file read
        // differently is not taken for a wrong default of the column.
        ASSERT_EQ(f.l().s_versie, 2015) << c.reason;
        ASSERT_EQ(f.l().s_deelopdracht, c.document != received::agreement) << c.reason;
        ASSERT_EQ(f.l().s_overeenkomst, c.document == received::agreement) << c.reason;
        ASSERT_EQ(f.l().statusraam, c.definitive ? 2 : 1) << c.reason;
        // Stamping comes before setting back: the definitive status marks the items 2, and that
        // mark outlives the return to provisional. The cell then shows buiten, where an unmarked
        // item of a provisional agreement shows binnen.
        if (c.stamped) f.w.content.zetraamovereenkomststatus();
        if (c.set_back) {
            f.prompts.answer(ui::button::yes);
            ASSERT_TRUE(f.w.content.raamovereenkomststatus()) << c.reason;
            ASSERT_EQ(f.l().statusraam, 1) << c.reason;
        }
        // The head's mark is not in the table of cases, so it is remembered here and compared
        // after drawing.
        const double head = f.number("2301001000", 0, "inraam");
        // This read also makes the item row current for the drawing that follows.
        ASSERT_EQ(f.number("2301001000", 1, "inraam"), c.inraam) << c.reason;
        EXPECT_EQ(f.cells->shown(f.cells->column("deel22", "postuitraam")), c.shown) << c.reason;
        EXPECT_EQ(f.number("2301001000", 1, "inraam"), c.inraam) << c.reason;
        EXPECT_EQ(f.number("2301001000", 0, "inraam"), head) << c.reason;
        EXPECT_FALSE(f.cells->may_edit(f.cells->column("deel22", "postuitraam")));
    }
}

TEST(price_column, stores_the_item_price_through_the_amount)
{
    struct price_case
    {
        const char* reason;
        std::function<void(columns_fixture&)> setup;
        const char* key;
        const char* typed;
        std::string message;
        // Both are read from the head record, though the price is typed on the row. calcperc stays
        // 0 unless the item is priced as a percentage.
        double calcbedrag, calcperc;
        // Every case expects one DIVERSE step, also when the amount is refused or the price is the
        // one already shown. The quantity column records none in those situations.
        std::vector<std::string> steps;
    };
    const std::vector<price_case> cases{
        {"quantity 10, two decimals",
         {},
         "2301001000",
         "12,34",
         "",
         123.4,
         0,
         {"Intypen: DIVERSE"}},
        {"the price follows from the rounded amount",
         {},
         "2301003000",
         "0,01",
         "",
         0,
         0,
         {"Intypen: DIVERSE"}},
        // More decimals, and unit prices rounded to the smallest step the properties offer.
        {"three decimals: the buffer keeps 1,234",
         [](auto& f) {
             calculation_properties_ok(f.t(), f.l(), f.w.engine, f.w.master,
                                       f.w.host.originalfilename(),
                                       [](tarnok::calculation_properties& p) {
                                           // With three decimals 1,2345 is cut to 1,234 and the
                                           // amount is 12,34. Rounding to 1,235 would have given
                                           // 12,35.
                                           p.decimals = 3;
                                           p.afronding = 0.001;
                                       });
         },
         "2301001000",
         "1,2345",
         "",
         12.34,
         0,
         {"Intypen: DIVERSE"}},
        // Five price decimals come only from the guilder-to-euro conversion of an
        // administration or an estimate imported from IBIS, as they leave them.
        {"five decimals",
         [](auto& f) {
             // Five decimals are kept of 1,234567, so ten times the price comes to 12,35 in cents.
             f.l().prijs_decimals = 5;
             f.l().calc_afronding = 0.001;
         },
         "2301001000",
         "1,234567",
         "",
         12.35,
         0,
         {"Intypen: DIVERSE"}},
        // Of the total the standard document comes to, 111.
        {"a tail item takes a percentage of the total",
         {},
         "2392001000",
         "5",
         "",
         5.55,
         5,
         {"Intypen: DIVERSE"}},
        // The amounts of 010040 and the provisional sum typed so that the engine comes to
        // a total of 15000 and a tail of 5000.
        {"a budget item in percent of total and tail",
         [](auto& f) {
             // 10 % of the total and tail together, 15000 + 5000, is the 2000 expected below.
             tarnok::typed_item_figures typed(f.w.session(), f.w.host.alias, f.l(), f.w.engine);
             typed.type_amount("010040", 14893);
             typed.type_amount("950010", 5000);
         },
         "2399001000",
         "10",
         "",
         2000,
         10,
         {"Intypen: DIVERSE"}},
        {"an amount too large is refused",
         {},
         "2301001000",
         "1000000",
         "Het bedrag mag niet groter zijn dan 9999999,99.",
         100,
         0,
         {"Intypen: DIVERSE"}},
        {"the price shown stores nothing",
         {},
         "2301001000",
         "10,00",
         "",
         100,
         0,
         {"Intypen: DIVERSE"}},
    };
    for (const auto& c : cases) {
        columns_fixture f;
        tarnok::views::switch_module(f.l(), "CALC");
        if (c.setup) c.setup(f);
        // The limit concerns the amount and not the price: 1000000 times the quantity of 10 is
        // over 9999999,99, so that case keeps its amount of 100.
        f.store("deel22", "postprijs", c.key, 1, c.typed);
        EXPECT_EQ(f.asked(), c.message) << c.reason;
        EXPECT_DOUBLE_EQ(f.number(c.key, 0, "calcbedrag"), c.calcbedrag) << c.reason;
        EXPECT_DOUBLE_EQ(f.number(c.key, 0, "calcperc"), c.calcperc) << c.reason;
        EXPECT_EQ(f.steps(), c.steps) << c.reason;
    }
}

TEST(price_column, a_96_item_proposes_its_percentage_and_stores_it_on_leaving)
{
    columns_fixture f;
    tarnok::views::switch_module(f.l(), "CALC");
    f.at("2396001000", 1);
    kolom& k = f.cells->column("deel22", "postprijs");
    f.cells->open(k);
    EXPECT_EQ(k.afdruk, "0,15");
    // The proposal counts as a change although nothing was typed; that is what makes leaving the
    // cell store it.
    EXPECT_TRUE(k.gewijzigd);
    EXPECT_EQ(f.number("2396001000", 0, "calcperc"), 0); // entering writes nothing
    EXPECT_TRUE(f.steps().empty());
    // Reading calcperc moved the table to the head record, so the row is made current again before
    // the cell is left.
    f.at("2396001000", 1);
    f.cells->leave();
    EXPECT_DOUBLE_EQ(f.number("2396001000", 0, "calcperc"), 0.15);
    EXPECT_EQ(f.steps(), (std::vector<std::string>{"Intypen: DIVERSE"}));
}

TEST(price_column, cost_split_percentages_and_tariff_prices)
{
    {
        columns_fixture f;
        tarnok::views::switch_module(f.l(), "CALC");
        // Loon and Materiaal brought down to a cent each, the administration amount then
        // typed as 0,10 and their percentages typed as 6: the last row takes the rest.
        for (const char* kind : {"L", "M"}) {
            // The steps depend on each other: first the two amounts, then the administration
            // amount they are measured against, then the percentages. 6 % of 0,10 is 0,006, which
            // is a cent after rounding, so the rows keep 0,01 each.
            f.at("23010010FF", 1, kind);
            ASSERT_EQ(tarnok::document::store_cost_split_amount(f.t(), 0.01, true), "") << kind;
        }
        tarnok::typed_item_figures(f.w.session(), f.w.host.alias, f.l(), f.w.engine)
            .type_admi_amount("010010", 0.10);
        for (const char* kind : {"L", "M"}) {
            f.at("23010010FF", 1, kind);
            ASSERT_EQ(tarnok::document::store_cost_split_percentage(f.t(), 6), "") << kind;
        }
        // 6 + 6 + 88 makes 100, so this row closes the split. It gets 0,10 - 0,01 - 0,01 = 0,08,
        // where 88 % by itself would round to 0,09 and the three rows would exceed the amount by a
        // cent.
        f.store("deel22", "postprijs", "23010010FF", 1, "88", "O");
        EXPECT_DOUBLE_EQ(f.number("23010010FF", 1, "hoeveelhd", "O"), 0.08);
        EXPECT_DOUBLE_EQ(f.t().get("prijs").as_number(), 88);
    }
    {
        columns_fixture f;
        tarnok::views::switch_module(f.l(), "CALC");
        // With an administration amount of 0 the amounts can exceed nothing, so the limit has to
        // come from the percentages: 50 on top of the other rows passes 100 % and the row stays at
        // 0.
        tarnok::typed_item_figures(f.w.session(), f.w.host.alias, f.l(), f.w.engine)
            .type_admi_amount("010010", 0);
        f.store("deel22", "postprijs", "23010010FF", 1, "50", "O");
        EXPECT_EQ(f.asked(), "Het totaal van de budgetregels wordt groter dan 100%");
        EXPECT_DOUBLE_EQ(f.number("23010010FF", 1, "prijs", "O"), 0);
    }
    {
        columns_fixture f;
        tarnok::views::switch_module(f.l(), "CALC");
        // Typing the second price stores a percentage over the first: 11 on a price of 10 is 10 %.
        f.store("tarief", "tariefprijs2", "80T100", 1, "11");
        EXPECT_DOUBLE_EQ(f.number("80T100", 1, "perc1"), 10);
        // The percentage stays when the first price changes, so the second price follows: 12 x
        // 1,10 = 13,20. The reads below use the record on which the store leaves the table.
        f.store("tarief", "tariefprijs", "80T100", 1, "12");
        EXPECT_DOUBLE_EQ(f.t().get("prijs").as_number(), 12);
        EXPECT_EQ(f.t().get("code_aanw").as_string(), "1");
        EXPECT_EQ(f.cells->shown(f.cells->column("tarief", "tariefprijs2")), "13,20");
    }
}

} // namespace
