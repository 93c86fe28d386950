/*
 * Drives a real document window with mouse and key events and checks what they do to the table,
 * the grid and the window's state. The fixture's helpers turn a row key into a record number and
 * then into screen coordinates, so a test first brings a row on screen, then clicks it, then reads
 * the table. Several tests run a list of cases on one window, which is why they put the row, the
 * changed flag, the chooser or the selection back between cases. Prompt answers are queued before
 * the action that asks, and the questions are read back afterwards. The changed flag is cleared
 * after setup so that a later check of it speaks only of the tested action.
 */
#include "command_window_fixture.h"
#include "typed_cell.h"

#include "../exchange/names_workbook.h"

#include "exchange/forms/rangenames.h"
#include "exchange/quantity_link.h"
#include "grid/editors/cboversie.h"
#include "grid/kolom.h"
#include "platform/gdi/colours.h"
#include "platform/text/date.h"
#include "platform/xbase/guard.h"
#include "window/journal/undo.h"
#include "window/selection/line_selection.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace window_test;

class frmbestek_mouse : public command_window_test
{
protected:
    // The sample's registration forms inserted by their command, and form 10's head row
    // shown on the first screen line; answers the head row.
    long add_form(tarnok::frmbestek& w)
    {
        run("gcStatehandler.execute2('bestek.invoegenregistratieformulieren')");
        // Inserting the forms is setup. With the flag cleared here, a test can later tell that
        // opening or dropping the chooser changed nothing.
        w.set_ischanged(false);
        go_row(w, "60", "10", 0);
        return recno_of(w, "60", "10", 0);
    }
    // Item 010001's two risks (five rows each) as Ctrl+Insert adds them in the safety plan,
    // and the inspection plan's general points as its command generates them from the
    // master data.
    void add_plan_rows(tarnok::frmbestek& w)
    {
        run("gcStatehandler.execute2('bestek.invoegenvgplan(1)')");
        run("gcStatehandler.execute2('bestek.invoegenkeuringsplan(1)')");
        w.mychangefoldmode("VGPL");
        // Each pass goes back to the first text row of 01000100, so that both additions start from
        // the same item and not from wherever the previous one left the table.
        for (int risk = 0; risk < 2; ++risk) {
            go_row(w, "23", "01000100", 1);
            w.content()->addvgplanregel();
        }
        w.set_ischanged(false);
    }
    // The left edge of the version mark's band of 30 pixels on a form's head row.
    static int mark_of(tarnok::frmbestek& w)
    {
        const tarnok::sheet& g = *w.grid_sheet();
        // The band starts 467 pixels past kantlijn, less margelinks. Tests click at +5, inside the
        // 30 pixels, and at -20, outside them to the left.
        return g.kantlijn + 467 - g.margelinks;
    }
    // Clicks the head row's version mark; answers the chooser it placed.
    QPointer<tarnok::cboversie> open_chooser(tarnok::frmbestek& w, long head)
    {
        // The head row is brought back on each call, because an earlier case may have moved the
        // view and y_of needs the row's present place.
        go_row(w, "60", "10", 0);
        click(w, mark_of(w) + 5, y_of(w, head));
        // The check is an EXPECT because an ASSERT cannot be used in a function that returns a
        // value. With no chooser the answer is null, which callers must test. The answer is a
        // QPointer, so it turns null by itself once the widget is destroyed, and that is how the
        // tests see the chooser go.
        const auto placed = w.view_widget()->findChildren<tarnok::cboversie*>();
        EXPECT_EQ(placed.size(), 1u);
        return placed.empty() ? nullptr : placed.front();
    }
};

TEST_F(frmbestek_mouse, a_click_makes_the_line_under_the_pointer_current_in_the_text_column)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 0);
    tarnok::sheet& g = *w.grid_sheet();
    const long target = recno_of(w, "23", "01000200", 1);
    const int x = left_of(w, g.tekstkolom) + 10;
    click(w, x, y_of(w, target));
    EXPECT_EQ(table(w).recno(), target);
    // The grid keeps its own list of screen rows beside the table's position. Both must point at
    // the clicked record, or the next key would work on another row than the one shown as current.
    EXPECT_EQ(w.grid_scm()->regels[std::size_t(w.grid_scm()->regelnummer())].recno, target);
    EXPECT_EQ(g.kolomnr, g.tekstkolom);
    // A left click drops a text selection before it places the caret.
    EXPECT_NE(std::find(input_.selects.begin(), input_.selects.end(), "1/0"),
              input_.selects.end());
}

