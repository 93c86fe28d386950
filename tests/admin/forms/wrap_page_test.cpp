// The work-report page through its real grid offscreen: the build, folding, the
// column rules of leaving a cell, Tab kept in the grid, the remark editor opened by a
// key, the row buttons, a week stored from the grid and built again, and the caret of a
// day's explanation kept while its row grows.

#include "../admin_fixture.h"

#include "admin/forms/wrap_page.h"

#include "forms_app.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace admin_test {
namespace {

using tarnok::wrap_page;

// Every test starts with two weeks behind it: the week before holds one stored person, and the
// page stands on the week of `monday`, built but still empty. Row numbers move when a row is added
// or deleted, so the tests find a section by its type through title_row and count from there: the
// heading row is title + 1, the first data or day row title + 2.
class wrap_grid : public admin_folder
{
protected:
    void SetUp() override
    {
        // Qt allows no widget before its application object exists, so this stands ahead of
        // make_unique.
        forms_app();
        page = std::make_unique<wrap_page>();
        admin_folder::SetUp();
        administered();
        locals_->admi_nacalc3 = true;
        object_->createwraptable();
        // Last week has to be built, filled and stored before the week under test is built: it is
        // the source of the total and price that a picked name takes later.
        page->getwrap(wrap(), monday - 7);
        type_person("PE", "Jansen", "8", "45"); // every day of the week before
        page->setwrap({});
        // Stands in for the remark editor. Each opening leaves two traces: a line in memo_calls
        // with caption, text and key code, and a "!" after the text handed back, so an empty cell
        // becomes "!".
        page->memo = [this](const std::string& text, const std::string& caption, int, int key) {
            memo_calls.push_back(caption + " [" + text + "] " + std::to_string(key));
            return text + "!";
        };
        page->getwrap(wrap(), monday);
    }
    xbase::table& wrap() { return session_.get(host_.alias + "wrap"); }
    // A person or machine added to the grid's section with the same hours on each day.
    void type_person(const std::string& type, const std::string& name, const std::string& hours,
                     const std::string& price)
    {
        sheetgrid::grid& g = *page->fcWrap;
        // toevoegen works on the section of the active row, so the title is made active first; the
        // new row is then the active one, which is how its number is found.
        g.set_active(title_row(type), 2);
        page->toevoegen();
        const int r = g.active_row();
        g.set_cell_text(r, 2, name);
        // Columns 5 to 11 are the seven days and 12 is the price. With 8 hours a day Jansen comes
        // to 7 x 8 = 56.
        for (int c = 5; c <= 11; ++c)
            g.set_cell_text(r, c, hours);
        g.set_cell_text(r, 12, price);
    }
    int title_row(const std::string& type)
    {
        // The search starts below row 0; -1 means that no section has this type.
        for (int r = 1; r < page->fcWrap->rows(); ++r)
            if (page->is_title(r) && page->type_of(r) == type) return r;
        return -1;
    }
    void key(int k, const QString& text = {})
    {
        // The event goes straight to the grid, whatever has the focus, and sendEvent returns after
        // it is handled, so a test can check the result at once.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(page->fcWrap, &e);
    }
    const text::date monday = day(4, 3, 2024);
    std::unique_ptr<wrap_page> page;
    std::vector<std::string> memo_calls;
};

TEST_F(wrap_grid, it_opens_folded_and_unfolds_a_section)
{
    sheetgrid::grid& g = *page->fcWrap;
    int shown = 0;
    // A folded row still exists with a height of 0. The loop therefore passes all rows and counts
    // those with a height.
    for (int r = 0; r < g.rows(); ++r)
        if (g.row_height(r) > 0) {
            ++shown;
            EXPECT_TRUE(page->is_title(r)) << r;
            EXPECT_EQ(g.image(r, 1), "Plus");
        }
    EXPECT_EQ(shown, 11);
    EXPECT_EQ(g.active_row(), 1);
    EXPECT_EQ(g.active_col(), 2);

    const int pe = title_row("PE");
    page->wrapinuitklappen(pe);
    EXPECT_EQ(g.image(pe, 1), "Min");
    EXPECT_EQ(g.row_height(pe + 1), 18) << "the heading row";
    EXPECT_EQ(g.cell_text(pe + 1, 4), "Tot week");
    // The same call folds and unfolds, so the second one brings the heading row back to 0.
    page->wrapinuitklappen(pe);
    EXPECT_EQ(g.row_height(pe + 1), 0);

    // A remark day's row grows with its lines.
    const int aa = title_row("AA");
    page->wrapinuitklappen(aa);
    const int monday_row = aa + 2;
    // Measured before typing, as the height of one line depends on the font.
    const int one_line = g.row_height(monday_row);
    g.set_active(monday_row, 3);
    g.set_cell_text(monday_row, 3, "een\r\ntwee\r\ndrie\r\n");
    EXPECT_GT(g.row_height(monday_row), one_line);
    EXPECT_EQ(g.foreground(aa, 2), QColor(0, 0, 255)) << "its title turns blue";
}

TEST_F(wrap_grid, leaving_a_cell_sets_the_column_and_its_input)
{
    sheetgrid::grid& g = *page->fcWrap;
    const int pe = title_row("PE");
    page->wrapinuitklappen(pe);
    g.set_active(pe, 2);
    page->toevoegen();
    const int jansen = g.active_row();
    // New rows go to the end of the section. Had last week's Jansen come along, he would stand at
    // pe + 2 and this row at pe + 3.
    ASSERT_EQ(jansen, pe + 2) << "Jansen worked last week only: a new row";
    ASSERT_EQ(g.cell_text(jansen, 2), "");
    const struct
    {
        const char* why;
        int row, col, lands;
    } moves[] = {
        {"column 1 of a title stays on the fold image", pe, 1, 1},
        {"column 1 of a data row goes to its first unlocked column", jansen, 1, 2},
        {"column 1 of a heading row is left alone", pe + 1, 1, 1},
    };
    for (const auto& m : moves) {
        // The rule runs inside set_active, so the column read back may differ from the one asked
        // for: 1 on the data row ends at 2.
        g.set_active(m.row, m.col);
        EXPECT_EQ(g.active_col(), m.lands) << m.why;
    }
    g.set_active(jansen, 12);
    EXPECT_TRUE(g.numeric(12));
    EXPECT_EQ(g.decimals(12), 3);
    // Nine is the length of the format itself: five places, the point and three decimals.
    EXPECT_EQ(g.max_length(12), 9);
    EXPECT_EQ(g.format(12), "####0.000");
    EXPECT_TRUE(page->cmdToevoegen->isEnabled());
    EXPECT_TRUE(page->cmdWissen->isEnabled());
    g.set_active(pe + 1, 5);
    EXPECT_FALSE(page->cmdWissen->isEnabled()) << "a heading row";

    const int wd = title_row("WD");
    page->wrapinuitklappen(wd);
    // Input settings belong to a column of the whole grid and are set again as the active cell
    // moves. Column 3 takes remark text in other sections; here it takes a figure such as "1,0",
    // three characters long.
    g.set_active(wd + 2, 3);
    EXPECT_EQ(g.decimals(3), 1);
    EXPECT_EQ(g.max_length(3), 3);
    EXPECT_FALSE(page->cmdToevoegen->isEnabled());
    const int st = title_row("ST");
    g.set_active(st, 2);
    EXPECT_EQ(g.max_length(2), 15);
    EXPECT_TRUE(page->cmdToevoegen->isEnabled());

    // A picked name takes its total and price on leaving the name cell.
    page->toevoegen();
    const int added = g.active_row();
    EXPECT_EQ(page->type_of(added), "ST");
    g.set_active(pe, 2);
    page->toevoegen();
    const int person = g.active_row();
    g.set_cell_text(person, 2, "Jansen");
    // Setting the text alone fills nothing; the move from column 2 to 5 does. The 56,00 is last
    // week's total, as no day of this row has been typed.
    g.set_active(person, 5);
    EXPECT_EQ(g.cell_text(person, 4), "56,00");
    EXPECT_EQ(g.cell_text(person, 12), "45,000");
}

TEST_F(wrap_grid, tab_stays_in_the_grid_and_keys_open_the_remark_editor)
{
    sheetgrid::grid& g = *page->fcWrap;
    g.setFocus();
    g.set_active(title_row("VG"), 2);
    // Thirty presses are well over the eleven titles shown, and the rows folded away must be
    // passed over.
    for (int i = 0; i < 30; ++i)
        key(Qt::Key_Tab);
    EXPECT_GE(g.active_row(), 1) << "Tab went round inside the grid";
    EXPECT_FALSE(g.isRowHidden(g.active_row()));

    const int me = title_row("ME");
    page->wrapinuitklappen(me);
    g.set_active(me + 3, 3); // Tuesday
    // The editor gets the code of the character typed, 120 for "x", and not Qt's key number, which
    // is 88.
    key(Qt::Key_X, "x");
    ASSERT_EQ(memo_calls.size(), 1u);
    EXPECT_EQ(memo_calls[0], "Mededelingen betreffende het werk - Dinsdag [] 120");
    EXPECT_EQ(g.cell_text(me + 3, 3), "!") << "the key went to the editor, not the cell";
    // This event carries no text, yet the editor is given 13. The text it opens with is the "!"
    // left by the first call.
    key(Qt::Key_Return);
    ASSERT_EQ(memo_calls.size(), 2u);
    EXPECT_EQ(memo_calls[1], "Mededelingen betreffende het werk - Dinsdag [!] 13");
    g.set_active(me + 3, 2);
    key(Qt::Key_Y, "y");
    EXPECT_EQ(memo_calls.size(), 2u) << "the day name opens nothing";
}

TEST_F(wrap_grid, the_row_buttons_add_and_delete)
{
    sheetgrid::grid& g = *page->fcWrap;
    const int ma = title_row("MA");
    g.set_active(ma, 2);
    const int rows = g.rows();
    page->toevoegen();
    EXPECT_EQ(g.image(ma, 1), "Min") << "a folded title unfolds first";
    EXPECT_EQ(g.rows(), rows + 1);
    EXPECT_EQ(g.active_row(), ma + 2) << "at the end of the section";
    EXPECT_EQ(g.active_col(), 2);
    EXPECT_EQ(page->type_of(ma + 3), "ST");

    // The answer is laid ready before wissen asks. Cancel keeps the row, so the second call can
    // still delete it.
    prompts_.answer(ui::button::cancel);
    page->wissen();
    EXPECT_EQ(g.rows(), rows + 1);
    EXPECT_EQ(prompts_.questions.back().text, "Deze regel wissen?");
    prompts_.answer(ui::button::ok);
    page->wissen();
    EXPECT_EQ(g.rows(), rows);
}

TEST_F(wrap_grid, a_week_typed_in_the_grid_is_stored_and_built_again)
{
    sheetgrid::grid& g = *page->fcWrap;
    const int pe = title_row("PE");
    g.set_active(pe, 2);
    page->toevoegen();
    const int r = g.active_row();
    g.set_cell_text(r, 2, "Pietersen");
    g.set_cell_text(r, 5, "7,5");
    g.set_cell_text(r, 12, "50");
    // Looked up after the add, since a new row pushes down the sections below it.
    const int wd = title_row("WD");
    // This section is still folded; its cells take text and are stored all the same.
    g.set_cell_text(wd + 3, 3, "1");
    g.set_cell_text(wd + 3, 5, "droog");
    page->setwrap({});
    page->getwrap(wrap(), monday);
    // The rebuilt values come back in their column's format: "7,5" as "7,50", "50" as "50,000",
    // and a day left untyped as "0,00".
    const int again = title_row("PE") + 2;
    EXPECT_EQ(g.cell_text(again, 2), "Pietersen");
    EXPECT_EQ(g.cell_text(again, 5), "7,50");
    EXPECT_EQ(g.cell_text(again, 6), "0,00");
    EXPECT_EQ(g.cell_text(again, 12), "50,000");
    EXPECT_EQ(g.cell_text(title_row("WD") + 3, 3), "1,0");
    EXPECT_EQ(g.cell_text(title_row("WD") + 3, 5), "droog");
    EXPECT_EQ(g.foreground(title_row("PE"), 2), QColor(0, 0, 255));
    EXPECT_EQ(g.shown_text(again, 12), "50,000");
}

} // namespace
} // namespace admin_test

