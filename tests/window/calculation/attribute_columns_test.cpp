// The attribute columns in a real window: supplier and its name, work kind spread over
// items and packages, the VAT code's rates and rules with its list editor, the index
// columns, the alternative number and the administration's changed unit price.

#include "../cost_centre_drop.h"
#include "../day_report_window.h"
#include "../definitive_administration.h"
#include "../tree_entry_drop.h"
#include "calculation_window.h"

#include "document/explorer_pickers.h"
#include "document/typed_cells.h"
#include "grid/columns/attribute_columns.h"
#include "tests/received_d83.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using namespace calculation_test;

class attribute_columns : public calculation_window
{
protected:
    // Heading 01 and items 010010 (main) and 010011 (sub) under it from the new-item
    // command, each with a line dragged onto it, item 010010 with an inspection point and
    // a safety risk, item 010020 with the package W100 and the line T300 dragged onto it,
    // and item 020010; then item 010010 split to cost centre 1 by the cost-centre drop.
    // `tail` adds more items; `templ` names a document read in, where the rows are made on it.
    tarnok::frmbestek& open_items(const std::string& columns,
                                  const std::vector<std::string>& tail = {},
                                  const std::string& templ = window_test::new_bestek_template)
    {
        tarnok::frmbestek& w = open_calc("postnr;posttekst;posthoeveelheid;", templ);
        EXPECT_TRUE(w.content()->addtussenhoofd("01"));
        w.scope();
        drop_tariff(w, new_item(w, "010010", "10"), "T100");
        add_plan_rows(w, "010010");
        drop_tariff(w, new_item(w, "010011", "5"), "T200");
        const long item = new_item(w, "010020", "1");
        stand_on(w, item);
        window_test::drop_tree_entry(w, app_->global.get(), "W100", "01", y_of(w, item));
        drop_tariff(w, item, "T300");
        new_item(w, "020010", "1");
        for (const std::string& number : tail)
            new_item(w, number, "1");
        into_estimate(w, columns);
        stand_on(w, row_of(w, "01001000", 1));
        if (window_test::drop_cost_centre(w, "1 rij FF") < 0)
            throw std::logic_error("the drop made no split row");
        return w;
    }
    void choose(QComboBox& list, int steps_down)
    {
        for (int i = 0; i < steps_down; ++i) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&list, &e);
        }
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&list, &e);
    }
};

TEST_F(attribute_columns, a_supplier_of_eight_characters_is_stored_and_its_name_shown)
{
    start_with_settings({.ini = "[calc]\nleveranciersprijzen=1\n"});
    tarnok::frmbestek& w =
        open_items("postnr;posttekst;postleverancier;postnaamleverancier;");
    const long line = row_of(w, "010010CC", 1);
    const struct
    {
        const char* typed;
        const char* stored;
        const char* name;
    } cases[] = {{"LEV001", "LEV001", "Zandhandel De Voorbeeldput"},
                 {"LEV002X1", "LEV002X1", ""},
                 {"LEV002", "LEV002", "Bouwstoffen Proefstede"}};
    for (const auto& c : cases) {
        stand_on(w, line);
        enter(w, "postleverancier", c.typed);
        EXPECT_EQ(text_of(w, line, "levnr"), c.stored);
        stand_on(w, line);
        EXPECT_EQ(shown(w, "postnaamleverancier"), c.name) << c.typed;
    }
    EXPECT_FALSE(may_edit(w, "postnaamleverancier"));
    // F3 picks a supplier: its number up to the first blank is stored; a cancel keeps it.
    for (const char* answer : {"LEV001  Zandhandel De Voorbeeldput", ""}) {
        tarnok::set_explorer_pickers([answer](const std::vector<std::string>&) { return answer; },
                                     {});
        stand_on(w, line);
        open_cell(w, column(w, "postleverancier").kolomnr);
        w.grid_sheet()->invoer(-2);
        EXPECT_EQ(text_of(w, line, "levnr"), "LEV001") << answer;
    }
    tarnok::set_explorer_pickers({}, {});
    stand_on(w, row_of(w, "01001000", 1));
    EXPECT_FALSE(may_edit(w, "postleverancier")) << "an item row";
}

