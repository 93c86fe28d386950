// The element column of build-up lines: a new tariff typed on the entry line that Ctrl+T
// opens, a work package on Ctrl+W's, another number on an existing line, and the element
// picker's choices and cancels.

#include "calculation_window.h"

#include "document/explorer_pickers.h"

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class element_column : public calculation_window
{
protected:
    void TearDown() override
    {
        tarnok::set_explorer_pickers({}, {});
        calculation_window::TearDown();
    }
    // The picker answers with `answer` and records what it was asked.
    void pick(const std::string& answer)
    {
        tarnok::set_explorer_pickers(
            [this, answer](const std::vector<std::string>& p) {
                asked_ = p;
                return answer;
            },
            {});
    }
    std::string open_column(tarnok::frmbestek& w)
    {
        const tarnok::sheet& g = *w.grid_sheet();
        if (g.invoerkolomnr < 1 || g.invoerkolomnr > g.kolomaantal) return {};
        return g.kolom[std::size_t(g.invoerkolomnr)]->id;
    }
    // The tariff list holds the number (key and work-package field together).
    bool listed(tarnok::frmbestek& w, const std::string& number)
    {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("bestekdeel").as_string()) == "80" &&
                text::rtrim(t.get("indicatief").as_string() + t.get("wpakket").as_string()) ==
                    number)
                return true;
        return false;
    }
    void new_entry(tarnok::frmbestek& w, Qt::Key key)
    {
        stand_on(w, row_of(w, "01000100", 1));
        press(w, key, Qt::ControlModifier);
        ASSERT_EQ(open_column(w), "postwerkpakket");
    }

    std::vector<std::string> asked_;
};

const char* const columns = "postnr;postwerkpakket;posttekst;";

// Case A: the number as typed, the source of the tariffs and the numbering decide the
// line's number; master data and tariff list give its text, unit and kinds.
TEST_F(element_column, a_typed_tariff_becomes_a_line_priced_from_the_master_data)
{
    add_element("00", "T5000", "Vijf tekens", "st", 3);
    tarnok::frmbestek& w = open_calc({}, columns);
    struct entry
    {
        const char* reason;
        const char* typed;
        int source, numbering;
        const char* stored;
        const char* text;
        const char* unit;
        double kind, index;
        bool listed;
    };
    const entry cases[] = {
        {"an element of the set", "T200", 1, 12, "T200", "Hydraulische kraan 20 ton", "uur", 2, 2,
         true},
        {"no element: no text, tariff kind of type 0", "4711", 1, 12, "4711", "", "", -1, 0, true},
        {"five characters, no element, six-character numbering", "12345", 1, 6, "12345", "", "",
         -1, 0, true},
        {"the same with project tariffs keeps the blank", "12345", 3, 6, " 12345", "", "", -1, 0,
         false},
        {"five characters of an element take no blank", "T5000", 2, 6, "T5000", "Vijf tekens",
         "st", -1, 0, true},
    };
    for (const entry& c : cases) {
        w.window_locals().tarieveninbestek = c.source;
        w.grid().global.tari = c.numbering;
        new_entry(w, Qt::Key_T);
        type(w, c.typed);
        press(w, Qt::Key_Return);
        const long rec = row_of(w, "010001CC", 1, c.stored);
        ASSERT_GT(rec, 0) << c.reason;
        EXPECT_EQ(text_of(w, rec, "tekst"), c.text) << c.reason;
        EXPECT_EQ(text_of(w, rec, "eenheid"), c.unit) << c.reason;
        EXPECT_EQ(text_of(w, rec, "nivo"), "00") << c.reason;
        EXPECT_EQ(number_of(w, rec, "tsoort"), c.kind) << c.reason;
        EXPECT_EQ(number_of(w, rec, "prijsindex"), c.index) << c.reason;
        EXPECT_EQ(listed(w, c.stored), c.listed) << c.reason;
        EXPECT_EQ(last_step(w), std::string("Tarief ") + c.stored + " toevoegen") << c.reason;
    }
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_EQ(row_of(w, "010001CC", 1, "T5000"), -1) << "undo takes the last line away";
    EXPECT_GT(row_of(w, "010001CC", 1, "T200"), 0);
}

