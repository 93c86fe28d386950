// The road of a new user with exchange files, on an X server: an RSU file opened through
// the File menu and the file dialog, written back as a ZSU through "Opslaan als...", that
// file opened again, a hostile RSX refused with the reader's message, and "Afsluiten"
// ending the program with status 0.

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
    // No web page is opened; the X server's software GL driver is kept out (see the
    // other road).
    env.insert("QT_XCB_GL_INTEGRATION", "none");

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(TARNOK_EXCHANGE_ROAD_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted());
    const bool finished = program.waitForFinished(180000);
    if (!finished) program.kill();
    std::ifstream in(root / "home" / "road.log");
    std::stringstream log;
    log << in.rdbuf();
    ASSERT_TRUE(finished) << log.str();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(log.str(), "opened rsu of 2005\n"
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