// Where a work kind typed on a row goes: a heading and a sub-item reach items by their
// first five characters, a package's head line its lines, a plain line only itself.
TEST_F(attribute_columns, a_work_kind_reaches_the_rows_its_row_stands_for)
{
    struct row_key
    {
        const char* key;
        double line;
        const char* number;
    };
    const row_key all[] = {{"01    00", 1, "*"},    {"01001000", 0, "*"}, {"01001000", 1, "*"},
                           {"010010CC", 1, "T100"}, {"01001100", 1, "*"}, {"010011CC", 1, "T200"},
                           {"01002000", 1, "*"},    {"010020CC", 1, ""},  {"010020CC", 1, "T100"},
                           {"010020CC", 1, "T300"}, {"01000100", 2, "*"}, {"02001000", 1, "*"},
                           {"010010KP", 1, "*"},    {"010010VG", 1, "*"}, {"010010FF", 1, "*"}};
    const struct
    {
        const char* reason;
        row_key typed_on;
        std::vector<int> reached; // indexes into all
    } cases[] = {
        {"a heading: everything under 01 on lines 0 and 1",
         {"01    00", 1, "*"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"a sub-item: its main item and siblings", {"01001100", 1, "*"}, {1, 2, 3, 4, 5}},
        {"a package's head line: its lines, not the item", {"010020CC", 1, ""}, {7, 8}},
        {"a plain line: itself", {"010020CC", 1, "T300"}, {9}},
    };
    for (const auto& c : cases) {
        // Each case on a document of its own, as the program writes it.
        tarnok::frmbestek& w = open_items("postnr;posttekst;postwerksoort;");
        stand_on(w, row_of(w, c.typed_on.key, c.typed_on.line, c.typed_on.number));
        enter(w, "postwerksoort", "12");
        for (int i = 0; i < int(std::size(all)); ++i) {
            const bool reached =
                std::find(c.reached.begin(), c.reached.end(), i) != c.reached.end();
            const long rec = row_of(w, all[i].key, all[i].line, all[i].number);
            EXPECT_EQ(number_of(w, rec, "werksoort"), reached ? 12 : 0)
                << c.reason << ": " << all[i].key << " " << all[i].number;
        }
        EXPECT_EQ(last_step(w), "Intypen") << c.reason;
    }
}

// The VAT rate list by document and day, and the codes' rates.
TEST_F(attribute_columns, the_vat_cell_shows_the_rate_of_the_day_and_the_document)
{
    const struct
    {
        const char* reason;
        bool d83;
        text::date day;
        double code;
        const char* shown;
    } cases[] = {
        {"before October 2012", false, text::date::from_ymd(2012, 9, 30), 1, "19,0"},
        {"from October 2012", false, text::date::from_ymd(2012, 10, 1), 1, "21,0"},
        {"a D83 document", true, text::date::from_ymd(2020, 1, 1), 1, "16,0"},
        {"code 0 counts as 1", false, text::date::from_ymd(2020, 1, 1), 0, "21,0"},
        {"the low rate", false, text::date::from_ymd(2020, 1, 1), 2, "6,0"},
        {"the zero rate", true, text::date::from_ymd(2020, 1, 1), 3, "0,0"},
    };
    for (const auto& c : cases) {
        std::string templ = window_test::new_bestek_template;
        if (c.d83) {
            const fs::path read = d83_test::received_d83(root_, SAMPLE_DATA_DIR);
            ASSERT_FALSE(read.empty()) << c.reason;
            templ = fs::path(read).replace_extension().string();
        }
        tarnok::frmbestek& w = open_items("postnr;posttekst;postbtw;", {}, templ);
        if (c.d83) {
            ASSERT_GT(row_of(w, "10101000", 1), 0) << "the bill's item";
        }
        const long rec = row_of(w, "01001000", 1);
        table(w).go(rec);
        tarnok::document::store_vat_code(table(w), c.code);
        stand_on(w, rec);
        dynamic_cast<tarnok::kolompostbtw&>(column(w, "postbtw")).vandaag = c.day;
        EXPECT_EQ(shown(w, "postbtw"), c.shown) << c.reason;
    }
}

TEST_F(attribute_columns, the_vat_code_is_chosen_on_main_items_only_and_stored_on_both_rows)
{
    tarnok::frmbestek& w = open_items("postnr;posttekst;postbtw;", {"990010", "929990"});
    const struct
    {
        const char* reason;
        const char* key;
        double line;
        const char* number;
        bool budget, editable;
    } cases[] = {
        {"a main item", "01001000", 1, "*", false, true},
        {"a sub-item", "01001100", 1, "*", false, false},
        {"a build-up line", "010010CC", 1, "T100", false, false},
        {"a budget item with the option", "99001000", 1, "*", true, true},
        {"a budget item without it", "99001000", 1, "*", false, false},
        {"a computed tail item", "92999000", 1, "*", false, false},
        {"a heading", "01    00", 1, "*", false, false},
    };
    for (const auto& c : cases) {
        // The budget option is on in every installation (no setting of the program reads
        // it), so only the sheet's own copy can be without it.
        w.grid().global.isbudget = c.budget;
        stand_on(w, row_of(w, c.key, c.line, c.number));
        EXPECT_EQ(may_edit(w, "postbtw"), c.editable) << c.reason;
    }
    const long text_row = row_of(w, "01001000", 1);
    stand_on(w, text_row);
    QComboBox* list = list_over(w, "postbtw", text_row);
    ASSERT_NE(list, nullptr) << "no list editor over the cell";
    choose(*list, 1);
    EXPECT_EQ(number_of(w, text_row, "btw"), 2);
    EXPECT_EQ(number_of(w, row_of(w, "01001000", 0), "btw"), 2) << "the head row follows";
    for (const char* key : {"010010CC", "010010KP", "010010VG", "010010FF", "01001100"})
        EXPECT_EQ(number_of(w, row_of(w, key, 1), "btw"), 0) << key << " keeps its own";
    ASSERT_TRUE(window_test::into_definitive_administration(w, answer_properties_, true));
    into_estimate(w, "postnr;posttekst;postbtw;");
    stand_on(w, text_row);
    EXPECT_FALSE(may_edit(w, "postbtw")) << "a definitive administration";
}

// The fixed flag: Space in the cell or a click on it gives the item's head and text row
// the opposite of the text row's flag, marks the document changed and records no step.
TEST_F(attribute_columns, the_fixed_flag_gives_both_item_rows_the_opposite_of_the_text_row)
{
    tarnok::frmbestek& w = open_items("postnr;posttekst;postvast;");
    const long head = row_of(w, "01001000", 0), text_row = row_of(w, "01001000", 1);
    const auto fixed = [&](long rec) {
        xbase::table& t = table(w);
        const xbase::position_guard keep(t);
        t.go(rec);
        return t.get("vast").as_logical();
    };
    const struct
    {
        const char* reason;
        bool by_click;
        bool head_before, text_before;
        bool after;
    } cases[] = {
        {"Space on an unfixed item", false, false, false, true},
        {"Space on a fixed item", false, true, true, false},
        {"Space where only the head row was fixed", false, true, false, true},
        {"a click on an unfixed item", true, false, false, true},
        {"a click where only the head row was fixed", true, true, false, true},
    };
    for (const auto& c : cases) {
        // The flags before the key: this program always gives both rows the same one, so
        // rows that disagree come from older versions' documents.
        for (const auto& [rec, mark] :
             {std::pair{head, c.head_before}, std::pair{text_row, c.text_before}}) {
            table(w).go(rec);
            table(w).set("vast", xbase::value(mark));
        }
        w.set_ischanged(false);
        stand_on(w, text_row);
        ASSERT_TRUE(may_edit(w, "postvast")) << c.reason;
        const int steps = w.journal()->undonummer;
        tarnok::kolom& k = column(w, "postvast");
        if (c.by_click) {
            click(w, left_of(w, k.kolomnr) + int(k.width) / 2, y_of(w, text_row));
        } else {
            open_cell(w, k.kolomnr);
            press(w, Qt::Key_Space, Qt::NoModifier, " ");
        }
        EXPECT_EQ(fixed(head), c.after) << c.reason << ": the head row";
        EXPECT_EQ(fixed(text_row), c.after) << c.reason << ": the text row";
        EXPECT_TRUE(w.ischanged()) << c.reason;
        EXPECT_EQ(w.journal()->undonummer, steps) << c.reason;
    }
    for (const char* key : {"010010CC", "010010KP", "01001100"})
        EXPECT_FALSE(fixed(row_of(w, key, 1))) << key << " keeps its own";
}

// The values come from the master element of a dropped line (the sample's T100: index 1,
// kind 1, no cost type), from a number the master data lacks typed with Ctrl+T (index 0,
// no kind), or from the cell's list, whose empty choice stores -1.
TEST_F(attribute_columns, index_columns_show_none_below_their_first_value_and_store_minus_one)
{
    tarnok::frmbestek& w =
        open_items("postnr;posttekst;postprijsindex;posttariefsoort;postkostentype;");
    // Wide enough for the three beside the text column.
    w.resize(1400, 600);
    w.formresize();
    QApplication::processEvents();
    stand_on(w, row_of(w, "01000100", 1));
    press(w, Qt::Key_T, Qt::ControlModifier);
    type(w, "X100");
    press(w, Qt::Key_Return);
    // The number opened the new line's text, since the master data has none.
    w.grid_sheet()->startedit("xx");
    const long dropped = row_of(w, "010010CC", 1, "T100"),
               unknown = row_of(w, "010001CC", 1, "X100");
    ASSERT_GT(unknown, 0) << "the line typed with Ctrl+T";
    const struct
    {
        const char* reason;
        long line;
        const char* id;
        const char* field;
        const char* chosen; // the list's entry taken, or nullptr for the line as it is
        double stored;
        const char* shown;
    } cases[] = {
        {"the element's index", dropped, "postprijsindex", "prijsindex", nullptr, 1, "1"},
        {"index 0 is one", unknown, "postprijsindex", "prijsindex", nullptr, 0, "0"},
        {"no index chosen", dropped, "postprijsindex", "prijsindex", "", -1, ""},
        {"the element's kind", dropped, "posttariefsoort", "tsoort", nullptr, 1, "1"},
        {"no element, no kind", unknown, "posttariefsoort", "tsoort", nullptr, -1, ""},
        {"a kind chosen", unknown, "posttariefsoort", "tsoort", "4", 4, "4"},
        {"cost type 0 is none", dropped, "postkostentype", "kostentype", nullptr, 0, ""},
        {"a cost type chosen", dropped, "postkostentype", "kostentype", "3", 3, "3"},
        {"no cost type chosen", dropped, "postkostentype", "kostentype", "", -1, ""},
    };
    for (const auto& c : cases) {
        if (c.chosen) {
            stand_on(w, c.line);
            QComboBox* list = list_over(w, c.id, c.line);
            ASSERT_NE(list, nullptr) << c.reason;
            const int at = list->findData(QString(c.chosen));
            ASSERT_GE(at, 0) << c.reason;
            list->setCurrentIndex(at);
            choose(*list, 0);
        }
        EXPECT_EQ(number_of(w, c.line, c.field), c.stored) << c.reason;
        stand_on(w, c.line);
        EXPECT_EQ(shown(w, c.id), c.shown) << c.reason;
    }
}

// The set of a build-up line is chosen from the calculation sets.
TEST_F(attribute_columns, a_lines_calculation_set_is_chosen_from_the_list)
{
    tarnok::frmbestek& w = open_items("postnr;postcalcset;posttekst;");
    const long line = row_of(w, "010010CC", 1);
    stand_on(w, line);
    EXPECT_EQ(shown(w, "postcalcset"), "0");
    QComboBox* list = list_over(w, "postcalcset", line);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 2);
    choose(*list, 1);
    EXPECT_EQ(number_of(w, line, "calcset"), 1);
    stand_on(w, row_of(w, "01001000", 1));
    EXPECT_FALSE(may_edit(w, "postcalcset")) << "an item row";
}