TEST_F(element_column, an_external_number_is_stored_as_the_elements_full_number)
{
    add_element("00", "ABCDEEXT42", "Extern element", "m3", 7);
    app_->global->extelementnr = true;
    tarnok::frmbestek& w = open_calc({}, columns);
    new_entry(w, Qt::Key_T);
    type(w, "EXT42");
    press(w, Qt::Key_Return);
    const long rec = row_of(w, "010001CC", 1, "ABCDEEXT42");
    ASSERT_GT(rec, 0);
    EXPECT_EQ(text_of(w, rec, "tekst"), "Extern element");
    EXPECT_EQ(last_step(w), "Tarief ABCDEEXT42 toevoegen");
}

// The ERP discipline of a free tariff follows its first letter; an element's
// qualification "A" takes the document's default surcharge.
TEST_F(element_column, erp_lines_take_qualification_and_discipline)
{
    using F = xbase::field_type;
    for (const xbase::field_def& f : {xbase::field_def{"sapactiv", F::character, 4},
                                      xbase::field_def{"sapqual", F::character, 1},
                                      xbase::field_def{"sapdisp", F::character, 30}})
        tari_->add_field(f);
    add_element("00", "H100", "Inhuur", "uur", 60, {{"sapqual", txt("A")}});
    tarnok::frmbestek& w = open_calc(
        [](xbase::table& t) {
            t.add_field({"sapactiv", F::character, 4});
            t.add_field({"saptekst", F::character, 40});
            t.add_field({"sapqual", F::character, 1});
            t.add_field({"sapdisp", F::character, 30});
        },
        columns);
    w.window_locals().calc_opslag = 7.5;
    const struct
    {
        const char* typed;
        const char* qual;
        const char* disp;
        double perc2;
    } cases[] = {{"A10099", "", "Materiaal", 0},
                 {"S10099", "", "Diensten", 0},
                 {"B10099", "", "", 0},
                 {"H100", "A", "", 7.5}};
    for (const auto& c : cases) {
        new_entry(w, Qt::Key_T);
        type(w, c.typed);
        press(w, Qt::Key_Return);
        const long rec = row_of(w, "010001CC", 1, c.typed);
        ASSERT_GT(rec, 0) << c.typed;
        EXPECT_EQ(text_of(w, rec, "sapqual"), c.qual) << c.typed;
        EXPECT_EQ(text_of(w, rec, "sapdisp"), c.disp) << c.typed;
        EXPECT_EQ(number_of(w, rec, "perc2"), c.perc2) << c.typed;
    }
}

// Case B: a work package comes with its build-up from the master data as one step.
TEST_F(element_column, a_typed_work_package_arrives_with_its_build_up)
{
    tarnok::frmbestek& w = open_calc({}, columns);
    new_entry(w, Qt::Key_W);
    type(w, "W100");
    press(w, Qt::Key_Return);
    EXPECT_EQ(build_up_lines(w, "010001"),
              (std::vector<std::string>{"W100", "W100 T100", "W100 T200"}));
    run("gcStatehandler.execute2('undo.maakongedaan')");
    EXPECT_TRUE(build_up_lines(w, "010001").empty());
}

// Case C: another number on an existing line, table of what the line keeps.
TEST_F(element_column, an_existing_line_takes_another_number_in_one_step)
{
    const struct
    {
        const char* reason;
        const char* typed;
        const char* number;
        const char* text;
        const char* unit;
        bool step;
    } cases[] = {
        {"another element", "T200", "T200", "Hydraulische kraan 20 ton", "uur", true},
        {"no element: no text, the unit stays", "9876", "9876", "", "st", true},
        {"a free tariff keeps its own text", "A199", "A199", "regel T100", "st", true},
        {"its own number stores nothing", "T100", "T100", "regel T100", "st", false},
    };
    for (const auto& c : cases) {
        tarnok::frmbestek& w = open_calc(
            [](xbase::table& t) {
                add_line(t, "010001", "T100", "", "", {{"eenheid", txt("st")}});
            },
            columns);
        const long rec = row_of(w, "010001CC", 1);
        stand_on(w, rec);
        const int steps = w.journal()->undonummer;
        enter(w, "postwerkpakket", c.typed);
        EXPECT_EQ(text_of(w, rec, "hoofdcode"), c.number) << c.reason;
        EXPECT_EQ(text_of(w, rec, "tekst"), c.text) << c.reason;
        EXPECT_EQ(text_of(w, rec, "eenheid"), c.unit) << c.reason;
        EXPECT_EQ(w.journal()->undonummer != steps, c.step) << c.reason;
        if (c.step) {
            EXPECT_EQ(last_step(w), "Tariefnummer aanpassen") << c.reason;
        }
    }
}

