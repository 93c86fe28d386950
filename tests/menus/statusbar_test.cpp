#include "menus/statusbar.h"

#include "gui_app.h"

#include <QDate>
#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

class statusbar_test : public testing::Test, with_gui
{
protected:
    statusbar_test()
    {
        bar = new tarnok::statusbar("/nonexistent");
        window.setStatusBar(bar);
        bar->initpanels();
        window.resize(1000, 600);
        window.show();
    }

    QMainWindow window;
    tarnok::statusbar* bar;
};

TEST_F(statusbar_test, seven_panels_with_their_widths_and_the_date)
{
    ASSERT_EQ(bar->panel_count(), 7);
    const int widths[] = {28, 270, 36, 36, 36, 80};
    for (int n = 2; n <= 7; ++n)
        EXPECT_EQ(bar->panel(n)->width(), widths[n - 2]) << n;
    EXPECT_EQ(bar->panel_text(7), QDate::currentDate().toString("dd-MM-yyyy"));
    EXPECT_TRUE(bar->panel_text(1).isEmpty());
    EXPECT_EQ(bar->panelafdrukken, 2);
    EXPECT_EQ(bar->panelplaats, 3);
    EXPECT_EQ(bar->panelins, 4);
    EXPECT_EQ(bar->panel(8), nullptr);
    EXPECT_EQ(bar->panel(0), nullptr);
}

TEST_F(statusbar_test, widening_the_window_widens_the_message_panel_only)
{
    const int before = bar->panel(1)->width();
    window.resize(1400, 600);
    QCoreApplication::processEvents();
    EXPECT_GT(bar->panel(1)->width(), before);
    EXPECT_EQ(bar->panel(3)->width(), 270);
}

TEST_F(statusbar_test, lock_indicators_and_icon_writer)
{
    bar->set_lock_state(false, true);
    EXPECT_EQ(bar->panel_text(5), "");
    EXPECT_EQ(bar->panel_text(6), "CAPS");
    bar->set_lock_state(true, false);
    EXPECT_EQ(bar->panel_text(5), "NUM");
    EXPECT_EQ(bar->panel_text(6), "");

    bar->zeticon(2);
    EXPECT_TRUE(bar->showing_icon());
    bar->zeticon(0);
    EXPECT_FALSE(bar->showing_icon());
    bar->zeticon(7);
    EXPECT_FALSE(bar->showing_icon());
}

} // namespace
