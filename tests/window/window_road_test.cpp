// The road of a new user, on an X server: the program on the sample data folder, the
// sample bestek opened through the File menu and the file dialog, edited, saved, closed,
// opened again, and "Afsluiten" ending the program with status 0; and a window the road
// leaves open ending it at once, named in its log.

#include "road_fixture.h"

namespace {

namespace fs = std::filesystem;

using new_user_road = road_fixture;

TEST_F(new_user_road, open_edit_save_reopen_and_end_from_the_menu)
{
    const road_run run = run_road(TARNOK_ROAD_PROGRAM, root);
    ASSERT_TRUE(run.finished) << run.log;
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.log, "opened Voorbeeldbestek.bst - bestek\n"
                       "grid\n"
                       "saved\n"
                       "closed\n"
                       "kept\n"
                       "recent\n"
                       "window\n"
                       "ended\n");
    EXPECT_FALSE(fs::exists(root / "home" / "~Voorbeeldbestek.tmp"));
}

TEST_F(new_user_road, a_window_left_open_ends_the_road_at_once_and_is_named)
{
    const road_run run = run_road(TARNOK_ROAD_PROGRAM, root, {"--unanswered"});
    ASSERT_TRUE(run.finished) << run.log;
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.log, "unexpected window: QFileDialog \"Kies een besteksbestand\"\n");
}

} // namespace
