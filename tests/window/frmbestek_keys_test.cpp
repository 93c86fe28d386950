#include "open_window_fixture.h"

#include "grid/rtfedit.h"
#include "platform/xbase/guard.h"
#include "window/forms/frmomnummervraag.h"
#include "window/journal/undo.h"
#include "window/views/row_filter.h"

#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class frmbestek_keys : public open_window_test
{
protected:
    // A digit left in the item-number cell is stored when the view changes, and the
    // renumbering question comes up: it is closed unanswered, which cancels the change.
    void SetUp() override
    {
        open_window_test::SetUp();
        closer_.setInterval(20);
        QObject::connect(&closer_, &QTimer::timeout, [] {
            if (auto* form =
                    dynamic_cast<tarnok::frmomnummervraag*>(QApplication::activeModalWidget()))
                form->reject();
        });
        closer_.start();
    }

    QTimer closer_;
};

// Where the caret stands before the key.
enum class column { text, cell };

struct key_case
{
    const char* name;
    const char* part;
    const char* code;
    double regelnr;
    const char* module;
    column at;
    int key;
    Qt::KeyboardModifiers mods;
    const char* typed;
    // What reached the grid's inputs, in order; empty: nothing did.
    std::vector<std::string> reached;
};

TEST_F(frmbestek_keys, each_key_reaches_the_input_its_line_and_column_ask_for)
{
    tarnok::frmbestek& w = open();
    // clang-format off
    const key_case cases[] = {
        {"a letter in the text column of an item", "23", "01000100", 2, "BSTK", column::text, Qt::Key_A, Qt::NoModifier, "a", {"scm 97"}},
        {"a digit in a cell", "23", "01000100", 1, "BSTK", column::cell, Qt::Key_5, Qt::NoModifier, "5", {"sheet 53"}},
        {"Tab in the text column of part 23 leaves the cell", "23", "01000100", 1, "BSTK", column::text, Qt::Key_Tab, Qt::NoModifier, "", {"kolom 1"}},
        {"Tab in a paragraph of part 05 types a tab", "05", "01000000", 1, "BSTK", column::text, Qt::Key_Tab, Qt::NoModifier, "", {"scm 9"}},
        {"Enter in a cell leaves it", "23", "01000100", 1, "BSTK", column::cell, Qt::Key_Return, Qt::NoModifier, "\r", {"kolom 1"}},
        {"a brace in part 23 is refused", "23", "01000100", 2, "BSTK", column::text, Qt::Key_BraceLeft, Qt::ShiftModifier, "{", {}},
        {"a brace in part 05 is typed", "05", "01000000", 1, "BSTK", column::text, Qt::Key_BraceLeft, Qt::ShiftModifier, "{", {"scm 123"}},
        {"Ctrl+End moves the caret in the estimate", "23", "01000100", 1, "CALC", column::text, Qt::Key_End, Qt::ControlModifier, "", {"move 23/2"}},
        {"Ctrl+W in the estimate moves no caret and leaves the window open", "23", "01000100", 1, "CALC", column::text, Qt::Key_W, Qt::ControlModifier, "", {}},
        {"Down moves the caret", "21", "01000000", 1, "BSTK", column::text, Qt::Key_Down, Qt::NoModifier, "", {"move 24/0"}},
    };
    // clang-format on
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        w.mychangefoldmode(c.module);
        go_row(w, c.part, c.code, c.regelnr);
        tarnok::sheet& g = *w.grid_sheet();
        open_cell(w, c.at == column::text ? g.tekstkolom : (g.tekstkolom == 1 ? 2 : 1));
        input_.calls.clear();
        press(w, c.key, c.mods, QString::fromUtf8(c.typed));
        EXPECT_EQ(input_.calls, c.reached);
    }
    EXPECT_TRUE(w.isVisible());
}

