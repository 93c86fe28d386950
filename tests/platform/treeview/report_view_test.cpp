#include "platform/treeview/image_list.h"
#include "platform/treeview/report_view.h"

#include "test_app.h"

#include <QHeaderView>

#include <gtest/gtest.h>

namespace {

using treeview::report_view;

TEST(report_view, columns_rows_and_sub_items_keep_what_they_were_given)
{
    test_app();
    treeview::image_list images;
    QPixmap p(16, 16);
    p.fill(Qt::green);
    images.add("checked", p);
    report_view list;
    list.set_images(&images);
    list.add_column("Element", 80);
    list.add_column("Prijs", 60, Qt::AlignRight | Qt::AlignVCenter);
    list.set_headers_visible(false);
    EXPECT_FALSE(list.headers_visible());
    EXPECT_EQ(list.column_width(1), 60);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);

    treeview::row* r = list.add_row("A01", "10A01", "checked");
    report_view::set_sub_item(r, 1, "12.50", QColor(Qt::red), "per stuk");
    list.add_row("A02", "10A02");
    ASSERT_EQ(list.row_count(), 2);
    EXPECT_EQ(report_view::tag(r), "10A01");
    EXPECT_EQ(report_view::image(r), "checked");
    EXPECT_FALSE(r->icon(0).isNull());
    EXPECT_EQ(report_view::image(list.row_at(1)), "");
    EXPECT_EQ(report_view::text(r, 1), "12.50");
    EXPECT_EQ(r->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(r->toolTip(1), "per stuk");
    EXPECT_EQ(Qt::Alignment(r->textAlignment(1)) & Qt::AlignRight, Qt::AlignRight);
}

} // namespace