TEST_F(frmbestek_mouse, a_digit_typed_into_a_clicked_quantity_cell_goes_into_the_cells_text)
{
    // A main item with a unit (m3, from the catalogue): its quantity is typed on its first
    // text row.
    tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
        c.insertbestekspost("010010", "711020", {});
    });
    tarnok::sheet& g = *w.grid_sheet();
    xbase::table& t = table(w);
    const long target = recno_of(w, "23", "01001000", 1);
    t.go(target);
    // Taken before any typing, so that a digit that slips into the line's text shows up after
    // either case.
    const std::string text_before = t.get("tekstrtf").as_string();
    struct entry_case
    {
        const char* name;
        const char* digits;
        int leave; // the key that leaves the cell
        const char* shown_first;
        double stored;
    };
    // The cases run in this order on one window: the second types 7 over the 12 that the first
    // stored, so it also covers replacing an existing quantity.
    const entry_case cases[] = {
        {"two digits, Enter", "12", Qt::Key_Return, "1,00", 12},
        {"one digit over a stored quantity, Tab", "7", Qt::Key_Tab, "7,00", 7},
    };
    for (const entry_case& c : cases) {
        SCOPED_TRACE(c.name);
        go_row(w, "23", "01001000", 0);
        // The text column is clicked first, so each case enters the quantity cell from the text
        // and not from a cell left open by the case before.
        click(w, left_of(w, g.tekstkolom) + 10, y_of(w, target));
        tarnok::kolom* k = click_cell(w, target, "posthoeveelheid");
        ASSERT_NE(k, nullptr);
        ASSERT_EQ(g.invoerkolomnr, k->kolomnr);
        // The comma operator moves to the target row before the field is read. In the second case
        // this value is the 12 stored by the first.
        const double before = (t.go(target), t.get("hoeveelhd").as_number());
        const int steps = w.journal()->undonummer;
        input_.calls.clear();
        std::vector<std::string> expected;
        for (const char* d = c.digits; *d; ++d) {
            type_keys(w, std::string(1, *d));
            // The recorder notes a key by its character code, so "12" gives "sheet 49" and "sheet
            // 50", and "7" gives "sheet 55".
            expected.push_back("sheet " + std::to_string(int(*d)));
            // The opened cell's whole text was selected, so the first digit replaces it.
            if (d == c.digits) {
                EXPECT_EQ(text::alltrim(k->afdruk), c.shown_first);
            }
            // Every digit stays in the cell; none reaches the line's text.
            EXPECT_EQ(g.invoerkolomnr, k->kolomnr);
            EXPECT_EQ(g.kolomnr, k->kolomnr);
        }
        EXPECT_EQ(input_.calls, expected);
        EXPECT_TRUE(k->gewijzigd);
        t.go(target);
        // Typing changes only the cell's shown text and its gewijzigd flag; the field must still
        // hold the old quantity until the leaving key is pressed.
        EXPECT_EQ(t.get("hoeveelhd").as_number(), before) << "stored only on leaving the cell";

        press(w, c.leave);
        t.go(target);
        EXPECT_EQ(t.get("hoeveelhd").as_number(), c.stored);
        EXPECT_EQ(t.get("tekstrtf").as_string(), text_before);
        EXPECT_NE(g.invoerkolomnr, k->kolomnr) << "the cell is left";
        // The quantity's step; the list editor of the next cell may have opened one more.
        ASSERT_GE(w.journal()->undonummer, steps + 1);
        // Looks at the first step after those counted before typing, so a further step opened by
        // the next cell does not disturb the check.
        EXPECT_EQ(w.journal()->caption(steps + 1), "Intypen");
    }
}