namespace admin_test {
namespace {

// The explanation of a workable day is typed in the grid: its row grows with the lines
// while the editor is open, and the caret stays where the user types, also when the row
// changes height under it.
TEST_F(wrap_grid, the_caret_stays_where_it_is_typed_when_the_row_grows)
{
    sheetgrid::grid& g = *page->fcWrap;
    page->resize(900, 500);
    // isVisible is true only for a widget whose parents are shown too, so without this the check
    // on the editor would fail.
    page->show();
    const int wd = title_row("WD");
    page->wrapinuitklappen(wd);
    const int monday_row = wd + 2;
    const int one_line = g.row_height(monday_row);
    g.set_active(monday_row, 5);
    QTest::keyClick(&g, Qt::Key_R);
    auto* editor = g.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the key opened no editor in the cell";
    std::string typed = "r";
    // Types until the row grows, wherever the font and width put the break. The limit of 40
    // rounds, 201 characters with the "r", ends the loop when the row never grows.
    for (int i = 0; i < 40 && g.row_height(monday_row) == one_line; ++i) {
        QTest::keyClicks(editor, "egen ");
        typed += "egen ";
    }
    ASSERT_GT(g.row_height(monday_row), one_line) << "the row did not grow while typing";
    EXPECT_TRUE(editor->isVisible()) << "the editor closed";
    EXPECT_EQ(g.cell_text(monday_row, 5), typed) << "the cell took the text as typed";
    EXPECT_EQ(g.caret(), int(typed.size()));

    // Typed at the start, the text grows a line more under the caret.
    QTest::keyClick(editor, Qt::Key_Home);
    const int two_lines = g.row_height(monday_row);
    std::string front;
    // Each round puts five characters before the old text, so after three rounds the caret belongs
    // at 15. A caret thrown to the end or the start by the new height would also scramble the text
    // compared below.
    for (int i = 0; i < 40 && g.row_height(monday_row) == two_lines; ++i) {
        QTest::keyClicks(editor, "wind ");
        front += "wind ";
    }
    ASSERT_GT(g.row_height(monday_row), two_lines);
    EXPECT_EQ(g.caret(), int(front.size())) << "the caret left the place typed at";
    EXPECT_EQ(g.selection_length(), 0);
    EXPECT_EQ(g.cell_text(monday_row, 5), front + typed);

    // The caret put elsewhere by the page stays there after the fit, with nothing selected.
    editor->setSelection(2, 3);
    // Characters 2 to 4 are selected just before, so the check on the selection shows that
    // set_caret clears it.
    g.set_caret(4);
    EXPECT_EQ(g.caret(), 4);
    EXPECT_EQ(g.selection_length(), 0);
    QTest::keyClick(editor, Qt::Key_Return);
    page->setwrap({});
    page->getwrap(wrap(), monday);
    // The text typed ends in a blank, which does not survive storing, so the expected text is
    // trimmed on the right.
    EXPECT_EQ(g.cell_text(title_row("WD") + 2, 5), text::rtrim(front + typed));
}

} // namespace
} // namespace admin_test
