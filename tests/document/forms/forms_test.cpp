/*
 * Drives two dialogs through their own widgets, the choice between copies of a document and the
 * choice of a template for a new one, and checks the name filter for the standard pages. Answers
 * are read back from the form after a click or key, or from the return value of the static ask,
 * which runs the form modally. The template tests share a fixture that fills a data folder and a
 * template folder before a form is built on them, so the pages can be compared with known files.
 * The widget tests first make sure that the one QApplication exists, since Qt cannot create
 * widgets without it.
 */
#include "document/forms/frmnewbestek.h"
#include "document/forms/frmreservekopie.h"
#include "forms_app.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void press(QWidget* w, int key)
{
    // The event can live on the stack because sendEvent delivers it before returning and does not
    // take ownership. The effect of the key can therefore be checked on the next line, and the
    // widget needs no keyboard focus.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
}

// Option 1 depends on the working copy and option 2 on the backup, while option 3 stays enabled in
// every row. The preselection is the first enabled option: with only the backup present, 1 is
// disabled and keuze() gives 2.
TEST(frmreservekopie, enables_and_preselects_by_what_can_be_offered)
{
    app();
    struct row
    {
        const char* why;
        bool working, backup;
        bool enabled1, enabled2;
        int preselected;
    };
    const row rows[] = {
        {"both copies", true, true, true, true, 1},
        {"working copy only", true, false, true, false, 1},
        {"backup only (lock file of another computer)", false, true, false, true, 2},
        {"neither", false, false, false, false, 3},
    };
    for (auto& r : rows) {
        tarnok::frmreservekopie d("/werk/Weg.bst", r.working, r.backup);
        EXPECT_EQ(d.windowTitle(), "Bestek openen") << r.why;
        EXPECT_EQ(d.option(1)->isEnabled(), r.enabled1) << r.why;
        EXPECT_EQ(d.option(2)->isEnabled(), r.enabled2) << r.why;
        EXPECT_TRUE(d.option(3)->isEnabled()) << r.why;
        EXPECT_EQ(d.keuze(), r.preselected) << r.why;
    }
}

// Closing the window and pressing Escape both leave the form visible, so a caller cannot be left
// without a choice. The button ends it, and result() then carries the option number itself rather
// than Accepted or Rejected.
TEST(frmreservekopie, only_doorgaan_closes_it_with_the_choice)
{
    app();
    tarnok::frmreservekopie d("/werk/Weg.bst", true, true);
    d.show();
    d.close();
    EXPECT_TRUE(d.isVisible());
    press(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    d.option(2)->click();
    d.doorgaan_button()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), 2);

    // The modal form answers what was chosen; both copies present, 2 can be chosen instead of 1.
    QTimer::singleShot(0, [] {
        // Runs inside the event loop of ask: the zero timer is queued before the call that blocks,
        // and by the time it fires the form is the active modal widget.
        auto* dlg = qobject_cast<tarnok::frmreservekopie*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->close(); // refused
        dlg->option(2)->click();
        dlg->doorgaan_button()->click();
    });
    EXPECT_EQ(tarnok::frmreservekopie::ask("/werk/Weg.bst", true, true), 2);
    // No option is clicked this time. With the working copy absent the form preselects 2, and the
    // button alone must return that.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<tarnok::frmreservekopie*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->doorgaan_button()->click();
    });
    EXPECT_EQ(tarnok::frmreservekopie::ask("/werk/Weg.bst", false, true), 2);
}

TEST(controleopnemen, names_left_out_of_the_standard_pages)
{
    struct row
    {
        const char* name;
        bool listed;
    };
    // The year matters as well as the name: "2010 bestek" is left out while "2015 bestek" is
    // listed. A name ending in 2008 is left out even when it starts with 2015.
    const row rows[] = {
        {"2015 bestek", true},
        {"2010 deelopdracht", true},
        {"2010 bestek", false},
        {"2010 overeenkomst met open posten", false},
        {"2010 staat van meer- en minderwerk", false},
        {"2015 overeenkomst", true},
        {"2015 bestek 2008", false},
    };
    for (auto& r : rows)
        EXPECT_EQ(tarnok::controleopnemen(r.name), r.listed) << r.name;
}

// Gives each test its own data folder with standard templates and its own template folder with
// subfolders. A test that needs other files changes them before it builds the form.
class frmnewbestek_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        data = root / "data";
        templates = root / "sjablonen";
        fs::create_directories(data);
        fs::create_directories(templates / "WEGEN");
        fs::create_directories(templates / "leeg");
        // Just two of these six should reach a page: "2010 deelopdracht" and "2015 bestek". The
        // others are there to be passed over: a name the filter refuses, one ending in 2008, a
        // file that is no .zps and one that does not start with a year.
        for (auto n : {"2010 bestek.zps", "2010 deelopdracht.zps", "2015 bestek.zps",
                       "2015 Oud 2008.zps", "2015 notitie.txt", "RAW bestek.zps"})
            touch(data / n);
        touch(templates / "WEGEN" / "Weg Asfalt.zpd");
        // The upper-case extension checks that templates are found whatever the case of their
        // suffix.
        touch(templates / "WEGEN" / "Weg Beton.ZPD");
        // A subfolder without any template must not get a tab, so "leeg" is missing from the
        // expected tab texts.
        touch(templates / "leeg" / "lees mij.txt");
    }
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // when touch returns.
    static void touch(const fs::path& p) { std::ofstream(p) << "x"; }

    std::vector<std::string> tab_texts(const tarnok::frmnewbestek& d) const
    {
        std::vector<std::string> v;
        for (int i = 0; i < d.tabs()->count(); ++i)
            v.push_back(d.tabs()->tabText(i).toStdString());
        return v;
    }

    QTemporaryDir dir; // removed with the fixture
    fs::path root, data, templates;
};

