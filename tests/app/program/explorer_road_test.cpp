// The explorer of the shipped program as a user meets it, judged from the X server's
// pixels: Ctrl+F3 without a document opens the window "Verkenner" on the catalogue, a click
// on a chapter lists its sub-works in the info pane below the tree, and Ctrl+F3 again
// closes it.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../sample_data_lock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(explorer_road, ctrl_f3_opens_the_explorer_and_closes_it_again)
{
    ensure_core_application();
    sample_data_lock lock;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "work");
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, root / "work"));
    const QImage before = x_screen::settled();
    const QRect whole = before.rect();

    // The keys go to the program's focused window, as a window manager would have it.
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 5000));
    x_screen::press({"ctrl+F3"});
    QThread::msleep(1500);
    const QImage shown = x_screen::settled();
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        shown.save(QString(keep) + "/explorer.png");
    // The window stands at the top left, over the document area.
    const QRect explorer(0, 0, 320, 500);
    EXPECT_GT(screen_judge::changed_share(before, shown, explorer), 0.3)
        << "the screen shows no explorer";

    // The info pane lies under the tree, from about two thirds of the window down.
    const QRect pane(0, 360, 320, 130);
    x_screen::click(140, 77); // the first chapter: its sub-works
    QThread::msleep(1500);
    const QImage walked = x_screen::settled();
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        walked.save(QString(keep) + "/explorer_info.png");
    // One row of text: "7110" and its title.
    EXPECT_GT(screen_judge::changed_share(shown, walked, pane), 0.002)
        << "the info pane shows no sub-works";

    x_screen::press({"ctrl+F3"});
    QThread::msleep(1000);
    const QImage closed = x_screen::settled();
    EXPECT_LT(screen_judge::changed_share(before, closed, whole), 0.002) << "still open";
    EXPECT_EQ(p.end(), 0);
}

} // namespace
