// The start of the shipped program as every road relies on it: once `real_program::start`
// has returned, the screen shows the main window drawn, not the server's bare screen, and
// the judge of that tells a drawn main window from what a start shows before.

#include "menu_open.h"
#include "real_program.h"
#include "x_screen.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

class start_road : public road_folders
{
};

TEST_F(start_road, it_returns_once_the_main_window_is_drawn)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
    // At once, not settled: what a road takes as its first screen.
    const QImage now = x_screen::shot();
    const QRect window = x_screen::geometry_of(x_screen::window_of(p.pid(), "Z&P Tarnok", 0));
    const x_screen::window_paint seen = x_screen::paint_of(now, window);
    EXPECT_TRUE(seen.drawn()) << int(seen.background * 100) << " % bare, " << seen.menu_words
                              << " words in the menu bar";
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS")) now.save(QString(keep) + "/start.png");

    // What the screen shows of the window on its way there, made from the drawn screen.
    const QRect menu_bar(window.left(), window.top(), window.width(), 22);
    const struct
    {
        const char* name;
        std::function<void(QPainter&)> change;
        bool drawn;
    } cases[] = {
        {"drawn", [](QPainter&) {}, true},
        {"mapped, not yet drawn", [&](QPainter& g) { g.fillRect(window, Qt::black); }, false},
        {"drawn in its upper half only",
         [&](QPainter& g) {
             g.fillRect(window.adjusted(0, window.height() / 2, 0, 0), Qt::black);
         },
         false},
        {"its menu bar without captions",
         [&](QPainter& g) {
             g.fillRect(menu_bar, now.pixel(menu_bar.right() - 2, menu_bar.top() + 2));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage screen = now.copy();
        {
            QPainter g(&screen);
            c.change(g);
        }
        EXPECT_EQ(x_screen::paint_of(screen, window).drawn(), c.drawn);
    }
    EXPECT_EQ(p.end(), 0);
}

} // namespace