// Tabs and items show adapted names, "WEGEN" as "Wegen" and "Weg Beton" as "weg beton". The answer
// must keep the spelling on disk, or the path would not be found on a case-sensitive file system.
TEST_F(frmnewbestek_test, pages_list_the_templates_by_catalogue_year_and_folder)
{
    tarnok::frmnewbestek d(data, templates);
    EXPECT_EQ(d.windowTitle(), "Nieuw bestek");
    EXPECT_EQ(tab_texts(d), (std::vector<std::string>{"RAW 2015", "RAW 2010", "Wegen"}));
    EXPECT_EQ(d.list()->headerItem()->text(0), "Standaardbestekken");
    EXPECT_EQ(d.items(), std::vector<std::string>{"2015 bestek"});
    EXPECT_EQ(d.list()->currentItem()->text(0), "2015 bestek");
    // items() follows the current tab, so the page has to be switched before its list is compared.
    d.tabs()->setCurrentIndex(1);
    EXPECT_EQ(d.items(), std::vector<std::string>{"2010 deelopdracht"});
    d.tabs()->setCurrentIndex(2);
    EXPECT_EQ(d.items(), (std::vector<std::string>{"weg asfalt", "weg beton"}));

    d.show();
    d.list()->setCurrentItem(d.list()->topLevelItem(1));
    d.ok_button()->click();
    EXPECT_FALSE(d.isVisible());
    // The answer is the full path without its extension, here taken from "Weg Beton.ZPD".
    EXPECT_EQ(d.lcnewbestek(), (templates / "WEGEN" / "Weg Beton").string());
}

// A template directly in the template folder adds the page "Algemeen", placed after the catalogue
// years and before the subfolders.
TEST_F(frmnewbestek_test, the_template_folder_itself_is_algemeen)
{
    touch(templates / "Eigen.zpd");
    tarnok::frmnewbestek d(data, templates);
    EXPECT_EQ(tab_texts(d),
              (std::vector<std::string>{"RAW 2015", "RAW 2010", "Algemeen", "Wegen"}));
    d.tabs()->setCurrentIndex(2);
    EXPECT_EQ(d.items(), std::vector<std::string>{"eigen"});
    d.show();
    press(d.list(), Qt::Key_Return); // Enter in the list acts as "OK"
    EXPECT_EQ(d.lcnewbestek(), (templates / "Eigen").string());
    // A second OK from another page replaces the earlier answer, now with a path in the data
    // folder.
    d.tabs()->setCurrentIndex(0);
    d.ok_button()->click();
    EXPECT_EQ(d.lcnewbestek(), (data / "2015 bestek").string());
}

TEST_F(frmnewbestek_test, ok_on_an_empty_list_stays_open_and_escape_cancels)
{
    // SetUp has filled the data folder, so it is emptied before the form is built. The first page
    // then has no items although "WEGEN" still holds templates.
    fs::remove_all(data);
    fs::create_directories(data);
    tarnok::frmnewbestek d(data, templates);
    d.show();
    EXPECT_TRUE(d.items().empty());
    d.ok_button()->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.lcnewbestek(), "");
    // The key goes to the list and not to the form, so this also checks that the list does not
    // swallow Escape.
    press(d.list(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.lcnewbestek(), "");
}

TEST_F(frmnewbestek_test, annuleren_gives_nothing_and_a_cell_being_edited_keeps_it_shut)
{
    tarnok::frmnewbestek d(data, templates);
    d.show();
    d.annuleren_button()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.lcnewbestek(), "");
    // With true, ask returns an empty string at once. Nothing here would answer a modal form, so
    // the test would hang if one were opened.
    EXPECT_EQ(tarnok::frmnewbestek::ask(true), "");
}

TEST_F(frmnewbestek_test, the_sample_data_folder_offers_its_standard_templates_per_year)
{
    tarnok::frmnewbestek d(SAMPLE_DATA_DIR, templates);
    EXPECT_EQ(d.items(),
              (std::vector<std::string>{"2015 bestek", "2015 staat van meer- en minderwerk"}));
    d.tabs()->setCurrentIndex(1);
    EXPECT_EQ(d.items(), std::vector<std::string>{"2010 deelopdracht"});
    d.show();
    d.ok_button()->click();
    // The answer carries no extension, so the suffix is added to check that it names an existing
    // template.
    EXPECT_TRUE(fs::exists(d.lcnewbestek() + ".zps"));
}

TEST_F(frmnewbestek_test, annuleren_stays_rightmost_five_pixels_above_the_bottom)
{
    tarnok::frmnewbestek d(data, templates);
    d.resize(600, 400);
    d.show();
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, hence the + 1. In a
    // form 400 high the button's lower edge lies at 395.
    EXPECT_EQ(d.annuleren_button()->geometry().bottom() + 1, d.height() - 5);
    EXPECT_GT(d.annuleren_button()->x(), d.ok_button()->x());
}

} // namespace