// The picker's choice replaces level and set: on an existing line the line takes the set
// too; on a new tariff entry a work package chosen there is inserted as a package.
TEST_F(element_column, the_pickers_choice_sets_level_set_and_number)
{
    tarnok::frmbestek& w = open_calc(
        [](xbase::table& t) {
            add_line(t, "010001", "T100", "", "", {{"calcset", xbase::value(1.0)}});
        },
        columns);
    const long rec = row_of(w, "010001CC", 1);
    stand_on(w, rec);
    open_cell(w, column(w, "postwerkpakket").kolomnr);
    pick("00     0T200");
    w.grid_sheet()->invoer(-2);
    ASSERT_GE(asked_.size(), 3u);
    EXPECT_EQ(asked_[1], "elementen");
    EXPECT_EQ(asked_[2], "00T100");
    EXPECT_EQ(text_of(w, rec, "hoofdcode"), "T200");
    EXPECT_EQ(number_of(w, rec, "calcset"), 0) << "the line belongs to the chosen set";
    EXPECT_EQ(text_of(w, rec, "tekst"), "Hydraulische kraan 20 ton");

    new_entry(w, Qt::Key_T);
    pick("01     0W100");
    w.grid_sheet()->invoer(-2);
    EXPECT_EQ(build_up_lines(w, "010001"),
              (std::vector<std::string>{"T200", "W100", "W100 T100", "W100 T200"}));
}

TEST_F(element_column, a_cancelled_pick_ends_a_new_entry_of_either_kind)
{
    tarnok::frmbestek& w = open_calc({}, columns);
    for (Qt::Key key : {Qt::Key_T, Qt::Key_W}) {
        new_entry(w, key);
        const long started = w.grid_sheet()->oldrecno;
        pick("");
        w.grid_sheet()->invoer(-2);
        EXPECT_EQ(table(w).recno(), started) << key;
        EXPECT_FALSE(column(w, "postwerkpakket").nieuw) << key;
        // A number typed afterwards finds no entry to complete.
        type(w, "T100");
        press(w, Qt::Key_Return);
        EXPECT_TRUE(build_up_lines(w, "010001").empty()) << key;
    }
}

// The cell on the line kinds: the number of a line, the package of its head line, nothing
// on a surcharge element; editable on tariff lines only.
TEST_F(element_column, lines_show_their_element_and_only_tariff_lines_take_one)
{
    tarnok::frmbestek& w = open_calc(
        [](xbase::table& t) {
            add_line(t, "010001", "", "W100", "W");
            add_line(t, "010001", "T100", "W100", "");
            add_line(t, "010001", "OPS", "", "O");
        },
        columns);
    const struct
    {
        const char* number;
        const char* shown;
        bool editable;
    } cases[] = {{"", "W100", false}, {"T100", "T100", true}, {"OPS", "", false}};
    for (const auto& c : cases) {
        stand_on(w, row_of(w, "010001CC", 1, c.number));
        EXPECT_EQ(shown(w, "postwerkpakket"), c.shown) << c.number;
        EXPECT_EQ(may_edit(w, "postwerkpakket"), c.editable) << c.number;
    }
    for (bool korvel : {false, true}) {
        // Where a store would change nothing the cell stays closed, in the Korvel mode too.
        w.grid().global.iskorvel = korvel;
        stand_on(w, row_of(w, "01000100", 1));
        EXPECT_FALSE(may_edit(w, "postwerkpakket")) << "an item row " << korvel;
    }
}

} // namespace
