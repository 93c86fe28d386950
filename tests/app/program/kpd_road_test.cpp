// KPD bestek files opened through "Bestand" › "Openen..." in the shipped program and
// judged from the X server: a Jet 4 file (read through libmdb, the user having no data
// source with a writing driver) as a new document with its items; and one that is no
// database: the message, no document window, and no working or scratch copy left in the
// temp folder.

#include "refused_open.h"

#include "exchange/gbb_jet_fixture.h"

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
    expect_open_refused(gbb, root, work, "kpd-message.png");
}

TEST(kpd_road, a_jet_bestek_opens_as_a_new_document_with_its_items)
{
    ensure_core_application();
    sample_data_lock lock;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    fs::create_directories(work);
    const fs::path gbb = work / "jetbestek.gbb";
    gbb_jet_fixture::write_gbb(gbb, gbb_fixture::bestek_2005());
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work));
    QImage base;
    ASSERT_TRUE(eventually([&] {
        base = x_screen::settled();
        return !base.isNull() &&
               base.pixel(base.width() / 2, base.height() / 2) != QColor(Qt::black).rgb();
    })) << "no painted window";

    p.menu_item(0, 1); // "Openen..."
    ASSERT_TRUE(p.window_shown("Kies een besteksbestand"));
    p.answer_file_dialog("Kies een besteksbestand", gbb);
    // A 2005 bestek: the question whether to open it all the same, answered "Ja".
    QThread::msleep(1500);
    ASSERT_TRUE(p.dialog_shown()) << "the catalogue question did not show";
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(folder) + "/kpd-jet-question.png");
    x_screen::press({"Return"});
    EXPECT_TRUE(eventually([&] { return p.main_title().contains("NIEUW: jetbestek"); }, 30000))
        << p.main_title().toStdString();
    screen_judge::document_view v;
    EXPECT_TRUE(eventually([&] {
        v = screen_judge::judge(base, x_screen::settled());
        return v.header.height() >= 10 && v.text_lines >= 8 && v.vertical_rules >= 4;
    })) << "header " << v.header.height() << ", text lines " << v.text_lines
        << ", the items' grid rules " << v.vertical_rules;
    const QImage opened = x_screen::settled();
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        opened.save(QString(folder) + "/kpd-jet-open.png");
    // The items' units ("m3", "m2", "EUR") in their column of the part's grid, which an
    // empty part draws as well.
    EXPECT_GE(screen_judge::text_bands(opened, QRect(420, 110, 24, 490)).size(), 3u)
        << "no items in the grid";
    p.menu_item(0, -1); // "Afsluiten"
    p.decline_save_question(5000);
    EXPECT_EQ(p.exit_code(), 0);
}

} // namespace
