// Other packages' administrations opened through "Bestand" › "Openen..." in the shipped
// program and judged from the X server: a Lorvik DAT file as a new document with its
// items; a BAB file that is no database: the message, no document window, no working or
// scratch copy left in the temp folder.

#include "label_ink.h"
#include "menu_open.h"
#include "refused_open.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class administration_files_road : public road_folders
{
protected:
    static void keep(const QImage& shot, const char* name)
    {
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            shot.save(QString("%1/lorvik-%2.png").arg(folder, name));
    }
};

TEST_F(administration_files_road, a_damaged_bab_gets_the_message_and_opens_nothing)
{
    const fs::path bab = work_ / "kapot.bab";
    std::ofstream(bab, std::ios::binary) << "Standard Jet DB kapot\r\n";
    expect_open_refused(bab, root_, work_, "bab-message.png");
}

TEST_F(administration_files_road, a_lorvik_file_opens_as_a_new_administration_with_its_items)
{
    const fs::path dat = work_ / "lorvik.dat";
    std::ofstream(dat, std::ios::binary)
        << "01;\r\n"
           "C-100;Dijkonderhoud;;;;;;01-12-97;05-01-98;30-06-98;;;54500\r\n"
           "02;\r\n"
           "C-100;10;Grondwerk;;;;\r\n"
           "C-100;100010;Ontgraven;M3;1000;yes;50,00\r\n"
           "C-100;200010;Algemeen;GL;1;yes;2500,00\r\n"
           "C-100;400010;Forfait;GL;1;no;1000,00\r\n"
           "C-100;950010;Stelpost;GLD;1;yes;1000,00\r\n"
           "03;\r\n"
           "C-100;199801;;100010;10;;;;;;;;;;;1\r\n"
           "C-100;199810;;100010;5,5;;;;;;;;;;;2\r\n";
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
    const QImage base = x_screen::settled();
    ASSERT_TRUE(open_through_menu(p, dat));
    EXPECT_TRUE(eventually(
        [&] { return p.main_title().contains("NIEUW: lorvik", Qt::CaseInsensitive); }, 60000))
        << p.main_title().toStdString();
    screen_judge::document_view v;
    EXPECT_TRUE(eventually([&] {
        v = screen_judge::judge(base, x_screen::settled());
        return v.header.height() >= 10 && v.text_lines >= 5 && v.vertical_rules >= 4;
    })) << "header "
        << v.header.height() << ", text lines " << v.text_lines << ", the items' grid rules "
        << v.vertical_rules;
    keep(x_screen::settled(), "open");

    // The ruler of the administration module states the administration's state in grey on
    // its own light band, next to the column header.
    const QRect ruler(0, std::max(0, v.header.top - 36), v.area.right() + 1,
                      v.header.height() + 72);
    const auto grey_ink = [](QRgb c) { return qGray(c) < 200; };
    const auto ruler_says = [&](const char* text) {
        return shows(x_screen::settled(), ruler, label_ink(text, root_), grey_ink);
    };
    EXPECT_TRUE(ruler_says("Administratie is definitief  |  Nog geen week geopend"));

    // "Bewerken" › "Vorige dag- of weekrapport" opens the first week of the file, and
    // "Volgende dag- of weekrapport" the next one: week 1 and week 10 of 1998, the
    // administration's weeks counted from the start of the work on 5 January.
    const char* const week_1 = "Weeknummer: 1  |  Datum: 01-01-1998  |  Week: 1998 1";
    const char* const week_10 = "Weeknummer: 9  |  Datum: 05-03-1998  |  Week: 1998 10";
    p.menu_item(1, -5);
    EXPECT_TRUE(eventually([&] { return ruler_says(week_1); }, 60000));
    const QImage first = x_screen::settled();
    keep(first, "week-1");
    p.menu_item(1, -6);
    EXPECT_TRUE(eventually([&] { return ruler_says(week_10); }, 60000));
    // The two texts share most of their ink: the ruler must have been drawn anew.
    EXPECT_GT(screen_judge::changed_share(first, x_screen::settled(), ruler), 0.0);
    keep(x_screen::settled(), "week-10");
    p.menu_item(0, -1); // "Afsluiten"
    p.decline_save_question(5000);
    EXPECT_EQ(p.exit_code(), 0);
}

} // namespace
