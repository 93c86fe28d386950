// The navigation pane of a document window in the shipped program, judged from the X
// server's pixels: the structure tree stands below the ruler, a press on a node moves the
// document, the search pane lists its hits, and once the search text has lost the focus
// the main window's Ctrl+F3 opens the explorer again.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../sample_data_lock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

TEST(structure_pane_road, the_pane_follows_the_document_and_gives_the_shortcuts_back)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    copy_sample_files("voorbeeld", root / "work" / "docs", "voorbeeld");
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, root / "work"));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    const QImage opened = x_screen::settled();
    auto keep = [](const QImage& img, const char* name) {
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            img.save(QString(folder) + "/structure-" + name + ".png");
    };
    keep(opened, "opened");
    // The pane at the left, with its two buttons above the tree; the ruler above it all.
    const QRect document(240, 110, 760, 470);
    ASSERT_GT(screen_judge::text_bands(opened, QRect(5, 130, 210, 200)).size(), 5u)
        << "no structure tree";
    // The ruler runs on above the pane: over the pane its rows have the background they
    // have over the document, not the pane caption's (the whole ruler shows about 60 % of
    // it there, its margin, marks and figures taking the rest; a caption over it none).
    for (int y = 64; y <= 76; ++y) {
        std::map<QRgb, int> count;
        for (int x = 400; x < 780; ++x)
            ++count[opened.pixel(x, y)];
        const QRgb ruler = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                           })->first;
        int same = 0;
        for (int x = 20; x < 215; ++x)
            same += opened.pixel(x, y) == ruler;
        EXPECT_GT(same, 195 * 2 / 5) << "the ruler is covered above the pane in row " << y;
    }

    // A press on the last part but one moves the document view.
    x_screen::click(100, 320);
    const QImage jumped = x_screen::changed_from(opened, document, 0.05);
    keep(jumped, "jumped");
    EXPECT_GT(screen_judge::changed_share(opened, jumped, document), 0.05)
        << "the document did not move";

    // With the focus on the pressed node, Ctrl+S saves the document as from the grid.
    const fs::path saved = root / "work" / "docs" / "voorbeeld.bst";
    const auto before = fs::last_write_time(saved);
    QThread::msleep(1100); // a later write shows a later time
    x_screen::press({"ctrl+s"});
    EXPECT_TRUE(eventually([&] { return fs::last_write_time(saved) != before; }, 60000))
        << "Ctrl+S with the focus in the structure pane wrote nothing";
    keep(x_screen::settled(), "saved");

    // The search pane: a typed text and Enter list the hits below "Resultaat".
    x_screen::click(50, 118);
    const QImage search = x_screen::changed_from(jumped, QRect(5, 130, 210, 200), 0.05);
    x_screen::click(90, 163);
    x_screen::type("grond");
    x_screen::press({"Return"});
    const QImage found = x_screen::changed_from(search, QRect(5, 285, 210, 60), 0.02);
    keep(found, "found");
    EXPECT_GT(screen_judge::changed_share(search, found, QRect(5, 285, 210, 60)), 0.02)
        << "no results";

    // While the search text has the focus the shortcuts are off; afterwards they work.
    // (The search gave the focus to the results: the text takes it back.)
    const QRect explorer(0, 0, 320, 60);
    x_screen::click(150, 163);
    x_screen::press({"ctrl+F3"});
    // Nothing is to show: the key is given the time the explorer takes to open when it does.
    QThread::msleep(1500);
    const QImage still = x_screen::settled();
    EXPECT_LT(screen_judge::changed_share(found, still, explorer), 0.05) << "the explorer opened";
    x_screen::click(600, 480);
    const QImage left = x_screen::settled();
    x_screen::press({"ctrl+F3"});
    const QImage opened_explorer = x_screen::changed_from(left, QRect(0, 0, 320, 500), 0.3);
    keep(opened_explorer, "explorer");
    EXPECT_GT(screen_judge::changed_share(left, opened_explorer, QRect(0, 0, 320, 500)), 0.3)
        << "Ctrl+F3 stayed dead after the search text lost the focus";
    x_screen::press({"ctrl+F3"});
    x_screen::back_to(left, QRect(0, 0, 320, 500));
    x_screen::click(600, 480);
    EXPECT_EQ(p.end(), 0);
}

} // namespace
