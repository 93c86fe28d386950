// The Window menu's arrangements on two real document windows: each frame gets its part
// of the document area and the window lays its view out in it at once.
#include "open_window_fixture.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

using namespace window_test;

class arrange_windows : public window_fixture
{
protected:
    // Two documents open, each maximised in the document area as a start leaves it,
    // without the structure pane.
    void SetUp() override
    {
        window_fixture::SetUp();
        window_->resize(1200, 800);
        window_->show();
        for (const char* stem : {"een", "twee"}) {
            app_->doform("bestek1", {make_document(stem).string()});
            tarnok::frmbestek* w = active();
            ASSERT_NE(w, nullptr);
            settle();
            w->window_locals().bestektree = false;
            w->initbestektree();
            windows_.push_back(w);
        }
    }

    static void settle()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    static QMdiSubWindow* frame(tarnok::frmbestek& w)
    {
        return qobject_cast<QMdiSubWindow*>(w.parentWidget());
    }

    // The frame at least the given share of the area; the window filling its frame, and
    // the view all of the window but the ruler above and the two bars.
    void expect_laid_out(double width_share, double height_share, const std::string& why)
    {
        const QSize area = window_->mdi_area()->viewport()->size();
        for (tarnok::frmbestek* w : windows_) {
            SCOPED_TRACE(why + ", " + w->name());
            QMdiSubWindow* sub = frame(*w);
            ASSERT_NE(sub, nullptr);
            EXPECT_TRUE(QRect(QPoint(), area).contains(sub->geometry()));
            EXPECT_GE(sub->width(), area.width() * width_share);
            EXPECT_GE(sub->height(), area.height() * height_share);
            EXPECT_GE(w->width(), sub->width() - 20);
            EXPECT_GE(w->height(), sub->height() - 40);
            EXPECT_TRUE(sub->rect().contains(w->geometry()));
            EXPECT_EQ(w->view_widget()->geometry(),
                      QRect(0, 24, w->width() - 17, w->height() - 24 - 17));
            EXPECT_EQ(w->grid().width, w->view_widget()->width());
            EXPECT_EQ(w->grid().height, w->view_widget()->height());
        }
    }

    std::vector<tarnok::frmbestek*> windows_;
};

TEST_F(arrange_windows, each_arrangement_gives_every_window_its_part_and_a_view_that_fills_it)
{
    const struct
    {
        const char* why;
        const char* command;
        double width_share, height_share;
    } cases[] = {
        {"above each other, from maximised", "oapp.schermindelen(1)", 1.0, 1.0 / 3},
        {"cascaded", "oapp.schermindelen(2)", 2.0 / 3, 2.0 / 3},
        {"above each other, from cascaded", "oapp.schermindelen(1)", 1.0, 1.0 / 3},
        {"side by side", "oapp.schermindelen(0)", 1.0 / 3, 1.0},
        {"cascaded again", "oapp.schermindelen(2)", 2.0 / 3, 2.0 / 3},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(app_->commands().run(c.command)) << c.why;
        expect_laid_out(c.width_share, c.height_share, std::string(c.why) + ", at once");
        // The size change's own layout, once the size rests, keeps it.
        settle();
        expect_laid_out(c.width_share, c.height_share, std::string(c.why) + ", at rest");
    }
    // Tiled, the two frames share the area without overlap.
    ASSERT_TRUE(app_->commands().run("oapp.schermindelen(1)"));
    EXPECT_FALSE(frame(*windows_[0])->geometry().intersects(frame(*windows_[1])->geometry()));
}

} // namespace
