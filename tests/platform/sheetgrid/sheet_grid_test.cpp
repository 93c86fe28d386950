#include "platform/sheetgrid/sheet_grid.h"

#include "tests/app/qt_app.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using sheetgrid::grid;

struct with_app
{
    with_app() { test_application(); }
};

// A sheet of three columns: a hidden first one, a text column and a numeric one with two
// decimals; a hidden fixed row, a locked header, two rows.
struct sheet_grid_test : ::testing::Test, with_app
{
    sheet_grid_test()
    {
        g.set_cols(3);
        g.set_rows(4);
        g.set_fixed_rows(2);
        g.set_fixed_cols(1);
        g.set_column_width(0, 0);
        g.set_row_hidden(0, true);
        g.set_column_width(1, 120);
        g.set_numeric(2, true, 2);
        g.set_cell_text(1, 1, "Naam");
        g.set_locked(1, 1, true);
        g.set_cell_text(2, 1, "één");
        g.set_cell_text(2, 2, "12,5");
        g.set_colour(3, 2, QColor("#ff0000"));
    }
    grid g;
};

TEST_F(sheet_grid_test, fixed_and_locked_cells_take_no_typing)
{
    const auto editable = [this](int r, int c) {
        return bool(g.model()->flags(g.model()->index(r, c)) & Qt::ItemIsEditable);
    };
    EXPECT_FALSE(editable(1, 1)) << "fixed row";
    EXPECT_FALSE(editable(2, 0)) << "fixed column";
    EXPECT_TRUE(editable(2, 1));
    g.set_locked(2, 1, true);
    EXPECT_FALSE(editable(2, 1));
    EXPECT_TRUE(g.locked(2, 1));
    g.set_locked(2, 1, false);
    EXPECT_TRUE(editable(2, 1));
    // Rows added later are free cells as well.
    g.add_row();
    EXPECT_TRUE(editable(4, 2));
    EXPECT_EQ(g.column_width(0), 0);
}

TEST_F(sheet_grid_test, a_numeric_column_refuses_text_and_extra_decimals)
{
    g.show();
    g.set_active(3, 2);
    g.select_text(0, 0);
    auto* editor = g.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    const auto accepts = [editor](const QString& s) {
        int pos = 0;
        QString t = s;
        return editor->validator()->validate(t, pos) == QValidator::Acceptable;
    };
    for (const char* ok : {"12", "12,5", "-3.25", ""})
        EXPECT_TRUE(accepts(ok)) << ok;
    for (const char* bad : {"abc", "1,234", "1e5", "2 3"})
        EXPECT_FALSE(accepts(bad)) << bad;
}

TEST_F(sheet_grid_test, every_change_of_a_cell_is_signalled_once)
{
    QSignalSpy spy(&g, &grid::cell_changed);
    g.set_cell_text(3, 1, "nieuw");
    g.set_cell_text(3, 2, "4");
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 3);
    EXPECT_EQ(spy.at(1).at(1).toInt(), 2);
    // Colour, lock and new rows are no text changes.
    g.set_colour(3, 1, Qt::yellow);
    g.set_locked(3, 1, true);
    g.add_row();
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(sheet_grid_test, the_text_selection_of_the_active_cell)
{
    g.show();
    g.set_cell_text(3, 1, "Nieuwe meting");
    g.set_active(3, 1);
    g.select_text(0, 13);
    EXPECT_EQ(g.selection_start(), 0);
    EXPECT_EQ(g.selection_length(), 13);
    // A fixed cell is not opened.
    grid other;
    other.set_cols(2);
    other.set_rows(1);
    other.set_fixed_rows(1);
    other.set_active(0, 1);
    other.select_text(0, 3);
    EXPECT_EQ(other.selection_length(), 0);
}