TEST_F(attribute_columns, the_alternative_number_is_typed_on_item_and_heading_rows)
{
    tarnok::frmbestek& w = open_items("postnr;postext;posttekst;");
    for (const char* key : {"01001000", "01    00"}) {
        const long rec = row_of(w, key, 1);
        stand_on(w, rec);
        ASSERT_TRUE(may_edit(w, "postext")) << key;
        enter(w, "postext", "ALT12");
        EXPECT_EQ(text_of(w, rec, "postext"), "ALT12") << key;
        stand_on(w, rec);
        EXPECT_EQ(shown(w, "postext"), "ALT12") << key;
    }
    stand_on(w, row_of(w, "010010CC", 1));
    EXPECT_FALSE(may_edit(w, "postext")) << "a build-up line";
    ASSERT_TRUE(window_test::into_definitive_administration(w, answer_properties_, true));
    into_estimate(w, "postnr;postext;posttekst;");
    stand_on(w, row_of(w, "01001000", 1));
    EXPECT_FALSE(may_edit(w, "postext")) << "a blocked document";
}

// The changed unit price goes to the item's record of the administration; its remark and
// date are written the first time only.
TEST_F(attribute_columns, a_changed_unit_price_writes_the_item_record_and_its_remark_once)
{
    tarnok::frmbestek& w = open_items("postnr;posttekst;");
    ASSERT_TRUE(window_test::into_definitive_administration(
        w, answer_properties_, true,
        [](tarnok::frmInfoAdmi& f) { f.txtDaanvang->setText("02-03-2026"); }));
    w.set_today(20260401);
    // The view of the changed prices, taken again after each report (which leaves the
    // window in the weekly-report view).
    const auto price_view = [&] {
        w.mychangeview("gewijzigde inschrijfprijzen"); // "Beeld" › "Gewijzigde verrekenprijzen"
        choose_columns_on(w, "postnr;posttekst;postgewijzigdeprijs;");
    };
    price_view();
    const long rec = row_of(w, "01001000", 1);
    stand_on(w, rec);
    EXPECT_FALSE(may_edit(w, "postgewijzigdeprijs")) << "no report date";
    ASSERT_TRUE(window_test::reported_in_window(w, text::date::from_ymd(2026, 3, 2)));
    price_view();
    stand_on(w, rec);
    ASSERT_TRUE(may_edit(w, "postgewijzigdeprijs"));
    xbase::table& admi = app_->session().get(w.name() + "admi");
    auto item_record = [&] {
        for (admi.go_top(); !admi.eof(); admi.skip())
            if (text::rtrim(admi.get("post").as_string()) == "010010") return true;
        return false;
    };
    enter(w, "postgewijzigdeprijs", "12,5");
    ASSERT_TRUE(item_record());
    EXPECT_EQ(admi.get("hoeveelhd").as_number(), 12.5);
    EXPECT_EQ(text::rtrim(admi.get("afspraken").as_string()), "02-03-2026");
    const std::string remark = admi.get("opmerking").as_string();
    EXPECT_EQ(remark.rfind("gewijzigde prijs ingevoerd d.d.02-03-2026", 0), 0u) << remark;

    ASSERT_TRUE(window_test::reported_in_window(w, text::date::from_ymd(2026, 3, 9)));
    price_view();
    stand_on(w, rec);
    enter(w, "postgewijzigdeprijs", "13");
    ASSERT_TRUE(item_record());
    EXPECT_EQ(admi.get("hoeveelhd").as_number(), 13);
    EXPECT_EQ(text::rtrim(admi.get("afspraken").as_string()), "02-03-2026");
    EXPECT_EQ(admi.get("opmerking").as_string(), remark) << "the remark is written once";
    long records = 0;
    for (admi.go_top(); !admi.eof(); admi.skip())
        records += text::rtrim(admi.get("post").as_string()) == "010010";
    EXPECT_EQ(records, 1);
}

} // namespace
