// Other packages' administrations opened through "Bestand" › "Openen..." in the shipped
// program and judged from the X server: a Lorvik DAT file as a new document with its
// items; a BAB file that is no database: the message, no document window, no working or
// scratch copy left in the temp folder.

#include "menu_open.h"
#include "refused_open.h"

#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class administration_files_road : public road_folders
{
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
    const QImage base = painted_screen();
    ASSERT_FALSE(base.isNull()) << "no painted window";
    ASSERT_TRUE(open_through_menu(p, dat));
    EXPECT_TRUE(eventually(
        [&] { return p.main_title().contains("NIEUW: lorvik", Qt::CaseInsensitive); }, 30000))
        << p.main_title().toStdString();
    screen_judge::document_view v;
    EXPECT_TRUE(eventually([&] {
        v = screen_judge::judge(base, x_screen::settled());
        return v.header.height() >= 10 && v.text_lines >= 5 && v.vertical_rules >= 4;
    })) << "header "
        << v.header.height() << ", text lines " << v.text_lines << ", the items' grid rules "
        << v.vertical_rules;
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(folder) + "/lorvik-open.png");
    p.menu_item(0, -1); // "Afsluiten"
    p.decline_save_question(5000);
    EXPECT_EQ(p.exit_code(), 0);
}

} // namespace