TEST_F(sheet_grid_test, a_saved_sheet_loads_back_whole)
{
    QTemporaryDir dir;
    const std::filesystem::path file = dir.filePath("blad.xml").toStdString();
    ASSERT_TRUE(g.save_file(file));
    grid back;
    QSignalSpy spy(&back, &grid::cell_changed);
    std::string why;
    ASSERT_TRUE(back.load_file(file, &why)) << why;
    EXPECT_EQ(spy.count(), 0) << "loading is no change";
    EXPECT_EQ(back.rows(), 4);
    EXPECT_EQ(back.cols(), 3);
    EXPECT_EQ(back.fixed_rows(), 2);
    EXPECT_EQ(back.fixed_cols(), 1);
    EXPECT_EQ(back.column_width(0), 0);
    EXPECT_EQ(back.column_width(1), 120);
    EXPECT_TRUE(back.isRowHidden(0));
    EXPECT_TRUE(back.numeric(2));
    EXPECT_EQ(back.decimals(2), 2);
    EXPECT_EQ(back.cell_text(1, 1), "Naam");
    EXPECT_TRUE(back.locked(1, 1));
    EXPECT_EQ(back.cell_text(2, 1), "één");
    EXPECT_EQ(back.cell_text(2, 2), "12,5");
    EXPECT_EQ(back.colour(3, 2), QColor("#ff0000"));
    EXPECT_TRUE(back.item(2, 1)->flags() & Qt::ItemIsEditable) << "free cells stay free";
    EXPECT_FALSE(back.item(1, 1)->flags() & Qt::ItemIsEditable);
    // The largest sheet a memo may hold loads; its fixed row is a header again.
    const std::string largest = "<sheet rows='" + std::to_string(sheetgrid::max_rows) +
                                "' cols='" + std::to_string(sheetgrid::max_columns) +
                                "' fixedrows='1'/>";
    ASSERT_TRUE(back.load(largest, &why)) << why;
    EXPECT_EQ(back.rows() * back.cols(), sheetgrid::max_rows * sheetgrid::max_columns);
    EXPECT_FALSE(back.item(0, 5)->flags() & Qt::ItemIsEditable);
}

TEST_F(sheet_grid_test, a_sheet_that_cannot_be_read_leaves_the_grid_as_it_was)
{
    const struct
    {
        const char* why;
        std::string xml;
    } cases[] = {
        {"not XML", "<sheet rows="},
        {"another root", "<werkblad rows='1' cols='1'/>"},
        {"a DOCTYPE with an entity",
         "<!DOCTYPE sheet [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
         "<sheet rows='1' cols='1'><cell row='0' col='0'>&x;</cell></sheet>"},
        {"too many rows", "<sheet rows='10001' cols='1'/>"},
        {"too many columns", "<sheet rows='1' cols='65'/>"},
        {"negative columns", "<sheet rows='1' cols='-1'/>"},
        {"no size", "<sheet/>"},
        {"a cell outside", "<sheet rows='1' cols='1'><cell row='1' col='0'>x</cell></sheet>"},
        {"a column outside", "<sheet rows='1' cols='1'><column index='3' width='5'/></sheet>"},
        {"a size that is no number", "<sheet rows='1x' cols='1'/>"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(g.load(c.xml, &why)) << c.why;
        EXPECT_FALSE(why.empty()) << c.why;
        EXPECT_EQ(g.rows(), 4) << c.why;
        EXPECT_EQ(g.cell_text(2, 2), "12,5") << c.why;
    }
}

TEST_F(sheet_grid_test, removing_rows_and_selecting_a_range)
{
    g.remove_row(2);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cell_text(2, 1), "");
    g.remove_row(7);
    EXPECT_EQ(g.rows(), 3);
    g.set_cell_text(2, 1, "a");
    g.add_row();
    g.select_range(3, 2, 2, 1);
    EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 4);
}

// The report form's cells and events on a plain sheet.
struct report_cells_test : ::testing::Test, with_app
{
    report_cells_test()
    {
        g.set_cols(6);
        g.set_rows(4);
        g.set_column_width(1, 60);
    }
    grid g;
};

TEST_F(report_cells_test, the_leave_handler_may_change_the_column)
{
    std::vector<std::string> left;
    g.leave_cell = [&](int row, int col, int newrow, int& newcol) {
        left.push_back(std::to_string(row) + "," + std::to_string(col) + ">" +
                       std::to_string(newrow) + "," + std::to_string(newcol));
        if (newcol == 0) newcol = 3;
    };
    g.set_active(1, 2);
    g.set_active(2, 0);
    EXPECT_EQ(g.active_col(), 3) << "the handler's column";
    ASSERT_EQ(left.size(), 2u) << "the handler's own move runs no second handler";
    EXPECT_EQ(left[1], "1,2>2,0");
}

