// Ctrl+S on the sample as a user meets it: a page down, a click on a lower row, and the save
// leaves the document's lines where they stood, the clicked row current, judged from the
// X server's pixels; the save took place.

#include "print_road.h"
#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/save-view-%2.png").arg(folder, name));
}

using save_view_road = sample_document_road;

TEST_F(save_view_road, ctrl_s_keeps_the_top_line_and_the_current_row)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    x_keyboard::focus(main);
    // The document's lines, right of the structure pane, below the ruler and the heads.
    const QRect lines(250, 112, 740, 460);
    const QImage opened = x_screen::settled();
    x_screen::press({"Next"});
    const QImage paged = x_screen::changed_from(opened, lines, 0.02, 60000);
    keep(paged, "paged");
    // A row in the lower half, its text clicked: the caret goes there.
    int row = -1;
    for (int y = lines.top() + lines.height() * 2 / 3; y < lines.bottom() && row < 0; ++y)
        for (int x = 420; x < 700 && row < 0; ++x)
            if (qGray(paged.pixel(x, y)) < 110) row = y;
    ASSERT_GT(row, 0) << "no text in the lower half of the page";
    x_screen::click(430, row + 2);
    const QImage clicked = x_screen::changed_from(paged, lines, 0.00005, 120000);
    // The caret blinks: the screen is judged at a moment it shows as it did when clicked.
    keep(clicked, "clicked");

    const auto written_before = std::filesystem::last_write_time(document_);
    QThread::msleep(1100); // a later write shows a later time
    x_screen::press({"ctrl+s"});
    ASSERT_TRUE(eventually(
        [&] { return std::filesystem::last_write_time(document_) != written_before; }, 120000))
        << "Ctrl+S wrote nothing";
    const QImage after = x_screen::settled_when(
        [&](const QImage& now) {
            return screen_judge::changed_share(clicked, now, lines) < 0.002;
        },
        20000);
    keep(after, "saved");
    EXPECT_LT(screen_judge::changed_share(clicked, after, lines), 0.002)
        << "the save moved the document's lines";
    EXPECT_EQ(p.end(), 0);
}

} // namespace
