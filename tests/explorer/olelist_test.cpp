/*
 * Exercises olelist, and in two stand-alone tests lstzoeken and treeimageskelm, through direct
 * calls and made-up mouse input. The fixture gives the list a pointer to its own globals, so a
 * test writes settings there or in currentalias, fills the rows, clicks, and reads the outcome
 * from the row marks and from the strings in globals. Drags are only counted, because start_drag
 * is replaced by a counter.
 */
#include "app/settings/rawglobals.h"
#include "explorer/lstzoeken.h"
#include "explorer/olelist.h"
#include "explorer/treeimageskelm.h"

#include "test_app.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using tarnok::olelist;
using treeview::row;

struct olelist_test : ::testing::Test
{
    // The comma expression runs test_app() before the list is built, as a Qt widget needs its
    // application first. globals is declared above list, so it exists before the list gets its
    // address and outlives it.
    olelist_test() : globals("ABCjan", {}), list((test_app(), &globals))
    {
        list.add_column("Omschrijving", 200);
        list.start_drag = [this] { ++drags; };
    }
    // Rows: tag and mark ("" none, "grey" a fixed checked row).
    void fill(std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        for (const auto& [tag, mark] : rows) {
            const std::string m = mark;
            row* r = list.add_row(tag, tag, m == "grey" ? "checked" : m);
            // The colour is all that tells a fixed row from an ordinary checked one; both carry
            // the image "checked".
            if (m == "grey") olelist::set_fore_colour(r, QColor(128, 128, 128));
        }
    }
    std::string marks() const
    {
        std::string out;
        for (int i = 0; i < list.row_count(); ++i) {
            const std::string m = olelist::image(list.row_at(i));
            // Gives one character per row, so checked, no mark, unchecked reads "x-o".
            out += m == "checked" ? 'x' : m == "unchecked" ? 'o' : '-';
        }
        return out;
    }
    row* at(int i) { return list.row_at(i); }

    tarnok::rawglobals globals;
    olelist list;
    int drags = 0;
};

TEST_F(olelist_test, a_deficode_position_keeps_one_mark)
{
    list.currentalias = "CAT";
    fill({{"1001", "checked"}, {"1002", "unchecked"}, {"2001", "checked"}, {"3001", "unchecked"}});
    // Marking 1002 takes the mark from 1001, which shares its position; 2001 and 3001 belong to
    // others and stay as they were.
    list.selecteren(at(1));
    EXPECT_EQ(marks(), "oxxo");
    // The other positions' marks come first, the clicked one last.
    EXPECT_EQ(globals.deficodesgeselecteerd, "20011002");
    list.selecteren(at(1));
    list.selecteren(at(2));
    EXPECT_EQ(marks(), "oooo");
    EXPECT_EQ(globals.deficodesgeselecteerd, "");
}

TEST_F(olelist_test, a_work_package_line_carries_its_components)
{
    list.currentalias = "BESTEK3";
    fill({{"W  10", "checked"},
          {"T  11", "checked"},
          {"T  12", ""},
          {"T  13", "checked"},
          {"W  20", "checked"},
          {"T  21", "checked"}});
    // The click on W  10 reaches down to the row before W  20. T  12 has no mark, so it stays out
    // of the string too.
    list.selecteren(at(0));
    EXPECT_EQ(marks(), "oo-oxx");
    EXPECT_EQ(globals.tarievennietgeselecteerd, "W  10|T  11|T  13|");
    // A component changes alone: W  20 above it stays checked, and the tag is appended to the
    // string.
    list.selecteren(at(5));
    EXPECT_EQ(marks(), "oo-oxo");
    EXPECT_EQ(globals.tarievennietgeselecteerd, "W  10|T  11|T  13|T  21|");
}

TEST_F(olelist_test, the_supplier_choice_stays_when_its_mark_goes)
{
    list.selecteereen = true;
    fill({{"LEV1", "unchecked"}, {"LEV2", "checked"}, {"", ""}});
    list.selecteren(at(0));
    EXPECT_EQ(marks(), "xo-");
    EXPECT_EQ(globals.verkennerselect, "LEV1");
    // Only the mark goes on the second click, so a list without marks does not mean that
    // verkennerselect is empty.
    list.selecteren(at(0));
    EXPECT_EQ(marks(), "oo-");
    EXPECT_EQ(globals.verkennerselect, "LEV1");
}

TEST_F(olelist_test, fixed_and_unmarked_rows_do_not_change)
{
    list.currentalias = "CAT";
    // Row 1001 is checked, so rebuilding the string on an ignored click would replace this "XX".
    globals.deficodesgeselecteerd = "XX";
    fill({{"1001", "grey"}, {"1002", ""}});
    list.selecteren(at(0));
    list.selecteren(at(1));
    list.selecteren(nullptr);
    EXPECT_EQ(marks(), "x-");
    EXPECT_EQ(globals.deficodesgeselecteerd, "XX");
}