TEST_F(frmbestek_mouse, a_click_on_a_forms_version_mark_places_the_version_chooser_over_it)
{
    tarnok::frmbestek& w = open();
    tarnok::sheet& g = *w.grid_sheet();
    const long head = add_form(w);
    const int y = y_of(w, head);
    auto chooser = [&] { return w.view_widget()->findChildren<tarnok::cboversie*>(); };
    const int mark = mark_of(w);
    click(w, mark - 20, y);
    EXPECT_TRUE(chooser().empty()) << "left of the mark";
    // The second click falls on the mark while the first chooser is still there. Exactly one must
    // remain, whether it is kept or replaced.
    for (int time : {1, 2}) {
        click(w, mark + 5, y);
        ASSERT_EQ(chooser().size(), 1u) << "one chooser, click " << time;
        tarnok::cboversie& c = *chooser().front();
        EXPECT_EQ(c.objectName(), "editobject");
        EXPECT_TRUE(c.isVisible());
        EXPECT_TRUE(c.isEnabled());
        // The chooser starts at the band's left edge and two pixels above the row's y, is 40
        // pixels wide and exactly one grid row high, so it follows the row height of the grid.
        EXPECT_EQ(c.geometry(), QRect(mark, y - 2, 40, g.ypixeltorow));
        EXPECT_EQ(c.currrecno, head);
        // The bestek without stored versions answers version 1, newest and current.
        ASSERT_EQ(c.count(), 1);
        EXPECT_EQ(c.currentText(), "1");
        EXPECT_EQ(c.palette().color(QPalette::Text), gdi::colour(32768));
        EXPECT_EQ(c.font().pointSizeF(), w.window_locals().fontsizeoverig);
    }
}

TEST_F(frmbestek_mouse, a_click_on_a_check_box_flips_its_group_and_a_done_mark_is_stamped)
{
    tarnok::frmbestek& w = open();
    add_plan_rows(w);
    tarnok::sheet& g = *w.grid_sheet();
    xbase::table& t = table(w);
    struct box_case
    {
        const char* module;
        const char* code;
        const char* column;
        const char* field;
        const char* group; // the clicked row's work package
        int group_rows;    // the rows with its code and work package
    };
    // In the safety plan one click must flip all five rows of package 2 and leave the other risk
    // alone; in the inspection plan the group is a single row.
    const box_case cases[] = {
        {"VGPL", "010001VG", "vgselect", "vgselect", "2", 5},
        {"KEUR", "000000KP", "kpklaar", "kpklaar", "1.1", 1},
    };
    // Every row of the code as "package+" or "package-", in the table's order.
    const auto flags = [&](const char* code, const char* field) {
        // The guard is made before the filter is cleared and the table is walked, so it holds the
        // caller's position. Without clearing the filter, rows hidden by the module's view would
        // be missed, and a wrong flip there would go unseen.
        std::vector<std::string> out;
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("indicatief").as_string()) == code)
                out.push_back(text::alltrim(t.get("wpakket").as_string()) +
                              (t.get(field).as_logical() ? "+" : "-"));
        return out;
    };
    // Answers the record number of the first row with this code and package, or 0 if there is
    // none. The number is read before the guard's destructor runs, so giving the position back
    // does not alter it. The 0 is written as a long because both returns of the lambda must have
    // the same type.
    const auto first_of = [&](const char* code, const char* group) {
        const xbase::position_guard keep(t);
        t.clear_filter();
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("indicatief").as_string()) == code &&
                text::alltrim(t.get("wpakket").as_string()) == group)
                return t.recno();
        return 0L;
    };
    for (const box_case& c : cases) {
        SCOPED_TRACE(c.module);
        w.mychangefoldmode(c.module);
        ASSERT_EQ(w.window_locals().fold_mode, c.module);
        const long clicked = first_of(c.code, c.group);
        ASSERT_NE(clicked, 0);
        show_row(w, clicked);
        // The column is looked up after the module switch, since the layout belongs to the module
        // being shown.
        tarnok::kolom* k = g.getkolom(c.column);
        ASSERT_NE(k, nullptr) << "no " << c.column << " column in " << c.module;
        const std::vector<std::string> off = flags(c.code, c.field);
        const std::string unchecked = c.group + std::string("-");
        // These three checks make the case meaningful: the group has the expected size, the code
        // has rows outside the group, and nothing is checked yet. If one failed, a flip of too
        // many or too few rows could pass.
        ASSERT_EQ(std::count(off.begin(), off.end(), unchecked), c.group_rows);
        ASSERT_GT(off.size(), std::size_t(c.group_rows)) << "another group of the same code";
        ASSERT_TRUE(std::all_of(off.begin(), off.end(),
                                [](const std::string& f) { return f.back() == '-'; }));

        // The first pass checks the group, the second clicks the same box again and must give back
        // exactly the starting list.
        for (bool on : {true, false}) {
            SCOPED_TRACE(on ? "checked" : "unchecked");
            w.set_ischanged(false);
            click(w, left_of(w, k->kolomnr) + int(k->width) / 2, y_of(w, clicked));
            std::vector<std::string> expected = off;
            // Only entries equal to the group's unchecked form change: for package 2, "2-" becomes
            // "2+" while every other package keeps its "-". On the second pass the expected list
            // stays equal to the starting one.
            for (std::string& f : expected)
                if (f == unchecked) f.back() = on ? '+' : '-';
            EXPECT_EQ(flags(c.code, c.field), expected);
            EXPECT_TRUE(w.ischanged());
            EXPECT_EQ(g.kolomnr, g.tekstkolom) << "the input goes to the text column";
            // Only the inspection plan's done mark carries a user and a date. Checking fills both,
            // and unchecking must empty both again. Character fields come back padded with blanks,
            // hence the trimming.
            if (std::string(c.field) == "kpklaar") {
                const xbase::position_guard keep(t);
                t.go(clicked);
                EXPECT_EQ(text::rtrim(t.get("kpuser").as_string()), on ? "jan" : "");
                EXPECT_EQ(text::rtrim(t.get("kpdatum").as_string()),
                          on ? text::date::today().dmy() : "");
            }
        }
    }
}