TEST_F(frmbestek_keys, alt_alone_on_its_way_to_the_menu_bar_moves_nothing)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 1);
    const long row = table(w).recno();
    input_.calls.clear();
    // The view control reports the Alt key itself as 18 with Alt: the code of PgUp.
    w.KeyPress(18, 4);
    EXPECT_TRUE(input_.calls.empty());
    EXPECT_EQ(table(w).recno(), row);
    w.KeyPress(18, 0);
    EXPECT_EQ(input_.calls, (std::vector<std::string>{"move 18/0"}));
}

TEST_F(frmbestek_keys, typing_opens_one_typing_step_in_the_journal)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 2);
    tarnok::sheet& g = *w.grid_sheet();
    g.kolomnr = g.invoerkolomnr = g.tekstkolom;
    ASSERT_NE(w.journal(), nullptr);
    const int before = w.journal()->undonummer;
    for (const char* c : {"a", "b", "c"})
        press(w, Qt::Key_A + (c[0] - 'a'), Qt::NoModifier, c);
    EXPECT_EQ((std::vector<std::string>{"scm 97", "scm 98", "scm 99"}), input_.calls);
    EXPECT_EQ(w.journal()->undonummer, before + 1);
    EXPECT_EQ(w.journal()->caption(w.journal()->undonummer), "Intypen");
}

TEST_F(frmbestek_keys, a_typed_letter_changes_the_rows_text_in_the_table)
{
    tarnok::frmbestek& w = open();
    xbase::table& t = table(w);
    struct text_case
    {
        const char* name;
        const char* part;
        const char* code;
        double regelnr;
        bool typed;
    };
    const text_case cases[] = {
        {"a paragraph row of part 05", "05", "01000000", 1, true},
        {"a text row of part 21", "21", "01000000", 1, true},
        {"an item's text outside a fill-in field is fixed", "23", "01000100", 2, false},
    };
    for (const text_case& c : cases) {
        SCOPED_TRACE(c.name);
        go_row(w, c.part, c.code, c.regelnr);
        open_cell(w, w.grid_sheet()->tekstkolom);
        w.grid().cursor.xpos = 1;
        const long rec = t.recno();
        // The catalogue's lines and a new paragraph's carry their words as plain text.
        const std::string before = text::rtrim(t.get("tekstrtf").as_string());
        ASSERT_EQ(before.find("{\\rtf"), std::string::npos);
        press(w, Qt::Key_Q, Qt::NoModifier, "q");
        press(w, Qt::Key_Z, Qt::NoModifier, "z");
        // The formatter writes its waiting edit back as the save does.
        w.grid_rtfedit()->flush();
        t.go(rec);
        // The stored text is rich text; the typed letters stand before the row's words.
        const std::string after = t.get("tekstrtf").as_string();
        if (c.typed) {
            EXPECT_NE(after.find("qz" + before), std::string::npos) << after;
            EXPECT_TRUE(w.ischanged());
        } else {
            EXPECT_EQ(text::rtrim(after), before);
        }
    }
}