TEST_F(olelist_test, marking_all_leaves_unmarked_rows_and_the_values)
{
    list.currentalias = "TARI";
    fill({{"a", "unchecked"}, {"b", ""}, {"c", "checked"}});
    globals.tarievennietgeselecteerd = "kept|";
    list.selecteeralles(true);
    EXPECT_EQ(marks(), "x-x");
    list.selecteeralles(false);
    EXPECT_EQ(marks(), "o-o");
    EXPECT_EQ(globals.tarievennietgeselecteerd, "kept|");
    QMenu* menu = list.make_shortcut_menu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), "Alles selecteren");
    menu->actions()[1]->trigger();
    EXPECT_EQ(marks(), "x-x");
    menu->actions()[0]->trigger();
    EXPECT_EQ(marks(), "o-o");
}

TEST_F(olelist_test, presses_toggle_only_in_the_mark_column)
{
    list.resize(400, 200);
    list.show();
    fill({{"a", "unchecked"}});
    const QRect r = list.visualItemRect(at(0));
    // Turns 219 into widget pixels. With a factor of 1 the press at 219 toggles and the one at 221
    // does not.
    const int inside = static_cast<int>(219 / list.ntreefactorx);
    list.on_mouse_down(Qt::LeftButton, inside, r.center().y());
    EXPECT_EQ(marks(), "x");
    list.on_mouse_down(Qt::RightButton, inside, r.center().y());
    EXPECT_EQ(marks(), "o");
    list.on_mouse_down(Qt::LeftButton, inside + 2, r.center().y());
    EXPECT_EQ(marks(), "o");
    list.on_mouse_down(Qt::LeftButton, inside, r.center().y() + 100);
    EXPECT_EQ(marks(), "o");
}

TEST_F(olelist_test, a_dragged_buildup_line_ends_marked_and_starts_the_drag)
{
    list.resize(400, 200);
    list.show();
    list.currentalias = "BESTEK2";
    list.slepen = true;
    globals.dragdata = "from another window";
    fill({{"T  11", "unchecked"}, {"T  12", "checked"}, {"P", ""}});
    auto y = [&](int i) { return list.visualItemRect(at(i)).center().y(); };
    list.on_mouse_move(Qt::LeftButton, 50, y(0));
    list.on_mouse_move(Qt::LeftButton, 50, y(1));
    // A drag sets the mark rather than toggling it, so T  12 stays checked. P has no mark and gets
    // none, yet its drag counts.
    list.on_mouse_move(Qt::LeftButton, 50, y(2));
    EXPECT_EQ(marks(), "xx-");
    EXPECT_EQ(drags, 3);
    EXPECT_EQ(globals.dragdata, "");
    list.slepen = false;
    list.on_mouse_move(Qt::LeftButton, 50, y(0));
    list.on_mouse_move(Qt::NoButton, 50, y(0));
    EXPECT_EQ(drags, 3);
}

TEST_F(olelist_test, the_description_column_takes_the_rest_but_not_less_than_140)
{
    list.add_column("Eh", 50);
    list.add_column("Prijs", 60);
    struct
    {
        // The other columns take 50 + 60 = 110 and another 20 goes off: 400 leaves 270 and 290
        // leaves 160, but 259 would leave 129 and so gets 140.
        int width, description;
    } cases[] = {{400, 400 - 110 - 20}, {290, 290 - 110 - 20}, {259, 140}, {100, 140}};
    for (const auto& c : cases) {
        list.resize(c.width, 100);
        // Called by hand because Qt holds back the resize event of a widget that is not shown.
        list.on_resize();
        EXPECT_EQ(list.column_width(0), c.description) << c.width;
    }
    olelist plain(nullptr);
    plain.add_column("Element", 30);
    plain.resize(500, 100);
    plain.on_resize();
    EXPECT_EQ(plain.column_width(0), 30);
}

TEST(lstzoeken, drags_with_the_left_button_and_the_right_one_on_the_catalogue)
{
    test_app();
    tarnok::lstzoeken list;
    int cleared = 0, drags = 0;
    list.clear_dragdata = [&] { ++cleared; };
    list.start_drag = [&] { ++drags; };
    list.addItem("711010  Ontgraven");
    struct
    {
        const char* alias;
        Qt::MouseButtons buttons;
        bool drags;
    } cases[] = {{"TARI", Qt::LeftButton, true},
                 {"TARI", Qt::RightButton, false},
                 {"CAT", Qt::RightButton, true},
                 {"CAT", Qt::NoButton, false}};
    int expected = 0;
    for (const auto& c : cases) {
        list.currentalias = c.alias;
        // For a move, Qt reports the held buttons in buttons(), while button() is NoButton.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, c.buttons,
                         Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
        // The bool adds 0 or 1, so the expected total runs 1, 1, 2, 2.
        expected += c.drags;
        EXPECT_EQ(drags, expected) << c.alias;
    }
    EXPECT_EQ(cleared, expected);
}

TEST(treeimageskelm, every_key_has_its_picture_and_the_cursor_is_read)
{
    test_app();
    const tarnok::treeimageskelm images(ICONS_DIR);
    for (const std::string& key : tarnok::treeimageskelm::keys())
        EXPECT_FALSE(images.picture(key).isNull()) << key;
    EXPECT_EQ(images.count(), 15);
    EXPECT_FALSE(images.drag_cursor().isNull());
    // Checked and unchecked must be told apart by the user.
    EXPECT_NE(images.picture("checked").toImage(), images.picture("unchecked").toImage());
}

} // namespace
