#include "open_window_fixture.h"

#include "grid/editors/cbobestek.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

// An in-place editor whose value is accepted or refused as the test says.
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

class frmbestek_editor_guard : public open_window_test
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

} // namespace