TEST_F(frmbestek_mouse, the_version_chooser_goes_before_a_click_elsewhere_or_a_guarded_command)
{
    tarnok::frmbestek& w = open();
    const long head = add_form(w);
    const long item = recno_of(w, "23", "01000200", 1);
    tarnok::locals& l = w.window_locals();
    // Both are declared outside the list because its lambdas write and read them by reference
    // while the cases run.
    bool let_go = false, released = false;
    struct closer
    {
        const char* how;
        std::function<void()> act;
        std::function<bool()> ran; // what was asked went ahead
    };
    // The release stands last because every case first opens a chooser in this window. Each case
    // also needs an outcome that is not yet true, as the loop asserts before acting; otherwise a
    // command that was held back would look as if it had run.
    const std::vector<closer> cases{
        {"a click on another row's text",
         [&] {
             go_row(w, "23", "01000200", 1);
             click(w, left_of(w, w.grid_sheet()->tekstkolom) + 10, y_of(w, item));
         },
         [&] { return table(w).recno() == item; }},
        {"the guard itself", [&] { let_go = !w.testforeditobject(); }, [&] { return let_go; }},
        {"a view switch", [&] { w.mychangeview("inschrijfstaat"); },
         [&] { return l.fold_all == 3; }},
        {"a module switch", [&] { w.mychangefoldmode("CALC"); },
         [&] { return l.fold_mode == "CALC"; }},
        {"a release", [&] { released = w.Release(); }, [&] { return released; }},
    };
    for (const closer& c : cases) {
        QPointer<tarnok::cboversie> chooser = open_chooser(w, head);
        ASSERT_FALSE(chooser.isNull()) << c.how;
        ASSERT_TRUE(chooser->is_open()) << c.how;
        ASSERT_FALSE(c.ran()) << c.how;
        c.act();
        // A null pointer shows that this very chooser was destroyed, not merely hidden. The next
        // check shows that no other one took its place.
        EXPECT_TRUE(chooser.isNull()) << c.how;
        EXPECT_TRUE(w.view_widget()->findChildren<tarnok::cboversie*>().empty()) << c.how;
        EXPECT_TRUE(c.ran()) << c.how << ": the chooser never holds the window back";
        EXPECT_FALSE(w.ischanged()) << c.how << ": nothing was chosen, nothing stored";
    }
}

