// The link dialog offscreen: its list, the linked entry selected, its answers.

#include "visi/forms/koppelen.h"
#include "visi/koppelingen.h"
#include "visi/visikop.h"

#include "../app/qt_app.h"
#include "platform/xbase/session.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Each test starts with two single values, one value within a group, and a link from "kosten" to
// that group. The link is written in small letters with a space at its end, while the dialog is
// opened for "KOSTEN", so finding it must not depend on either.
class koppelen_dialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test_application();
        xbase::table& v = tarnok::make_visikop(s, data);
        tarnok::add_visikop_row(v, "Besteksnummer", {"B-12"});
        tarnok::add_visikop_row(v, "arbeid", {"20,00"}, "Totalen per tariefsoort");
        tarnok::add_visikop_row(v, "Omschrijving", {"Wegen Noord"});
        ASSERT_TRUE(tarnok::change_link(data, "totalen per tariefsoort ", "kosten", true));
    }
    static QStringList rows(const QTreeWidget& list)
    {
        QStringList out;
        // Only the top level is read, as "name=value"; a group has no value and ends in "=".
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(0) + "=" + list.topLevelItem(i)->text(1);
        return out;
    }

    QTemporaryDir dir;
    // Uses `dir`, so it must be declared after it. The session comes last and is thus destroyed
    // first, before the directory with its tables is removed.
    fs::path data = dir.path().toStdString();
    xbase::session s;
};

TEST_F(koppelen_dialog, lists_values_then_groups_and_selects_the_link)
{
    tarnok::koppelen d(s, data, "KOSTEN", "Kosten");
    EXPECT_EQ(d.windowTitle(), "Kosten koppelen");
    // "arbeid" is missing from the list because its group stands for it, after the single values.
    EXPECT_EQ(rows(*d.list()), (QStringList{"<geen koppeling>=", "Besteksnummer=B-12",
                                            "Omschrijving=Wegen Noord",
                                            "Totalen per tariefsoort="}));
    EXPECT_EQ(d.list()->currentItem()->text(0), "Totalen per tariefsoort");
}

TEST_F(koppelen_dialog, answers_the_chosen_name_geen_or_nothing)
{
    const struct
    {
        int row;
        const char* key;
        // Row 0 must answer "geen" and not the text it shows; Escape must answer nothing even
        // though row 2 is selected.
        const char* answer;
    } cases[] = {{1, "Return", "Besteksnummer"}, {0, "Return", "geen"}, {2, "Escape", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        tarnok::koppelen d(s, data, "nummer", "Nummer");
        d.list()->setCurrentItem(d.list()->topLevelItem(c.row));
        // exec() blocks until the dialog closes, so the key is set up beforehand and sent once its
        // event loop runs.
        QTimer::singleShot(0, &d, [&] {
            QTest::keyClick(&d, c.key == std::string("Return") ? Qt::Key_Return : Qt::Key_Escape);
        });
        d.exec();
        EXPECT_EQ(d.answer(), c.answer);
    }
}

TEST_F(koppelen_dialog, without_a_value_table_offers_only_no_link)
{
    // With the table closed the dialog must still open, leaving just the entry that removes a
    // link.
    s.close(tarnok::visikop_alias);
    tarnok::koppelen d(s, data, "nummer", "Nummer");
    EXPECT_EQ(rows(*d.list()), QStringList{"<geen koppeling>="});
}

} // namespace
