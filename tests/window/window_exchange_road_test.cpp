// The roads of a new user with exchange files, on an X server: an RSU file opened through
// the File menu and the file dialog, written back as a ZSU through "Opslaan als...", that
// file opened again, a bestek of catalogue 2015 saved as an RSX through "Opslaan als..."
// and that RSX opened with the amount its calculation gave the provisional sum, a hostile
// RSX refused with the reader's message; an RSU named on the command line and one handed
// over by a second start; and "Afsluiten" ending the program with status 0.

#include "road_fixture.h"

#include <QProcess>

namespace {

namespace fs = std::filesystem;

// A program run on the sample data in a folder of its own, the run ending on its own
// with status 0.
class new_user_exchange_road : public road_fixture
{
protected:
    void expect_road(const QStringList& args, const std::string& log)
    {
        const road_run run = run_road(TARNOK_EXCHANGE_ROAD_PROGRAM, root, args);
        ASSERT_TRUE(run.finished) << run.log;
        EXPECT_EQ(run.status, QProcess::NormalExit);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.log, log);
    }
};
TEST_F(new_user_exchange_road, rsu_opened_saved_as_zsu_reopened_rsx_opened_and_hostile_rsx_refused)
{
    expect_road({}, "opened rsu of 2005\n"
                    "grid shows the item\n"
                    "save offers no RSU\n"
                    "zsu with amounts\n"
                    "file terug0.zsu\n"
                    "file werk.rsu\n"
                    "zsu reads back\n"
                    "save offers no RSU\n"
                    "opened rsx NIEUW: werk\n"
                    "grid shows the rsx item\n"
                    "rsx provisional sum 1000.00\n"
                    "said: Dit RSX-bestand is niet correct en kan niet worden ingelezen.\n"
                    "hostile rsx opened nothing\n"
                    "ended\n");
}

TEST_F(new_user_exchange_road, rsu_named_on_the_command_line_and_one_handed_over_by_a_second_start)
{
    const fs::path home = root / "home";
    fs::create_directories(home);
    for (const char* rsu : {"werk.rsu", "tweede.rsu"})
        ASSERT_EQ(QProcess::execute(
                      TARNOK_EXCHANGE_ROAD_PROGRAM,
                      {"--rsu", SAMPLE_DATA_DIR, QString::fromStdString((home / rsu).string())}),
                  0);
    expect_road({QString::fromStdString((home / "werk.rsu").string())},
                "command line rsu opened as NIEUW: werk\n"
                "grid shows the item\n"
                "handed over rsu opened as NIEUW: tweede\n"
                "grid shows its item\n"
                "second start ended with 0\n"
                "ended\n");
}

} // namespace
