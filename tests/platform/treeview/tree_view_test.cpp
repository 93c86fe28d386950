#include "platform/treeview/image_list.h"
#include "platform/treeview/tree_view.h"

#include "test_app.h"

#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using treeview::node;
using treeview::tree_view;

QPixmap square(Qt::GlobalColor c)
{
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

struct with_app
{
    with_app() { test_app(); }
};

struct tree_test : ::testing::Test, with_app
{
    tree_view tree;
};

TEST_F(tree_test, duplicate_keys_and_unknown_parents_are_refused)
{
    ASSERT_TRUE(tree.add("", "a_", "A"));
    EXPECT_FALSE(tree.add("", "a_", "again"));
    EXPECT_FALSE(tree.add("nope_", "b_", "B"));
    EXPECT_EQ(tree.node_count(), 1);
    EXPECT_EQ(tree_view::text(tree.find("a_")), "A");
    // A removed key is free again, and so are the keys of its children.
    ASSERT_TRUE(tree.add("a_", "a1_", "A1"));
    tree.remove("a_");
    EXPECT_EQ(tree.node_count(), 0);
    EXPECT_TRUE(tree.add("", "a1_", "A1 at the top"));
}

TEST_F(tree_test, links_between_nodes_follow_the_order_of_addition)
{
    node* a = tree.add("", "a_", "A");
    node* b = tree.add("", "b_", "B");
    node* a1 = tree.add("a_", "a1_", "A1");
    node* a2 = tree.add("a_", "a2_", "A2");
    node* a3 = tree.add(a, "a3_", "A3");
    EXPECT_EQ(tree_view::parent_of(a2), a);
    EXPECT_EQ(tree_view::parent_of(a), nullptr);
    EXPECT_EQ(tree_view::first_child(a), a1);
    EXPECT_EQ(tree_view::next_sibling(a1), a2);
    EXPECT_EQ(tree_view::previous_sibling(a2), a1);
    EXPECT_EQ(tree_view::next_sibling(a3), nullptr);
    EXPECT_EQ(tree_view::next_sibling(a), b);
    EXPECT_EQ(tree.first_sibling(a3), a1);
    EXPECT_EQ(tree.last_sibling(a1), a3);
    EXPECT_EQ(tree.last_sibling(a), b);
    EXPECT_EQ(tree_view::child_count(a), 3);
    const std::vector<node*> order{a, b, a1, a2, a3};
    EXPECT_EQ(tree.nodes(), order);
}

TEST_F(tree_test, programmatic_expansion_raises_the_expand_event)
{
    node* a = tree.add("", "a_", "A");
    node* a1 = tree.add(a, "a1_", "A1");
    node* deep = tree.add(a1, "deep_", "D");
    tree.add(deep, "leaf_", "L");
    QSignalSpy expanded(&tree, &tree_view::expanding);
    QSignalSpy collapsed(&tree, &tree_view::collapsed);
    tree.set_expanded(a, true);
    ASSERT_EQ(expanded.count(), 1);
    EXPECT_EQ(expanded.takeFirst().at(0).value<node*>(), a);
    tree.set_expanded(a, false);
    EXPECT_EQ(collapsed.count(), 1);
    // Making a node visible expands every collapsed ancestor, outermost first.
    tree.make_visible(tree.find("leaf_"));
    ASSERT_EQ(expanded.count(), 3);
    EXPECT_EQ(expanded.at(0).at(0).value<node*>(), a);
    EXPECT_EQ(expanded.at(2).at(0).value<node*>(), deep);
    EXPECT_TRUE(tree_view::is_expanded(deep));
}

TEST_F(tree_test, tags_images_colours_and_selection_belong_to_the_node)
{
    treeview::image_list images;
    images.add("Doc", square(Qt::blue));
    tree.set_images(&images);
    node* n = tree.add("", "n_", "N", "Doc");
    tree_view::set_tag(n, "     5A01");
    tree_view::set_fore_colour(n, QColor(128, 128, 128));
    EXPECT_EQ(tree_view::tag(n), "     5A01");
    EXPECT_EQ(tree_view::image(n), "Doc");
    EXPECT_FALSE(n->icon(0).isNull());
    tree.set_image(n, "unknown");
    EXPECT_TRUE(n->icon(0).isNull());
    EXPECT_EQ(tree_view::fore_colour(n), QColor(128, 128, 128));
    EXPECT_EQ(tree.selected(), nullptr);
    tree.select(n);
    EXPECT_EQ(tree.selected(), n);
    EXPECT_TRUE(tree_view::is_selected(n));
}

TEST_F(tree_test, hit_test_takes_twips_and_misses_beside_the_text)
{
    tree.resize(300, 200);
    tree.show();
    node* a = tree.add("", "a_", "Alpha");
    node* b = tree.add("", "b_", "Beta");
    const QRect ra = tree.visualItemRect(a);
    const QRect rb = tree.visualItemRect(b);
    const double fx = tree.twips_x(), fy = tree.twips_y();
    EXPECT_DOUBLE_EQ(fx, 1440.0 / tree.logicalDpiX());
    EXPECT_EQ(tree.hit_test((ra.left() + 3) * fx, ra.center().y() * fy), a);
    EXPECT_EQ(tree.hit_test((rb.left() + 3) * fx, rb.center().y() * fy), b);
    EXPECT_EQ(tree.hit_test(290 * fx, ra.center().y() * fy), nullptr);
    EXPECT_EQ(tree.hit_test(10 * fx, 190 * fy), nullptr);
}

TEST_F(tree_test, a_key_handler_can_take_the_key_from_the_control)
{
    node* a = tree.add("", "a_", "A");
    tree.add("", "b_", "B");
    tree.select(a);
    bool take = true;
    QObject::connect(&tree, &tree_view::key_pressed, [&](QKeyEvent* e) {
        if (take) e->accept();
    });
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&tree, &down);
    EXPECT_EQ(tree.selected(), a);
    take = false;
    QKeyEvent down2(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&tree, &down2);
    EXPECT_EQ(tree.currentItem(), tree.find("b_"));
}

TEST(image_list, keys_give_indexes_from_one_and_zero_for_none)
{
    test_app();
    treeview::image_list images;
    EXPECT_EQ(images.add("ClsdFold", square(Qt::yellow)), 1);
    EXPECT_EQ(images.add("Doc", square(Qt::white)), 2);
    EXPECT_EQ(images.add("ClsdFold", square(Qt::red)), 1);
    EXPECT_EQ(images.index_of("Doc"), 2);
    EXPECT_EQ(images.index_of("doc"), 0);
    EXPECT_TRUE(images.picture("none").isNull());
    EXPECT_EQ(images.picture("ClsdFold").toImage().pixelColor(3, 3), QColor(Qt::red));
    EXPECT_FALSE(images.add_file("x", "/nonexistent/file.ico"));
    EXPECT_EQ(images.count(), 2);
}

} // namespace
