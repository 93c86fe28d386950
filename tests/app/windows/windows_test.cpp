/*
 * Checks two helpers that share nothing: one turns platform and version numbers into a name, the
 * other switches a tree's branch lines on and off. The second is judged by rendering: the view's
 * style paints one branch indicator off screen and the non-white pixels are counted. Its calls
 * build on each other, each starting from the lines as the one before left them.
 */
#include "../qt_app.h"
#include "app/procedures/winversie.h"
#include "app/windows/tree_options.h"

#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(winversie, names_from_the_version_table)
{
    struct
    {
        int platform, major, minor;
        const char* name;
    } cases[] = {
        {1, 4, 0, "95"},     {1, 4, 10, "98"},   {1, 4, 90, "ME"},    {1, 4, 5, ""},
        {2, 3, 51, "NT351"}, {2, 4, 0, "NT4"},   {2, 5, 0, "2000"},   {2, 5, 1, "XP"},
        {2, 5, 2, "2003"},   {2, 6, 1, "Vista"}, {2, 10, 0, "Vista"}, {2, 2, 0, ""},
        {0, 6, 1, ""},       {3, 10, 0, ""},
    };
    // On platform 1 an unlisted minor gives an empty name (4.5, between 4.0 and 4.10), while on
    // platform 2 both 6.1 and 10.0 give Vista.
    for (const auto& c : cases)
        EXPECT_EQ(tarnok::winversie(c.platform, c.major, c.minor), c.name)
            << c.platform << " " << c.major << "." << c.minor;
    EXPECT_EQ(tarnok::winversie(), "");
}

// Pixels that the view's style draws for a branch between sibling items.
int branch_pixels(const QWidget& view)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QStyleOption o;
    o.rect = image.rect();
    o.palette = view.palette();
    o.state = QStyle::State_Sibling | QStyle::State_Item | QStyle::State_Enabled;
    view.style()->drawPrimitive(QStyle::PE_IndicatorBranch, &o, &p, &view);
    p.end();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != QColor(Qt::white).rgb();
    return n;
}

TEST(treeviewopties, clearing_bit_2_takes_the_lines_away)
{
    test_application();
    // setStyle takes no ownership, so the style is declared before the tree and outlives it.
    std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    ASSERT_NE(windows, nullptr);
    QTreeWidget tree;
    tree.setStyle(windows.get());
    ASSERT_GT(branch_pixels(tree), 0) << "the style draws lines";
    EXPECT_EQ(tarnok::tree_style(tree) & tarnok::tvs_haslines, tarnok::tvs_haslines);

    // The third argument holds the bits to set, the fourth the bits to clear.
    tarnok::treeviewopties(tree, tarnok::gwl_style, 0, 2);
    EXPECT_EQ(tarnok::tree_style(tree) & tarnok::tvs_haslines, 0);
    EXPECT_EQ(branch_pixels(tree), 0);
    tarnok::treeviewopties(tree, tarnok::gwl_style, 0, 2); // again: no change
    EXPECT_EQ(branch_pixels(tree), 0);

    // Another long value than the style changes nothing.
    tarnok::treeviewopties(tree, -20, 2, 0);
    // Bit 2 was asked for under index -20; had that index been honoured, the lines would be back.
    EXPECT_EQ(branch_pixels(tree), 0);

    tarnok::treeviewopties(tree, tarnok::gwl_style, 2, 0);
    EXPECT_GT(branch_pixels(tree), 0);
}

} // namespace
