// The road of a new user, on an X server: the program on the sample data folder, the
// sample bestek opened through the File menu and the file dialog, edited, saved, closed,
// opened again, and "Afsluiten" ending the program with status 0.

#include "../app/sample_data_lock.h"
#include "road_run.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(new_user_road, open_edit_save_reopen_and_end_from_the_menu)
{
    int argc = 1;
    char name[] = "window_road_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication qapp(argc, argv);
    sample_data_lock data_lock;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const road_run run = run_road(TARNOK_ROAD_PROGRAM, root);
    ASSERT_TRUE(run.finished) << run.log;
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.log, "opened Voorbeeldbestek.bst\n"
                       "grid\n"
                       "saved\n"
                       "closed\n"
                       "kept\n"
                       "recent\n"
                       "window\n"
                       "ended\n");
    EXPECT_FALSE(fs::exists(root / "home" / "~Voorbeeldbestek.tmp"));
}

} // namespace