TEST_F(frmbestek_keys, line_commands_change_the_row_they_name)
{
    tarnok::frmbestek& w = open();
    xbase::table& t = table(w);

    // Ctrl+B in a paragraph of part 05: bold on and off, the caret does not move.
    go_row(w, "05", "01000000", 1);
    press(w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(t.get("opmaakcode").as_string(), "V");
    EXPECT_TRUE(w.ischanged());
    press(w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(text::alltrim(t.get("opmaakcode").as_string()), "");
    EXPECT_TRUE(input_.calls.empty());

    // Ctrl+L on a text row of part 21: the rule under the line, and off again.
    go_row(w, "21", "01000000", 1);
    press(w, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(t.get("code_hvh").as_string(), "H");
    press(w, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(text::alltrim(t.get("code_hvh").as_string()), "");

    // Ctrl+Enter on the paragraph's first row marks its second row, and clears it again.
    go_row(w, "05", "01", 0);
    const long head = t.recno();
    press(w, Qt::Key_Return, Qt::ControlModifier, "\n");
    EXPECT_EQ(t.recno(), head);
    t.skip();
    EXPECT_EQ(t.get("opmaakcode").as_string(), "1");
    go_row(w, "05", "01", 0);
    press(w, Qt::Key_Return, Qt::ControlModifier, "\n");
    t.skip();
    EXPECT_EQ(text::alltrim(t.get("opmaakcode").as_string()), "");
}

TEST_F(frmbestek_keys, f5_steps_through_the_views_of_the_module)
{
    tarnok::frmbestek& w = open();
    tarnok::locals& l = w.window_locals();
    go_row(w, "23", "01000100", 1);
    ASSERT_EQ(l.fold_all, 1);
    press(w, Qt::Key_F5);
    EXPECT_EQ(l.fold_all, 3);
    // The row filter follows the view: the tender schedule hides an item's further
    // text rows and keeps its head rows.
    xbase::table& t = table(w);
    EXPECT_EQ(l.fold_scope, tarnok::views::scope_filter(l, tarnok::views::traits_of(t)));
    EXPECT_TRUE(t.has_filter());
    EXPECT_TRUE(t.visible());
    const auto shown = [&](double regelnr) {
        const xbase::position_guard keep(t);
        for (t.go_top(); !t.eof(); t.skip())
            if (text::alltrim(t.get("indicatief").as_string()) == "01000100" &&
                t.get("regelnr").as_number() == regelnr)
                return true;
        return false;
    };
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(2));
    press(w, Qt::Key_F5);
    EXPECT_EQ(l.fold_all, 1);
    EXPECT_TRUE(shown(2));

    // The administration's views in their cycle.
    into_administration(w);
    struct step
    {
        int romp_before, romp_after;
    };
    w.mychangeview("inschrijfprijzen"); // "Beeld" › "Inschrijfprijzen"
    for (const step s : {step{2, 3}, step{3, 4}, step{4, 6}, step{6, 7}, step{7, 2}}) {
        SCOPED_TRACE(s.romp_before);
        ASSERT_EQ(l.fold_romp, s.romp_before);
        press(w, Qt::Key_F5);
        EXPECT_EQ(l.fold_romp, s.romp_after);
    }
}

TEST_F(frmbestek_keys, insert_switches_the_status_panel_between_blank_and_ovr)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 1);
    tarnok::statusbar& bar = *menus_->status();
    EXPECT_EQ(bar.panel_text(bar.panelins), "");
    press(w, Qt::Key_Insert);
    EXPECT_EQ(bar.panel_text(bar.panelins), "OVR");
    EXPECT_FALSE(w.line_editor()->invoegen);
    press(w, Qt::Key_Insert);
    EXPECT_EQ(bar.panel_text(bar.panelins), "");
    EXPECT_TRUE(w.line_editor()->invoegen);
}

TEST_F(frmbestek_keys, keys_are_ignored_while_the_structure_pane_has_the_input)
{
    tarnok::frmbestek& w = open();
    w.initbestektree(true);
    ASSERT_TRUE(w.window_locals().bestektree);
    ASSERT_GE(w.window_locals().kantlijn, 45);
    ASSERT_TRUE(w.structure_pane()->isVisibleTo(&w));
    go_row(w, "05", "01000000", 1);
    tarnok::sheet& g = *w.grid_sheet();
    g.kolomnr = g.invoerkolomnr = g.tekstkolom;
    xbase::table& t = table(w);
    w.set_pane_input(true);
    ASSERT_TRUE(w.pane_has_input());
    press(w, Qt::Key_A, Qt::NoModifier, "a");
    press(w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(input_.calls.empty());
    EXPECT_EQ(text::alltrim(t.get("opmaakcode").as_string()), "");

    // A click in the document gives the input back; the next key arrives.
    w.bestekfocus();
    EXPECT_FALSE(w.pane_has_input());
    press(w, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(input_.calls, std::vector<std::string>{"scm 97"});
}

} // namespace