TEST_F(frmbestek_mouse, keys_while_the_version_chooser_is_open_end_in_its_editor_step)
{
    tarnok::frmbestek& w = open();
    const long head = add_form(w);
    xbase::table& t = table(w);
    // One key and its outcome: stays tells whether the chooser must still exist after the key. In
    // neither case may the key reach the row's text or mark the document as changed.
    struct key_case
    {
        const char* how;
        std::function<void(tarnok::frmbestek&, tarnok::cboversie&)> press;
        bool stays;
    };
    // Enter is sent to the chooser as a Qt event, so it takes the chooser's own path, while the
    // other keys go straight to the window's KeyPress. Escape depends on the value: with "1" shown
    // and "1" on opening the chooser goes, but with currvalue set to "2" the two differ and it
    // stays.
    const std::vector<key_case> cases{
        {"Enter, passed on by the chooser",
         [](tarnok::frmbestek&, tarnok::cboversie& c) {
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QCoreApplication::sendEvent(&c, &enter);
         },
         true},
        {"Escape on the opening value",
         [](tarnok::frmbestek& win, tarnok::cboversie&) { win.KeyPress(27, 0); }, false},
        {"Escape after the value moved",
         [](tarnok::frmbestek& win, tarnok::cboversie& c) {
             c.currvalue = "2"; // what it showed on opening differs from what it shows now
             win.KeyPress(27, 0);
         },
         true},
        {"a letter", [](tarnok::frmbestek& win, tarnok::cboversie&) { win.KeyPress('a', 0); },
         false},
        {"Down", [](tarnok::frmbestek& win, tarnok::cboversie&) { win.KeyPress(24, 0); }, false},
    };
    for (const key_case& c : cases) {
        QPointer<tarnok::cboversie> chooser = open_chooser(w, head);
        ASSERT_FALSE(chooser.isNull()) << c.how;
        // The table is put on the head row before each reading, as opening the chooser or handling
        // the key may leave it elsewhere.
        t.go(head);
        const std::string text = t.get("tekstrtf").as_string();
        c.press(w, *chooser);
        EXPECT_EQ(!chooser.isNull(), c.stays) << c.how;
        t.go(head);
        EXPECT_EQ(t.get("tekstrtf").as_string(), text) << c.how << ": the key typed nothing";
        EXPECT_FALSE(w.ischanged()) << c.how;
        // Removes the chooser that the staying cases leave behind, so that open_chooser finds
        // exactly one in the next case.
        w.testforeditobject();
    }
}

TEST_F(frmbestek_mouse, row_selection_does_nothing_while_the_version_chooser_is_open)
{
    tarnok::frmbestek& w = open();
    const long head = add_form(w);
    const long item = recno_of(w, "23", "01000100", 1);
    xbase::table& t = table(w);
    struct state
    {
        const char* how;
        // Run right after the chooser opens. The two ways of ending differ: one goes through the
        // chooser's own activated signal, the other through the window's guard.
        std::function<void(tarnok::cboversie&)> end; // how the chooser ends, if at all
        bool selects;
    };
    const std::vector<state> cases{
        {"open", [](tarnok::cboversie&) {}, false},
        {"closed by its choice", [](tarnok::cboversie& c) { emit c.activated(0); }, true},
        {"removed by the guard", [&](tarnok::cboversie&) { w.testforeditobject(); }, true},
    };
    for (const state& c : cases) {
        QPointer<tarnok::cboversie> chooser = open_chooser(w, head);
        ASSERT_FALSE(chooser.isNull()) << c.how;
        c.end(*chooser);
        // A chooser counts as ended when it is destroyed and also when it still exists but is no
        // longer open, since after a choice either may be found here.
        EXPECT_EQ(!chooser.isNull() && chooser->is_open(), !c.selects) << c.how;
        // open_chooser leaves the table on the form, so it must go back to the item before the
        // selection command works on the current row.
        t.go(item);
        w.grid().myselect();
        EXPECT_EQ(w.selection().selstart.empty(), !c.selects) << c.how;
        t.go(item);
        EXPECT_EQ(t.get("selected").as_logical(), c.selects) << c.how;
        // Resets the selection between states. The last two both expect one, so a selection left
        // by the first of them would hide a failure in the second.
        w.selection().myselect(t, w.window_locals(), {}, true);
        w.testforeditobject();
    }
}

