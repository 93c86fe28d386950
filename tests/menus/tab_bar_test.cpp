#include "menus/tab_bar.h"

#include "gui_app.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using tarnok::kelm;

class tab_bar_test : public testing::Test, with_gui
{
protected:
    std::unique_ptr<kelm> build()
    {
        tarnok::kelm_env e;
        e.run = [this](const std::string& c) { ran.push_back(c); };
        auto k = std::make_unique<kelm>(window, e);
        tarnok::add_tab_bar(*k, {.tabbalk = [this] { return tabbalk; },
                                 .document_windows = [this] { return windows; },
                                 .arecent = [this] { return recent; }});
        k->initmenu();
        return k;
    }
    commandbar::toolbar& bar(kelm& k) { return *k.bars().find_toolbar("ToolbarBestanden"); }

    QMainWindow window;
    bool tabbalk = false;
    std::vector<tarnok::window_row> windows;
    std::vector<tarnok::recent_row> recent;
    std::vector<std::string> ran;
};

TEST_F(tab_bar_test, one_button_per_open_document_named_by_its_stem_and_activating_it)
{
    const std::string long_stem(80, 'W');
    windows = {{"WERK", "/data/Werk & co.bst"},
               {"_NIEUW", ""}, // not a document of the lists
               {"NIEUW2", "NIEUW: 2"},
               {"LANG", "/data/" + long_stem + ".bst"}};
    recent = {{"/data/oud.bst", "oud.bst"}};
    auto k = build();
    tarnok::toolbar_bestanden(*k, 0);
    commandbar::toolbar& b = bar(*k);
    EXPECT_EQ(b.find("mnuTab1")->caption(), "Werk && co");
    EXPECT_EQ(b.find("mnuTab2")->caption(), "NIEUW: 2");
    const QString shown = QString::fromStdString(b.find("mnuTab3")->caption());
    EXPECT_LT(shown.size(), int(long_stem.size()));
    EXPECT_LE(QFontMetrics(QApplication::font()).horizontalAdvance(shown), 160);
    EXPECT_FALSE(b.find("mnuTab4")->visible());
    EXPECT_TRUE(b.find("mnuTabSluiten")->enabled());
    commandbar::item* first_recent = b.find("mnuTabRecent")->find("mnuTabRecent1");
    EXPECT_TRUE(first_recent->visible());
    EXPECT_EQ(first_recent->command(), tarnok::open_command("/data/oud.bst"));
    EXPECT_FALSE(b.find("mnuTabRecent")->find("mnuTabRecent2")->visible());

    b.find("mnuTab3")->run();
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.back(), "oapp.activatewindow('LANG')");

    // The last window closed: no buttons, close disabled.
    windows.clear();
    tarnok::toolbar_bestanden(*k, 0);
    EXPECT_FALSE(b.find("mnuTab1")->visible());
    EXPECT_FALSE(b.find("mnuTabSluiten")->enabled());
}

TEST_F(tab_bar_test, the_bar_shows_only_while_its_option_is_on)
{
    auto k = build();
    EXPECT_FALSE(bar(*k).visible());
    tarnok::toolbar_bestanden(*k, 2);
    EXPECT_FALSE(bar(*k).visible());
    tabbalk = true;
    tarnok::toolbar_bestanden(*k, 2);
    EXPECT_TRUE(bar(*k).visible());
}

} // namespace
