// The road of a new user, on an X server: the program on the sample data folder, the
// sample bestek opened through the File menu and the file dialog, edited, saved, closed,
// opened again, and "Afsluiten" ending the program with status 0.

#include "../app/sample_data_lock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [var, sub] : {std::pair{"HOME", "home"},
                                   {"XDG_CONFIG_HOME", "config"},
                                   {"XDG_CACHE_HOME", "cache"},
                                   {"XDG_RUNTIME_DIR", "runtime"},
                                   {"TMPDIR", "tmp"}}) {
        fs::create_directories(root / sub);
        env.insert(var, QString::fromStdString((root / sub).string()));
    }
    fs::permissions(root / "runtime", fs::perms::owner_all);
    env.remove("TARNOK_TEMP");
    // The help browser's shared GL context would load the X server's software GL driver,
    // whose unload at exit leaves allocations no leak checker can attribute; the road
    // opens no web page.
    env.insert("QT_XCB_GL_INTEGRATION", "none");

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(TARNOK_ROAD_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted());
    const bool finished = program.waitForFinished(180000);
    if (!finished) program.kill();
    std::ifstream in(root / "home" / "road.log");
    std::stringstream log;
    log << in.rdbuf();
    ASSERT_TRUE(finished) << log.str();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(log.str(), "opened Voorbeeldbestek.bst\n"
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