TEST_F(report_cells_test, a_swallowed_key_types_nothing_and_tab_goes_round)
{
    int seen = 0;
    g.key_press = [&](int& key) {
        seen = key;
        if (key == 'x') key = 0;
    };
    g.set_active(1, 1);
    QTest::keyClick(&g, Qt::Key_X);
    EXPECT_EQ(seen, 'x');
    EXPECT_EQ(g.cell_text(1, 1), "");
    EXPECT_EQ(g.findChild<QLineEdit*>(), nullptr) << "no editor opened for the key";
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(seen, 13);

    g.set_active(3, 5);
    QTest::keyClick(&g, Qt::Key_Tab);
    EXPECT_EQ(g.active_row(), 0) << "from the last cell to the first";
    EXPECT_EQ(g.active_col(), 0);
    QTest::keyClick(&g, Qt::Key_Backtab);
    EXPECT_EQ(g.active_row(), 3);
}

TEST_F(report_cells_test, cells_keep_tags_kinds_borders_images_and_fit_their_text)
{
    g.merge(1, 1, 1, 4);
    EXPECT_EQ(g.columnSpan(1, 1), 4);
    g.set_tag(1, 1, "KOP1");
    g.set_kind(2, 2, grid::cell_kind::drop_down);
    g.set_borders(2, 2, grid::left | grid::bottom);
    g.add_image("Plus", QPixmap(8, 8));
    g.set_image(3, 1, "Plus");
    EXPECT_EQ(g.tag(1, 1), "KOP1");
    EXPECT_EQ(g.kind(2, 2), grid::cell_kind::drop_down);
    EXPECT_EQ(g.kind(2, 3), grid::cell_kind::plain);
    EXPECT_EQ(g.borders(2, 2), grid::left | grid::bottom);
    EXPECT_EQ(g.image(3, 1), "Plus");

    g.set_wrap(2, 1, true);
    g.set_cell_text(2, 1, "een");
    const int one = g.fitted_height(2, 1, 200);
    g.set_cell_text(2, 1, "een\r\n");
    EXPECT_GT(g.fitted_height(2, 1, 200), one) << "an ending line break opens a line";
    g.set_cell_text(2, 1, std::string(200, 'w') + " x");
    EXPECT_GT(g.fitted_height(2, 1, 100), g.fitted_height(2, 1, 2000)) << "narrower wraps more";

    g.set_format(4, "####0.000");
    g.set_cell_text(1, 4, "12,5");
    EXPECT_EQ(g.shown_text(1, 4), "12,500");
    g.set_cell_text(1, 4, "geen getal");
    EXPECT_EQ(g.shown_text(1, 4), "geen getal");
    g.set_max_length(5, 3);
    g.set_active(1, 5);
    g.set_cell_text(1, 5, "");
    g.editItem(g.item(1, 5));
    auto* e = g.findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->maxLength(), 3);
}

} // namespace

namespace {

// A report form wider than its view: a title merged over the columns after a narrow first
// one, and a hidden row whose merged cell has borders.
TEST_F(report_cells_test, a_wide_merged_cell_keeps_the_first_column_in_sight_and_hidden_rows_draw_nothing)
{
    g.set_cols(13);
    g.set_rows(4);
    g.set_column_width(0, 0);
    g.set_column_width(1, 15);
    for (int c = 2; c < 13; ++c)
        g.set_column_width(c, 60);
    g.resize(300, 120);
    g.show();
    g.merge(1, 2, 1, 12);
    g.set_active(1, 2);
    EXPECT_EQ(g.horizontalScrollBar()->value(), 0) << "the title pushed column 1 out of sight";
    g.set_active(2, 12);
    EXPECT_GT(g.horizontalScrollBar()->value(), 0) << "a plain cell is still scrolled to";
    g.set_active(1, 2);
    EXPECT_GE(g.columnViewportPosition(2), 0) << "a title out of sight is brought back";
    g.horizontalScrollBar()->setValue(0);
    g.set_active(1, 2);
    EXPECT_EQ(g.horizontalScrollBar()->value(), 0);

    g.merge(2, 2, 2, 6);
    for (int c = 2; c <= 6; ++c)
        g.set_borders(2, c, grid::all);
    g.set_border_colour(QColor(255, 0, 0));
    g.set_row_height(2, 0);
    g.setCurrentCell(-1, -1);
    const QImage shown = g.viewport()->grab().toImage();
    long red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red += shown.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_EQ(red, 0) << "the hidden row's borders are drawn";
    g.set_row_height(2, 18);
    const QImage again = g.viewport()->grab().toImage();
    red = 0;
    for (int y = 0; y < again.height(); ++y)
        for (int x = 0; x < again.width(); ++x)
            red += again.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, 0) << "the shown row's borders";
}

} // namespace
