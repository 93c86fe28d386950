/*
 * Checks the decisions behind mouse input on the document grid: which action a press, a column
 * click or a double click leads to, and what the toggles and the shift-click do to the rows. The
 * press, border and column decisions are pure functions, fed from tables of plain values. The rest
 * work on the current row of a document table, so those tests write a document, put the table on a
 * row by part, code and line, make the call and read the rows back. Helpers that list rows walk
 * the whole table and leave it at its end, so a row must be found again before the next call. The
 * last test opens documents of three catalogue years to see where a paragraph of part 10 goes.
 */
#include "window/mouse/mouse_routing.h"

#include "../../general_bestek_file.h"
#include "../../grid/exchange_document.h"
#include "../../started_document.h"
#include "../views/written_rows.h"

#include "document/fixed_document_host.h"
#include "platform/xbase/guard.h"
#include "calc/formula_variables.h"
#include "document/typed_cells.h"
#include "window/editor/line_rows.h"
#include "window/selection/line_selection.h"

namespace {

using namespace views_test;
namespace mr = tarnok::mouserouting;

TEST(mouse_routing, a_press_goes_to_the_header_a_drag_a_selection_or_the_cell)
{
    using mr::press_action;
    struct case_
    {
        const char* name;
        mr::press p;
        press_action expected;
    };
    // The values are the button (2 is the right one), the modifier (1 Shift, 2 Ctrl, 4 Alt), the
    // header flag and then the selection flags; values left out take the defaults of the struct.
    // Near-equal cases fix the precedence: the header gives the border test for either button,
    // Ctrl beats dragging on the selection, and outside the selection a left press clears it while
    // a right press goes to the cell.
    const case_ cases[] = {
        {"header", {1, 0, true}, press_action::border_test},
        {"right press in the header", {2, 0, true}, press_action::border_test},
        {"on the selection", {1, 0, false, true, true}, press_action::drag_selection},
        {"Ctrl on the selection", {1, 2, false, true, true}, press_action::toggle_select},
        {"Alt", {1, 4}, press_action::drag_item},
        {"Shift", {1, 1}, press_action::shift_select},
        {"Ctrl", {1, 2}, press_action::toggle_select},
        {"outside the selection", {1, 0, false, true, false}, press_action::clear_selection},
        {"a head row of the selection",
         {1, 0, false, true, false, true},
         press_action::clear_selection},
        {"right press outside the selection",
         {2, 0, false, true, false},
         press_action::cell_click},
        {"plain", {1, 0}, press_action::cell_click},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mr::on_press(c.p), c.expected) << c.name;
}

TEST(mouse_routing, a_press_just_left_of_a_columns_edge_drags_the_border)
{
    // Left edges of three columns. The result is the column's number counted from one, or 0 where
    // no border is caught: 116 to 119 lie within four pixels left of the edge at 120 and give
    // column 2.
    const std::vector<int> lefts = {20, 120, 220};
    EXPECT_EQ(mr::border_column(116, lefts), 2);
    EXPECT_EQ(mr::border_column(119, lefts), 2);
    // The edge pixel itself already belongs to the column's cells, so it drags nothing.
    EXPECT_EQ(mr::border_column(120, lefts), 0);
    // Five pixels before 120 is one too far, which fixes the width of the zone at four.
    EXPECT_EQ(mr::border_column(115, lefts), 0);
    EXPECT_EQ(mr::border_column(217, lefts), 3);
}

TEST(mouse_routing, a_click_on_a_column_reaches_its_operation)
{
    using mr::cell_operation;
    struct case_
    {
        const char* id;
        int button;
        bool admin, booked;
        cell_operation expected;
    };
    // Several columns appear twice because the id alone does not decide. The left button toggles
    // kpklaar but the right one starts the cell, postdeficode changes its operation with the
    // button, and postnr in the administration opens the remark only for a booked line.
    const case_ cases[] = {
        {"posthoeveelheid", 2, false, false, cell_operation::quantity},
        {"inuitklappen", 1, false, false, cell_operation::fold_line},
        {"posttekst", 1, false, false, cell_operation::text_selection},
        {"postnr", 1, true, true, cell_operation::administration_remark},
        {"postnr", 1, true, false, cell_operation::start_cell},
        {"vgselect", 1, false, false, cell_operation::toggle_vgselect},
        {"postvast", 1, false, false, cell_operation::toggle_vast},
        {"kpklaar", 1, false, false, cell_operation::toggle_kpklaar},
        {"kpklaar", 2, false, false, cell_operation::start_cell},
        {"kpcontroleerbaar", 1, false, false, cell_operation::toggle_kpcontrole},
        {"tariefstam", 1, false, false, cell_operation::store_tariff},
        {"formversie", 2, false, false, cell_operation::version_picker},
        {"postdeficode", 1, false, false, cell_operation::deficode},
        {"postdeficode", 2, false, false, cell_operation::text_column_only},
        {"posteenheid", 1, false, false, cell_operation::start_cell},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mr::on_cell(c.id, c.button, c.admin, c.booked), c.expected)
            << c.id << " " << c.button;
}

// Fixture for the tests that need real rows; it adds a row finder and the locals object that the
// selection and double-click functions take.
class mouse_rows : public written_rows
{
protected:
    // Members are built in the order of their declaration, so host and settings must stay declared
    // above l, which receives them here.
    mouse_rows() : l(session_, host, settings) {}
    // Positions on the first row of `part` whose code, line and main code are these.
    static void go_to_row(xbase::table& t, const std::string& part, const std::string& code,
                          double line, const std::string& main = {})
    {
        // Goes by record number, not by index order, so the first match is the one with the lowest
        // record number. Stored codes are compared without trailing blanks, and an empty main code
        // accepts every row; build-up lines such as those of T1 and T2 share part, code and line,
        // and only the main code tells them apart.
        for (long r = 1; r <= t.reccount(); ++r) {
            t.go(r);
            if (text::rtrim(t.get("bestekdeel").as_string()) == part &&
                text::rtrim(t.get("indicatief").as_string()) == code &&
                t.get("regelnr").as_number() == line &&
                (main.empty() || text::rtrim(t.get("hoofdcode").as_string()) == main))
                return;
        }
        // FAIL returns from this helper only: the caller's next statements still run, with the
        // table on the last record tried.
        FAIL() << "no row " << part << ":" << code << "." << line << "/" << main;
    }
    tarnok::fixed_document_host host;
    tarnok::document_settings settings;
    tarnok::locals l;
};

TEST_F(mouse_rows, the_quantity_cell_opens_the_formula_its_line_has)
{
    using mr::quantity_dialog;
    // What the line's quantity link holds: nothing, a formula with variables (the variable
    // formula dialog's OK), an informative formula (that dialog's OK) or a workbook name
    // (the workbook link's choice).
    enum class laid { nothing, variables, informative, workbook_name };
    struct case_
    {
        const char* name;
        const char* code;
        double line;
        const char* main;
        // Chooses the branch of the writer's switch that fills the line before the click.
        laid how;
        const char* formula;
        bool by_ratio;
        // Horizontal position of the click. On the linked item 5 hits the link mark and gives
        // update_links, while 12 misses it and gives none; the formula cases use 50, so a formula
        // is found away from the mark too.
        int x;
        quantity_dialog expected;
    };
    // Item 230010 with its sub-item 230011 and tariffs T1 and T2 dropped on it.
    const case_ cases[] = {
        {"build-up line with a formula", "230010CC", 1, "T1", laid::variables, "2*3", false, 50,
         quantity_dialog::formula_with_variables},
        {"build-up line without", "230010CC", 1, "T2", laid::nothing, "", false, 50,
         quantity_dialog::none},
        {"sub-item text with an own formula", "23001100", 1, "", laid::informative, "=a*b", false,
         50, quantity_dialog::informative_formula},
        {"sub-item text following by ratio", "23001100", 1, "", laid::informative, "", true, 5,
         quantity_dialog::none},
        {"item with a linked quantity", "23001000", 1, "", laid::workbook_name, "Grondwerk",
         false, 5, quantity_dialog::update_links},
        {"item link mark missed", "23001000", 1, "", laid::workbook_name, "Grondwerk", false, 12,
         quantity_dialog::none},
        {"item without a link", "23001000", 1, "", laid::nothing, "", false, 5,
         quantity_dialog::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xbase::table& t = written_by([&c](document_writers& w) {
            ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
            ASSERT_TRUE(w.content.insertbestekspost("230011", "711020", {}));
            w.drop_tariff("230010", "T1", 1);
            w.drop_tariff("230010", "T2", 1);
            xbase::table& d = w.document();
            go_to_row(d, "23", c.code, c.line, c.main);
            // Kept because the store functions take the record number of the line that has just
            // been found.
            const long row = d.recno();
            switch (c.how) {
            case laid::nothing: break;
            case laid::variables:
                tarnok::formula::store_formula(d, row, w.engine, {c.formula, {}, 2});
                break;
            // The plain case stores a text made from "=a*b"; the ratio case stores one with an
            // empty formula, and a click there must open no dialog although the line does hold a
            // stored text.
            case laid::informative: {
                // Rounding to whole numbers for the ratio, two decimals for the formula.
                const std::string stored = tarnok::formula::informative_formula_text(
                    true, c.by_ratio, c.formula, c.by_ratio ? 0 : 2);
                tarnok::formula::store_informative_formula(d, row, w.engine, stored,
                                                           d.get("hoeveelhd").as_number());
                break;
            }
            case laid::workbook_name: tarnok::document::store_link_name(d, c.formula); break;
            }
        });
        // The line is looked up again in the table written_by returns, since the record number
        // taken in the writer is local to it and on_quantity reads the current row.
        go_to_row(t, "23", c.code, c.line, c.main);
        EXPECT_EQ(mr::on_quantity(t, c.x), c.expected);
    }
}

TEST_F(mouse_rows, check_boxes_flip_their_group_and_done_stamps_the_clicked_row)
{
    // Item 230010 in a document with the safety plan and the inspection plan generated, two
    // risks added to the item; the general point 1 of the inspection plan given a second
    // row by Enter in its text.
    xbase::table& t = written_by(
        [](document_writers& w) {
            ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
            ASSERT_TRUE(w.content.invoegenvgplan(1));
            ASSERT_TRUE(w.content.invoegenkeuringsplan(1));
            xbase::table& d = w.document();
            for (int risk = 0; risk < 2; ++risk) {
                // The key is the part followed by the code, 23 and 23001000. It is sought for each
                // risk, so that add_risk gets the item's record number wherever the previous
                // addition left the table.
                ASSERT_TRUE(tarnok::document::seek_row(d, "2323001000"));
                w.add_risk(d.recno());
            }
        },
        [this](xbase::table& t) {
            // Labels are keyed by record number, so the checks below can name a row without
            // depending on its place in the index order.
            go_to_row(t, "23", "000000KP", 1, "1");
            labels_[t.recno()] = "kp1";
            tarnok::line_rows::regelinvoegen(t, 1, false);
            go_to_row(t, "23", "000000KP", 2, "1");
            labels_[t.recno()] = "kp1b";
            go_to_row(t, "23", "000000KP", 1, "1.1");
            labels_[t.recno()] = "kp2";
            for (long r = 1; r <= t.reccount(); ++r) {
                t.go(r);
                // Each risk row gets a label from its wpakket and main code, for example vg1.3.
                if (text::rtrim(t.get("indicatief").as_string()) == "230010VG")
                    labels_[r] = "vg" + text::rtrim(t.get("wpakket").as_string()) + "." +
                                 text::rtrim(t.get("hoofdcode").as_string());
            }
        });
    // A fixed day is passed in, so the stamped text is the same on every run.
    const auto today = text::date::from_ymd(2026, 12, 28);
    // Writes one word for each labelled plan row: the label, + or - for done, then the user and
    // the date. It leaves the table at its end, so each toggle after it needs go_to_row first.
    const auto plan_rows = [&] {
        std::string out;
        for (t.go_top(); !t.eof(); t.skip())
            if (label(t).starts_with("kp"))
                out += label(t) + (t.get("kpklaar").as_logical() ? "+" : "-") +
                       text::rtrim(t.get("kpuser").as_string()) +
                       text::rtrim(t.get("kpdatum").as_string()) + " ";
        return out;
    };
    ASSERT_EQ(plan_rows(), "kp1- kp1b- kp2- ");
    go_to_row(t, "23", "000000KP", 2, "1");
    ASSERT_TRUE(mr::toggle_kpklaar(t, "ZP\\jansen", today));
    // The click was on kp1b. Both rows of the point become done, but only the clicked one gets the
    // user, without the part before the backslash, and the date; kp2 is another point and stays
    // open.
    EXPECT_EQ(plan_rows(), "kp1+ kp1b+jansen28-12-2026 kp2- ");
    go_to_row(t, "23", "000000KP", 2, "1");
    mr::toggle_kpklaar(t, "ZP\\jansen", today);
    // These two checks must come before plan_rows moves the table: they show that the toggle ends
    // on the clicked row and that undoing it clears the user.
    EXPECT_EQ(text::rtrim(t.get("kpuser").as_string()), "");
    EXPECT_EQ(label(t), "kp1b");
    EXPECT_EQ(plan_rows(), "kp1- kp1b- kp2- ");

    // Collects the labels of rows with the given logical field set. Rows without a label are left
    // out, and the table ends past its last row.
    const auto marked = [&](const char* field) {
        std::set<std::string> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (!label(t).empty() && t.get(field).as_logical()) out.insert(label(t));
        return out;
    };
    go_to_row(t, "23", "230010VG", 1, "3");
    ASSERT_TRUE(mr::toggle_vgselect(t));
    // The click was on main code 3, yet all five risks with wpakket 1 are marked, so the toggle
    // works on the group and not on the row.
    EXPECT_EQ(marked("vgselect"),
              (std::set<std::string>{"vg1.1", "vg1.2", "vg1.3", "vg1.4", "vg1.5"}));
    // The point's rows are checked together, the other point's not.
    go_to_row(t, "23", "000000KP", 1, "1");
    ASSERT_TRUE(mr::toggle_kpcontrole(t));
    EXPECT_EQ(marked("kpcontrole"), (std::set<std::string>{"kp1", "kp1b"}));
}

TEST_F(mouse_rows, shift_click_extends_an_item_selection_by_whole_groups)
{
    xbase::table& t = written({{"230010", "711010"}, {"230020", "711020"}, {"230030", "721010"}});
    // The zp1 key with the main code behind it; both extensions below are given this same function
    // to compare rows.
    const auto key = [](const xbase::table& x) {
        return x.key_value("zp1").as_string() + x.get("hoofdcode").as_string();
    };
    const auto marked = [&t] {
        std::set<std::string> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("selected").as_logical()) out.insert(code_line(t));
        return out;
    };
    // Item 230020 selected by a plain click on its head row.
    tarnok::line_selection selection;
    go_to_line(t, "23002000", 0);
    selection.myselect(t, l, {});
    // The bounds set by the plain click; both shift-clicks below are given this same pair.
    std::string selstart = selection.selstart, selend = selection.selend;
    go_to_line(t, "23003000", 1);
    mr::extend_item_selection(t, selstart, selend, key);
    // Read before marked() walks the table: the extension must return to the clicked row.
    EXPECT_EQ(code_line(t), "23003000.1");
    // Each item with its text rows, sub-item rows and filler row.
    const std::set<std::string> b = {"23002000.0", "23002000.1", "23002010.1", "230020ZZ.99"};
    const std::set<std::string> c = {"23003000.0", "23003000.1", "23003012.1", "230030ZZ.99"};
    std::set<std::string> b_and_c = b;
    b_and_c.insert(c.begin(), c.end());
    EXPECT_EQ(marked(), b_and_c);

    // Now upwards, past the start of the selection. Item 230030 stays selected, so the second
    // shift-click widens the range instead of starting again from 230020.
    go_to_line(t, "23001000", 1);
    mr::extend_item_selection(t, selstart, selend, key);
    std::set<std::string> all = b_and_c;
    all.insert(
        {"23001000.0", "23001000.1", "23001000.2", "23001010.1", "23001020.1", "230010ZZ.99"});
    EXPECT_EQ(marked(), all);
}

TEST_F(mouse_rows, a_double_click_adds_what_the_line_calls_for)
{
    using mr::double_click;
    struct case_
    {
        const char* name;
        const char* part;
        const char* code;
        double line;
        const char* main;
        bool admin, v_isbestek;
        double_click expected;
        bool offered = false; // the row of a deficode the catalogue offers
    };
    // Neighbouring cases differ in one condition. For part 10 either the administration or missing
    // bestek functions is enough to give back, part 05 asks before adding where part 42 does not,
    // and the main code separates a surcharge line from a tariff's build-up line.
    const case_ cases[] = {
        {"paragraph of part 05 asks", "05", "01000000", 1, "", false, true,
         double_click::ask_new_paragraph},
        {"part 10 without the bestek functions", "10", "01000000", 1, "", false, false,
         double_click::back},
        {"part 10 in the administration", "10", "01000000", 1, "", true, true, double_click::back},
        {"plan paragraph without asking", "42", "01000000", 1, "", false, true,
         double_click::new_paragraph},
        {"surcharge line", "23", "230010CC", 1, "999900199", false, true,
         double_click::surcharge_element},
        {"build-up line", "23", "230010CC", 1, "T1", false, true, double_click::nothing},
        {"deficode choice", "23", "23001010", 1, "", false, true, double_click::choose_deficode,
         true},
        {"chosen deficode", "23", "23001010", 1, "", false, true, double_click::nothing},
        {"provision", "30", "01010100", 0, "", false, true, double_click::new_provision},
        {"provision without the bestek functions", "30", "01010100", 0, "", false, false,
         double_click::back},
    };
    // A paragraph of parts 05 and 10, the safety plan's documents, item 230010 with its
    // offered deficodes shown, tariff T1 and a surcharge element on it, and article 010101
    // of the provisions.
    xbase::table& doc = written_by([](document_writers& w) {
        w.content.insertparagraaf("05");
        w.content.insertparagraaf("10");
        ASSERT_TRUE(w.content.insertbestekspost("230010", "711010", {}));
        ASSERT_TRUE(w.content.invoegenvgplan(1));
        xbase::table& d = w.document();
        ASSERT_TRUE(tarnok::document::seek_row(d, "2323001000"));
        // Needs the item's record number, hence the seek before it; the seek is repeated below
        // because the tariff is dropped in between.
        w.show_deficodes(d.recno());
        w.drop_tariff("230010", "T1", 1);
        ASSERT_TRUE(tarnok::document::seek_row(d, "2323001000"));
        w.add_surcharge_element(d.recno(), {"1", "Opslag", "A", "Z", 10});
        for (const char* number : {"01", "010101"})
            w.add_provision(number);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        go_to_row(doc, c.part, c.code, c.line, c.main);
        // The offered and the chosen deficode share part, code and line, so go_to_row finds the
        // same first row for both. The offered case moves on to the row whose defisel is 2; the
        // end-of-table test stops the loop if there is none.
        while (c.offered && doc.get("defisel").as_number() != 2 && !doc.eof())
            doc.skip();
        EXPECT_EQ(mr::on_double_click(doc, l, c.admin, c.v_isbestek), c.expected);
    }
    // An item as the catalogue insertion writes it.
    struct item_case
    {
        const char* code;
        double line;
        double_click expected;
    };
    // Only the first text line and the filler row offer the add command; the second text line of
    // the same item does nothing.
    const item_case item_cases[] = {
        {"23001000", 1, double_click::add_command},
        {"23001000", 2, double_click::nothing},
        {"230010ZZ", 99, double_click::add_command},
    };
    xbase::table& t = written({{"230010", "711010"}});
    for (const auto& c : item_cases) {
        SCOPED_TRACE(std::string(c.code) + "." + std::to_string(int(c.line)));
        go_to_line(t, c.code, c.line);
        EXPECT_EQ(mr::on_double_click(t, l, false, true), c.expected);
    }
    // Protected as the start protects the general bestek file.
    QTemporaryDir general;
    // The folder lives until the end of the test, so it still exists when _BESTEK1 is used below.
    // That alias is looked up only after the opening has succeeded.
    ASSERT_TRUE(opened_from_folder(l, t, general.path().toStdString()));
    EXPECT_EQ(mr::on_double_click(session_.get("_BESTEK1"), l, false, true),
              double_click::nothing);
}

// A paragraph of part 10 is added to part 11 in a document of a catalogue before 2005: the
// year read from the document as the window's opening reads it.
TEST(mouse_routing, a_paragraph_of_part_10_goes_to_part_11_before_catalogue_2005)
{
    struct year_case
    {
        const char* reason;
        // A function and not a path, because each document is made in the temporary folder that
        // the loop creates for its own case.
        std::function<std::filesystem::path(const QTemporaryDir&)> made;
        // The year as the document gives it: 95 in two digits for the oldest, four digits for the
        // others. As a number 95 still comes before 2005.
        int year;
        const char* part;
    };
    const year_case cases[] = {
        {"a client's 1995 bestek read in",
         [](const QTemporaryDir& d) { return read_raw_text_document(d, bestek_1995_records()); },
         95, "11"},
        {"a client's 2005 bestek read in",
         [](const QTemporaryDir& d) { return read_raw_text_document(d, bestek_2005_records()); },
         2005, "10"},
        {"a new bestek of the 2015 template",
         [](const QTemporaryDir& d) {
             const std::filesystem::path file = d.filePath("nieuw.bst").toStdString();
             started_document::new_of_template("2015 bestek.zps", SAMPLE_DATA_DIR, file);
             return file;
         },
         2015, "10"},
    };
    for (const auto& c : cases) {
        // Declared first so that it is destroyed last: the session goes before the folder holding
        // its file is removed.
        QTemporaryDir dir;
        xbase::session s;
        tarnok::fixed_document_host host;
        host.alias = "bestek1";
        // Opened under the alias just given to the host, so that both name the same table.
        s.open(c.made(dir), host.alias).set_order(tarnok::document::tag_zp1);
        tarnok::document_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        tarnok::locals l(s, host, settings);
        // Must run before s_versie is checked and before paragraph_part, which takes its year from
        // l.
        l.Init();
        // A wrong year ends the whole test here, since the part below would then be judged for
        // another catalogue.
        ASSERT_EQ(l.s_versie, c.year) << c.reason;
        // Part 10 goes in each time: 95 turns it into 11, while 2005 itself already keeps 10, as
        // 2015 does.
        EXPECT_EQ(mr::paragraph_part("10", l), c.part) << c.reason;
    }
}

} // namespace
