#include "command_window_fixture.h"
#include "program_menus_fixture.h"
#include "tree_entry_drop.h"

#include "explorer/bestek_panes.h"
#include "explorer/bestektree.h"
#include "explorer/treeimageskelm.h"

#include <QComboBox>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace window_test;
using strings = std::vector<std::string>;

class frmbestek_tree : public command_window_test
{
protected:
    // The fixture document on the program's master data, the sample's tariff T100 dropped
    // from the explorer onto both items: each gets a build-up line of it.
    tarnok::frmbestek& open_with_items()
    {
        open_program_master_data();
        tarnok::frmbestek& w = open();
        for (const char* item : {"01000100", "01000200"}) {
            go_row(w, "23", item, 1);
            drop_tree_entry(w, app_->global.get(), "T100", "00",
                            y_of(w, recno_of(w, "23", item, 1)));
        }
        w.set_ischanged(false);
        return w;
    }
    static strings texts(const treeview::node* parent)
    {
        strings out;
        for (int i = 0; i < parent->childCount(); ++i)
            out.push_back(treeview::tree_view::text(parent->child(i)));
        return out;
    }
};

TEST_F(frmbestek_tree, the_first_set_up_makes_the_container_images_and_contents_pane)
{
    tarnok::frmbestek& w = open_with_items();
    ASSERT_NE(w.cntZoeken(), nullptr);
    ASSERT_NE(w.OleImageList(), nullptr);
    auto* pane = w.structure_pane();
    const auto* inhoud = pane->findChild<QToolButton*>("btnInhoud");
    const auto* zoeken = pane->findChild<QToolButton*>("btnCalendar");
    ASSERT_TRUE(inhoud && zoeken);
    EXPECT_EQ(inhoud->text(), "Bestekstructuur");
    EXPECT_EQ(zoeken->text(), "Zoeken");
    EXPECT_TRUE(inhoud->isChecked());
    EXPECT_NE(w.cntZoeken()->gettvinhoud(), nullptr);
    EXPECT_EQ(w.cntZoeken()->gettvresultaat(), nullptr) << "made when first chosen";

    w.initbestektree(true);
    ASSERT_TRUE(w.window_locals().bestektree);
    EXPECT_TRUE(w.cntZoeken()->gettvinhoud()->isVisibleTo(&w));
    // The pane starts below the ruler, which spans the window.
    EXPECT_GE(pane->geometry().top(), w.ruler()->geometry().bottom());
}

TEST_F(frmbestek_tree, the_grid_and_the_store_keep_the_tree_in_step)
{
    tarnok::frmbestek& w = open_with_items();
    w.initbestektree(true);
    tarnok::bestektree& tree = *w.cntZoeken()->gettvinhoud();
    tree.set_expanded(tree.find("23_"), true);
    ASSERT_GE(tree.find("23_")->childCount(), 2);
    EXPECT_EQ(texts(tree.find("23_"))[0], "010001  Ontgraven van proefgrond");
    EXPECT_EQ(texts(tree.find("23_"))[1], "010002  Aanbrengen van proefbestrating");
    // Typing into the item's title line retitles its node, as the grid hands it on.
    go_row(w, "23", "01000100", 1);
    w.grid().zoeken_bijwerken(1, "{\\rtf1 Graafwerk}");
    EXPECT_EQ(texts(tree.find("23_")).front(), "010001  Graafwerk");
    // Saving under a new name retitles the root.
    w.window_locals().besteknummer = "NR-9";
    w.zoeken_bijwerken(3, {});
    EXPECT_EQ(tree.text(tree.find("root")), "NR-9");
    // A refresh keeps the open node and gives the keyboard back to the document.
    w.set_pane_input(true);
    w.grid().bijwerken_structuur();
    EXPECT_TRUE(tree.is_expanded(tree.find("23_")));
    EXPECT_FALSE(w.pane_has_input());
    EXPECT_FALSE(w.grid().zoekvenster_actief());
    // Switching to the administration rebuilds the tree; the open node stays open.
    ASSERT_EQ(tree.find("27_"), nullptr);
    into_administration(w);
    ASSERT_EQ(w.window_locals().fold_mode, "ADMI");
    EXPECT_TRUE(tree.is_expanded(tree.find("23_")));
    EXPECT_EQ(texts(tree.find("23_")).back(), "Bestekswijzigingen");
}

TEST_F(frmbestek_tree, the_tariff_command_lists_the_items_using_the_tariff)
{
    tarnok::frmbestek& w = open_with_items();
    ASSERT_FALSE(w.window_locals().bestektree);
    // A view that shows the calculation lines: the search sees only what the view shows.
    xbase::table& t = table(w);
    t.clear_filter();
    t.go(recno_of(w, "23", "010001CC", 1));
    const tarnok::command_table* calc = w.member("calc");
    ASSERT_NE(calc, nullptr);
    calc->call("postenbijtarief", {});
    EXPECT_TRUE(w.window_locals().bestektree) << "the pane is shown first";
    tarnok::bestektree* results = w.cntZoeken()->gettvresultaat();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isVisibleTo(&w));
    EXPECT_FALSE(w.cntZoeken()->gettvinhoud()->isVisibleTo(&w));
    strings shown;
    for (int i = 0; i < results->topLevelItemCount(); ++i)
        shown.push_back(results->text(results->topLevelItem(i)));
    EXPECT_EQ(shown, (strings{"010001  Ontgraven van proefgrond",
                              "010002  Aanbrengen van proefbestrating"}));
    EXPECT_EQ(w.cntZoeken()->getpanezoeken()->cboZoeken->currentText(), "T100");
}

// The window with the program's own menus, among them the tree's context menu.
class frmbestek_tree_menu : public program_menus_test
{
};

TEST_F(frmbestek_tree_menu, a_right_click_on_documenten_shows_the_tree_menu_at_the_pointer)
{
    tarnok::frmbestek& w = open();
    w.initbestektree(true);
    QApplication::processEvents();
    tarnok::bestektree& tree = *w.cntZoeken()->gettvinhoud();
    treeview::node* documents = tree.find("DC_");
    ASSERT_NE(documents, nullptr);
    const QPoint at = tree.visualItemRect(documents).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, tree.viewport()->mapToGlobal(at),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &press);
    QApplication::processEvents();

    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the popup is shown";
    strings shown;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator()) shown.push_back(a->text().toStdString());
    EXPECT_EQ(shown, (strings{"Document invoegen...", "Map invoegen..."}));
    EXPECT_EQ(tree.selected(), documents);
    menu->close();
}

} // namespace
