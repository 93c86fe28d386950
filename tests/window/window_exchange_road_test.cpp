// The road of a new user with exchange files, on an X server: an RSU file opened through
// the File menu and the file dialog, written back as a ZSU through "Opslaan als...", that
// file opened again, a hostile RSX refused with the reader's message, and "Afsluiten"
// ending the program with status 0.

#include "../app/sample_data_lock.h"
#include "road_run.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(new_user_exchange_road, rsu_opened_saved_as_zsu_reopened_and_hostile_rsx_refused)
{
    int argc = 1;
    char name[] = "window_exchange_road_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication qapp(argc, argv);
    sample_data_lock data_lock;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const road_run run = run_road(TARNOK_EXCHANGE_ROAD_PROGRAM, root);
    ASSERT_TRUE(run.finished) << run.log;
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.log, "opened rsu of 2005\n"
                       "grid shows the item\n"
                       "save offers no RSU\n"
                       "zsu with amounts\n"
                       "file terug0.zsu\n"
                       "file werk.rsu\n"
                       "zsu reads back\n"
                       "said: Dit RSX-bestand is niet correct en kan niet worden ingelezen.\n"
                       "hostile rsx opened nothing\n"
                       "ended\n");
}

} // namespace
