// The settings dialog of the shipped program as a user meets it, judged from the X
// server's pixels: opened through "Extra" › "Eigenschappen van het programma", left on
// its last page "Internet" with OK, and opened again on that page; the menu bar is
// disabled while it is open.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

const char* const dialog_title = "Eigenschappen van het programma";

// The top rows of the dialog, wherever it stands: from the first row below the bars where
// the middle column leaves the main window's background (its colour taken low on the
// screen, where the dialog never reaches).
QImage dialog_head(const QImage& screen)
{
    const int x = screen.width() / 2;
    const QRgb background = screen.pixel(x, screen.height() - 60);
    int top = 0;
    while (top < screen.height() - 200 && screen.pixel(x, top) != background)
        ++top;
    while (top < screen.height() - 200 && screen.pixel(x, top) == background)
        ++top;
    return screen.copy(0, top, screen.width(), 180);
}

// The screen once the dialog has been drawn over `before`.
QImage open_settings(real_program& p, const QImage& before)
{
    p.menu_item(1, 0); // without a document: "Bestand", "Extra", "Help"
    EXPECT_TRUE(p.window_shown(dialog_title)) << "no settings dialog";
    const QImage shown = x_screen::changed_from(before, before.rect(), 0.05);
    EXPECT_GT(screen_judge::changed_share(before, shown, before.rect()), 0.05)
        << "the screen shows no dialog";
    return shown;
}

TEST(settings_dialog_road, it_reopens_on_the_page_left_and_the_bars_wait_meanwhile)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "work");
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, root / "work"));
    const QImage before = x_screen::settled();
    const QRect menu_bar(0, 0, before.width(), 24);
    const QRect whole = before.rect();

    const QImage first = open_settings(p, before);
    EXPECT_GT(screen_judge::changed_share(before, first, menu_bar), 0.001)
        << "the menu bar looks the same while the dialog is open";
    x_screen::press({"End"}); // the page list has the focus: its last entry, "Internet"
    const QImage internet = x_screen::changed_from(first, whole);
    EXPECT_GT(screen_judge::changed_share(first, internet, whole), 0.002) << "no other page";
    x_screen::press({"Return"}); // OK
    EXPECT_LT(screen_judge::changed_share(before, x_screen::back_to(before, whole), whole), 0.002)
        << "still open";

    const QImage again = open_settings(p, before);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS")) {
        internet.save(QString(keep) + "/settings-internet.png");
        again.save(QString(keep) + "/settings-again.png");
    }
    const QRect head(0, 0, before.width(), 180);
    EXPECT_LT(screen_judge::changed_share(dialog_head(internet), dialog_head(again), head), 0.002)
        << "not reopened on the page left";
    EXPECT_GT(screen_judge::changed_share(dialog_head(first), dialog_head(again), head), 0.002);
    x_screen::press({"Escape"});
    EXPECT_TRUE(eventually([&] { return !p.window_shown(dialog_title, 0); }, 60000))
        << "Escape left the dialog open";
    EXPECT_EQ(p.end(), 0);
}

} // namespace