TEST_F(frmbestek_mouse, a_border_drag_in_the_header_stores_the_width_in_whole_pixels)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 1);
    tarnok::sheet& g = *w.grid_sheet();
    // The drag needs a second column, as column 1 is sized by the border it shares with column 2.
    ASSERT_GE(g.kolomaantal, 2);
    const int edge = left_of(w, 2);
    const std::string id = g.kolom[1]->id;
    // Four pixels or less left of column 2's edge starts the drag of column 1.
    w.MouseDown(1, 0, static_cast<float>(edge - 2), 5);
    // While dragging, verschuifkolom holds the column to the right of the border, so 2 means that
    // column 1 is being sized. It is 0 when no drag is going on, which the release must restore.
    EXPECT_EQ(g.verschuifkolom, 2);
    // Released 10 pixels right of column 1's left edge: 25.3 pixels, stored as 25.
    w.MouseUp(1, 0, static_cast<float>(left_of(w, 1) + 10), 5);
    EXPECT_EQ(g.verschuifkolom, 0);
    // Widths are kept in one string with entries of the form "|id=width". A search for "=25" would
    // also match "=25.3", so the second check is needed to show that the fraction was dropped.
    const std::string& list = w.window_locals().kolommenbstkbreedte;
    EXPECT_NE(list.find("|" + id + "=25"), std::string::npos) << list;
    EXPECT_EQ(list.find("|" + id + "=25.3"), std::string::npos) << list;

    // Further right than four pixels starts nothing.
    w.MouseDown(1, 0, static_cast<float>(edge - 6), 5);
    // Six pixels left of the edge lies outside the four-pixel reach, so the press must leave the
    // column at 0 and not start a second drag.
    EXPECT_EQ(g.verschuifkolom, 0);
}

TEST_F(frmbestek_mouse, shift_click_below_the_selection_extends_it_to_the_clicked_item)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 1);
    xbase::table& t = table(w);
    // Starts the selection at item 010001, the fixed end from which the click must extend.
    w.selection().myselect(t, w.window_locals(), {}, false);
    ASSERT_FALSE(w.selection().selstart.empty());
    const std::string start = w.selection().selstart;

    const long clicked = recno_of(w, "23", "01000200", 1);
    const int x = left_of(w, w.grid_sheet()->tekstkolom) + 10;
    // The second argument is the shift state: 1 here, 0 for the plain presses in the other tests.
    w.MouseDown(1, 1, static_cast<float>(x), static_cast<float>(y_of(w, clicked)));
    // Extending downwards moves only the far end; the start must remain that of the first item.
    EXPECT_EQ(w.selection().selstart, start);
    // Every row of both items (their filler rows too) is selected, nothing outside part 23.
    const xbase::position_guard keep(t);
    // Without the filter, rows the view does not show are checked as well, so a selection that
    // spills over into them is noticed.
    t.clear_filter();
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string code = text::alltrim(t.get("indicatief").as_string());
        // The six-digit prefix takes in every row of an item whatever follows it in the key, such
        // as the text rows under 01000100. The part must match too, because the same numbers occur
        // in other parts.
        const bool item = text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
                          (code.starts_with("010001") || code.starts_with("010002"));
        EXPECT_EQ(t.get("selected").as_logical(), item) << code << " " << t.recno();
    }
}

TEST_F(frmbestek_mouse, a_double_click_on_a_paragraph_asks_for_a_new_one)
{
    tarnok::frmbestek& w = open();
    go_row(w, "05", "01000000", 1);
    // Queued before the double click, which asks its question at once. Answering no keeps the
    // document as it was for the rest of the test.
    prompts_.answer(ui::button::no);
    w.DblClick(w.grid().cursor.top);
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text, "Wilt u een nieuwe paragraaf toevoegen?");
    EXPECT_EQ(prompts_.questions[0].title, "Toevoegen");

    // The general bestek file opens protected and asks nothing.
    tarnok::frmbestek& general = open_as_general_bestek_file();
    ASSERT_TRUE(general.window_locals().isreadonly);
    go_row(general, "05", "01000000", 1);
    general.DblClick(general.grid().cursor.top);
    // The count is still the 1 from the first window, so neither opening the protected file nor
    // the double click in it asked anything.
    EXPECT_EQ(prompts_.questions.size(), 1u);
}

