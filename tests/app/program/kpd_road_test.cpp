// KPD bestek files opened through "Bestand" › "Openen..." in the shipped program and
// judged from the X server: a Jet 4 file (read through libmdb, the user having no data
// source with a writing driver) as a new document with its items; and one that is no
// database: the message, no document window, and no working or scratch copy left in the
// temp folder.

#include "menu_open.h"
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

class kpd_road : public road_folders
{
};

TEST_F(kpd_road, a_text_file_named_gbb_gets_the_message_and_opens_nothing)
{
    const fs::path gbb = work_ / "tekst.gbb";
    std::ofstream(gbb, std::ios::binary) << "Dit is een tekstbestand, geen database.\r\n";
    expect_open_refused(gbb, root_, work_, "kpd-message.png");
}

TEST_F(kpd_road, a_jet_bestek_opens_as_a_new_document_with_its_items)
{
    const fs::path gbb = work_ / "jetbestek.gbb";
    gbb_jet_fixture::write_gbb(gbb, gbb_fixture::bestek_2005());
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
    const QImage base = painted_screen();
    ASSERT_FALSE(base.isNull()) << "no painted window";

    ASSERT_TRUE(open_through_menu(p, gbb));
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
