#include "program_menus_fixture.h"
#include "typed_cell.h"

#include "grid/editors/cbobestek.h"

#include <QAbstractItemView>
#include <QKeySequence>
#include <QPointer>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

// An in-place editor whose value is accepted or refused as the test says. The program's
// list editors accept every value, so one that refuses stands in for what the window
// must hold back for.
class judged_editor : public tarnok::cbobestek
{
public:
    using cbobestek::cbobestek;
    bool valid() override { return accept; }
    bool accept = false;
    int* stored = nullptr;

protected:
    void savefield() override { ++*stored; }
    std::string shown() const override { return "gekozen"; }
};

class frmbestek_editor_guard : public program_menus_test
{
};

TEST_F(frmbestek_editor_guard, an_open_cell_editor_is_closed_or_holds_the_window_back)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 1);
    ASSERT_NE(w.cell_editor_host(), nullptr);
    tarnok::sheet& g = *w.grid_sheet();
    EXPECT_FALSE(w.testforeditobject());

    QPointer<judged_editor> editor = new judged_editor(g, *g.kolom[1], w.grid().cursor.top,
                                                       table(w).recno(), w.cell_editor_host());
    int stored = 0;
    editor->stored = &stored;
    // Refused: it stays, and what asked does nothing. (A change of view starts another
    // cell first, which removes the editor without asking.)
    tarnok::locals& l = w.window_locals();
    EXPECT_TRUE(w.testforeditobject());
    EXPECT_FALSE(editor.isNull());
    EXPECT_FALSE(w.Release());
    EXPECT_TRUE(w.isVisible());

    // Accepted: stored once, gone, and the command runs.
    EXPECT_EQ(stored, 0);
    editor->accept = true;
    EXPECT_FALSE(w.testforeditobject());
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(stored, 1);
    w.mychangeview("inschrijfstaat");
    EXPECT_EQ(l.fold_all, 3);
}

// A key with Ctrl reaches the menus whatever is open on the row: no editor, a text cell, a
// list editor, a list editor with its list open. Menus that record what they run stand in
// for the program's, so that every shortcut can be tried on one open editor.
TEST_F(frmbestek_editor_guard, menu_shortcuts_reach_the_menus_from_every_editor)
{
    tarnok::frmbestek& w = open();
    std::vector<std::string> ran;
    tarnok::kelm_env env;
    env.run = [&ran](const std::string& c) { ran.push_back(c); };
    env.switches = [] {
        tarnok::kelm_switches on;
        on.iscalc = on.isadmin = true;
        return on;
    };
    tarnok::kelm recording(*window_, env);
    tarnok::goKelm = &recording;
    tarnok::add_document_menus(*app_, recording);
    recording.initmenu();
    go_row(w, "23", "01000100", 1);
    w.menubeeld();
    w.menubewerk();
    tarnok::sheet& g = *w.grid_sheet();

    const Qt::Key keys[] = {Qt::Key_O, Qt::Key_N, Qt::Key_S, Qt::Key_Y, Qt::Key_A, Qt::Key_X,
                            Qt::Key_C, Qt::Key_V, Qt::Key_F, Qt::Key_H, Qt::Key_G, Qt::Key_K};
    const auto send = [](QWidget* to, Qt::Key key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(to, &e);
    };
    // What each key runs from the bare grid.
    std::map<int, std::vector<std::string>> wanted;
    for (Qt::Key key : keys) {
        ran.clear();
        send(w.view_widget(), key);
        wanted[key] = ran;
    }
    ASSERT_EQ(wanted[Qt::Key_S].size(), 1u) << "Ctrl+S saves";

    struct editor_case
    {
        const char* why;
        std::function<QWidget*()> open;
    };
    QPointer<tarnok::cbobestek> editor;
    const auto list_editor = [&](const char* name, bool list_open) {
        editor = tarnok::make_cbobestek(name, g, *g.kolom[1], w.grid().cursor.top,
                                        table(w).recno(), w.cell_editor_host())
                     .release();
        editor->init();
        if (!list_open) return static_cast<QWidget*>(editor.data());
        editor->showPopup();
        return static_cast<QWidget*>(editor->view());
    };
    const editor_case cases[] = {
        {"a text cell",
         [&] {
             open_cell(w, 1);
             return w.view_widget();
         }},
        {"the code list", [&] { return list_editor("cbocodehvh", false); }},
        {"the code list open", [&] { return list_editor("cbocodehvh", true); }},
        {"the unit list", [&] { return list_editor("cboeenheid99", false); }},
    };
    for (const editor_case& c : cases) {
        SCOPED_TRACE(c.why);
        QWidget* to = c.open();
        for (Qt::Key key : keys) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            ran.clear();
            send(to, key);
            EXPECT_EQ(ran, wanted[key]);
        }
        if (editor) {
            editor->close_editor();
            delete editor.data();
        }
        g.startedit("xx");
    }
    tarnok::goKelm = menus_.get();
}

// Ctrl+S with the code list open stores the choice and saves the document.
TEST_F(frmbestek_editor_guard, ctrl_s_with_the_code_list_open_saves_the_choice)
{
    tarnok::frmbestek& w = open();
    go_row(w, "23", "01000100", 2);
    w.menubeeld();
    w.menubewerk();
    tarnok::sheet& g = *w.grid_sheet();
    auto* editor = tarnok::make_cbobestek("cbocodehvh", g, *g.kolom[1], w.grid().cursor.top,
                                          table(w).recno(), w.cell_editor_host())
                       .release();
    editor->init();
    ASSERT_GT(editor->count(), 1);
    const int other = editor->currentIndex() == 0 ? 1 : 0;
    const std::string choice = editor->itemText(other).toStdString();
    editor->setCurrentIndex(other);
    editor->showPopup();
    w.set_ischanged(true);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(editor->view(), &e);
    EXPECT_FALSE(w.ischanged()) << "saved";
    EXPECT_FALSE(w.testforeditobject());
    go_row(w, "23", "01000100", 2);
    EXPECT_EQ(text::alltrim(table(w).get("code_hvh").as_string()), choice);
}

// The list cell opened as a click opens it: the save ends the edit and leaves no editor
// behind, which would stay at its line's old place once the screen moves.
TEST_F(frmbestek_editor_guard, a_save_leaves_no_list_editor_open)
{
    // A free item from the catalogue with its unit typed, whose text line's code cell is a
    // list.
    tarnok::frmbestek& w = open_written([](tarnok::bestek_content& c, xbase::table&) {
        c.insertbestekspost("010010", "711099", "Proefsleuven graven");
    });
    type_in_cell(w, app_->session(), recno_of(w, "23", "01001000", 1), "posteenheid", "m2");
    go_row(w, "23", "01001000", 1);
    w.menubeeld();
    w.menubewerk();
    tarnok::sheet& g = *w.grid_sheet();
    int code = 0;
    for (int n = 1; n <= g.kolomaantal; ++n)
        if (g.kolom[std::size_t(n)]->id == "postcodehoeveelheid") code = n;
    ASSERT_GT(code, 0) << "no code column in the layout";
    open_cell(w, code);
    tarnok::cbobestek* editor = w.open_cell_editor();
    ASSERT_NE(editor, nullptr);
    editor->showPopup();
    w.set_ischanged(true);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(editor->view(), &e);
    EXPECT_FALSE(w.ischanged()) << "saved";
    EXPECT_EQ(w.open_cell_editor(), nullptr) << "the save opened the list cell anew";
    EXPECT_TRUE(w.cell_editor_host()->isHidden());
}

} // namespace