TEST_F(frmbestek_mouse, a_click_while_a_new_entry_is_open_only_finishes_it)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 1);
    tarnok::sheet& g = *w.grid_sheet();
    // Picks a cell that is not the text column: column 1, or column 2 when the text column is
    // itself 1. The click on the text column is then a click outside the open entry.
    const int cell = g.tekstkolom == 1 ? 2 : 1;
    // An open entry is imitated by setting the state directly: the current and the input column
    // both on the cell, and the cell marked nieuw.
    g.kolomnr = g.invoerkolomnr = cell;
    g.kolom[std::size_t(cell)]->nieuw = true;
    const long here = table(w).recno();
    const long other = recno_of(w, "23", "01000200", 1);
    w.MouseDown(1, 0, static_cast<float>(left_of(w, g.tekstkolom) + 10),
                static_cast<float>(y_of(w, other)));
    // Takes back the flag set by hand, so that nothing after the click still sees an open entry.
    g.kolom[std::size_t(cell)]->nieuw = false;
    // Enter on the entry: the next cell, nothing at the clicked point.
    EXPECT_EQ(input_.calls, std::vector<std::string>{"kolom 1"});
    // The click was used up by finishing the entry, so the table must not have moved to the
    // clicked row.
    EXPECT_EQ(table(w).recno(), here);
}

} // namespace

namespace {

// The link icon at the left of a linked item quantity updates that link through the window's
// spreadsheet link; a workbook that is gone is said, and nothing changes.
TEST_F(frmbestek_mouse, a_click_on_the_link_icon_updates_that_link)
{
    tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
        c.insertbestekspost("010010", "711020", {});
    });
    tarnok::sheet& g = *w.grid_sheet();
    xbase::table& t = table(w);
    const long target = recno_of(w, "23", "01001000", 1);
    // The workbook chosen in "Koppeling met Excel", and F3 on the item's quantity linking it
    // to the name "Grondwerk"; then the workbook goes.
    const fs::path book = root_ / "staat.xlsx";
    // Grondwerk is the second name in the list and points to the first quantity, 12.5. Picking the
    // wrong name would give 7 instead, so the later check of 12.5 also proves the choice.
    ASSERT_TRUE(write_names_workbook(book, {12.5, 7.0}, {{"Bestrating", 2}, {"Grondwerk", 1}}));
    tarnok::store_linked_workbook(t, book.string());
    go_row(w, "23", "01001000", 0);
    {
        ASSERT_NE(click_cell(w, target, "posthoeveelheid"), nullptr);
        // The timer is set before F3 because the key does not return until the modal dialog
        // closes. Its callback then runs in the dialog's own event loop, picks the name and
        // presses OK. If no such dialog is open it does nothing, and the check of excelname fails.
        QTimer::singleShot(0, [] {
            auto* names = dynamic_cast<tarnok::rangenames*>(QApplication::activeModalWidget());
            if (!names) return;
            const auto found = names->lstNames->findItems("Grondwerk", Qt::MatchExactly);
            if (!found.empty()) names->lstNames->setCurrentItem(found.front());
            names->cmdOK->click();
        });
        press(w, Qt::Key_F3);
    }
    t.go(target);
    // Shows that the link and its quantity were really stored before the workbook is removed;
    // otherwise the unchanged values at the end would prove nothing.
    ASSERT_EQ(text::alltrim(t.get("excelname").as_string()), "Grondwerk");
    ASSERT_EQ(t.get("hoeveelhd").as_number(), 12.5);
    fs::remove(book);
    go_row(w, "23", "01001000", 0);
    click(w, left_of(w, g.tekstkolom) + 10, y_of(w, target));
    // Beside the icon: the cell opens, no link is read.
    tarnok::kolom* k = click_cell(w, target, "posthoeveelheid");
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(prompts_.questions.empty());
    // Closes the cell opened by the click beside the icon, so that the next click meets the row in
    // its resting state.
    press(w, Qt::Key_Escape);
    prompts_.answer(ui::button::ok);
    // Three pixels from the column's left edge lies on the icon, unlike the place click_cell hits
    // in the same cell. Only this click may lead to the question.
    click(w, left_of(w, k->kolomnr) + 3, y_of(w, target));
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0].text, book.string() + "\nDeze excel-sheet bestaat niet.");
    EXPECT_EQ(prompts_.questions[0].title, "Excel-koppeling");
    t.go(target);
    // The failed update must keep both the last quantity read, 12.5, and the name, so the link can
    // still be used if the workbook returns.
    EXPECT_EQ(t.get("hoeveelhd").as_number(), 12.5);
    EXPECT_EQ(text::alltrim(t.get("excelname").as_string()), "Grondwerk");
}

} // namespace
