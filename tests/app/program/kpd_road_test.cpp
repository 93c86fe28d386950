// A KPD bestek that is no database, opened through "Bestand" › "Openen..." in the
// shipped program and judged from the X server: the message, no document window, and no
// working or scratch copy left in the temp folder.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../sample_data_lock.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const QRect document_area(10, 130, 1000, 440);

// What of a document's opening lies in the temp folder: its working and scratch copies.
std::vector<std::string> copies_in(const fs::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string().rfind('_', 0) == 0)
            out.push_back(e.path().filename().string());
    return out;
}

TEST(kpd_road, a_text_file_named_gbb_gets_the_message_and_opens_nothing)
{
    ensure_core_application();
    sample_data_lock lock;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    fs::create_directories(work);
    const fs::path gbb = work / "tekst.gbb";
    std::ofstream(gbb, std::ios::binary) << "Dit is een tekstbestand, geen database.\r\n";
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work));
    QThread::msleep(2000);
    const std::vector<std::string> before = copies_in(p.temp_folder());

    p.menu_item(0, 1); // "Openen..."
    ASSERT_TRUE(p.window_shown("Kies een besteksbestand"));
    p.answer_file_dialog("Kies een besteksbestand", gbb);
    ASSERT_TRUE(p.window_shown("Openen")) << "no message";
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(folder) + "/kpd-message.png");
    x_screen::press({"Return"});
    QThread::msleep(1500);
    const QImage after = x_screen::settled();
    EXPECT_LT(screen_judge::text_bands(after, document_area).size(), 3u)
        << "a document window opened";
    EXPECT_EQ(copies_in(p.temp_folder()), before);
    EXPECT_EQ(p.end(), 0);
}

} // namespace
