/*
 * Opens two tables in a session, brings one into a known state and compares each row of the
 * window's list with that state as one joined string. The state must be complete before the window
 * is constructed, since the rows are read straight after.
 */
#include "app/windows/work_areas.h"

#include "../qt_app.h"
#include "platform/xbase/session.h"

#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::string row_of(QTableWidget& list, int row)
{
    std::string out;
    // Each cell must hold an item, an empty one too, as the pointer is used unchecked.
    for (int c = 0; c < list.columnCount(); ++c)
        out += (c ? "|" : "") + list.item(row, c)->text().toStdString();
    return out;
}

TEST(work_areas, one_row_per_open_table_with_its_position_order_filter_and_selection)
{
    test_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root = dir.path().toStdString();
    const xbase::field_def fields[] = {{"code", xbase::field_type::character, 8}};
    for (const char* name : {"posten.dbf", "leeg.dbf"})
        xbase::table::create(root / name, fields);

    // Tables of the engine's own: the window lists whatever tables are open.
    xbase::session session;
    xbase::table& posten = session.open(root / "posten.dbf", "bestek");
    for (const char* code : {"B", "A", "C"}) {
        posten.append_blank();
        posten.set("code", xbase::value(code));
    }
    posten.add_tag({"code", "code"});
    posten.set_order("code");
    // Record 2 holds "A", the first in the order; the expected "2 / 3" is thus the record number,
    // not the place in the order.
    posten.go(2);
    posten.set_filter([] { return true; });
    session.open(root / "leeg.dbf", "leeg");
    session.select("bestek");

    tarnok::work_areas window(session);
    QTableWidget& list = window.list();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(row_of(list, 0), "bestek|" + (root / "posten.dbf").string() + "|2 / 3|code|ja|ja");
    // An empty table stands at record 1 of 0.
    EXPECT_EQ(row_of(list, 1), "leeg|" + (root / "leeg.dbf").string() + "|1 / 0|||");
    EXPECT_EQ(window.windowTitle(), "Tabellen");
    EXPECT_EQ(posten.recno(), 2) << "the view moves nothing";
}

} // namespace
