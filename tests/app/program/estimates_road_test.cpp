// Other packages' estimates opened through "Bestand" › "Openen..." in the shipped program
// and judged from the X server: a Hesper table shows as a new estimate with its items and
// build-up; a GWB file, whose component this machine lacks, gets the message and opens
// nothing.

#include "menu_open.h"
#include "real_program.h"
#include "refused_open.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using xbase::value;

const QRect document_area(10, 130, 1000, 440);

// Three items of two build-up rows each, a work package among them.
void write_hesper(const fs::path& file)
{
    xbase::table::create(file, xbase::parse_field_list(
                                   "b_nivon N(2); b_vlgn1 N(6); b_vlgn2 N(6); b_bgkd2 C(20); "
                                   "b_hfdkd C(10); b_omsch C(60); b_eenhd C(6); b_hoeve N(12,3); "
                                   "b_totrg N(14,2); b_prijs N(12,3)"));
    xbase::session s;
    xbase::table& t = s.open(file, "dcr", {.mode = xbase::open_mode::exclusive});
    const std::vector<std::vector<value>> rows{
        {0.0, 0.0, 1.0, "1", "", "Ontgraven sleuf", "m3", 30.0, 900.0, 0.0},
        {1.0, 1.0, 2.0, "K1", "", "Graafmachine", "u", 10.0, 600.0, 60.0},
        {1.0, 1.0, 3.0, "A1", "", "Grondwerker", "u", 10.0, 300.0, 30.0},
        {0.0, 0.0, 4.0, "2", "", "Aanvullen sleuf", "m3", 30.0, 450.0, 0.0},
        {1.0, 4.0, 5.0, "WP", "X", "Pakket aanvullen", "m3", 30.0, 450.0, 0.0},
        {2.0, 5.0, 6.0, "Z1", "", "Zand", "m3", 30.0, 450.0, 15.0},
        {0.0, 0.0, 7.0, "3", "", "Bestrating herstellen", "m2", 20.0, 400.0, 0.0},
        {1.0, 7.0, 8.0, "S1", "", "Straatmaker", "u", 8.0, 320.0, 40.0},
        {1.0, 7.0, 9.0, "S2", "", "Stenen", "st", 20.0, 80.0, 4.0},
        {0.0, 0.0, 10.0, "", "", "Algemene kosten", "", 1.0, 100.0, 0.0},
    };
    for (const auto& row : rows) {
        t.append_blank();
        for (std::size_t i = 0; i < row.size(); ++i)
            t.set(static_cast<int>(i), row[i]);
    }
}

class estimates_road : public road_folders
{
};

TEST_F(estimates_road, a_hesper_estimate_shows_as_a_new_estimate)
{
    const fs::path dcr = work_ / "sleuf.dcr";
    write_hesper(dcr);
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
    const QImage base = x_screen::settled();

    ASSERT_TRUE(open_through_menu(p, dcr));
    EXPECT_TRUE(eventually([&] { return p.main_title().contains("NIEUW: sleuf"); }, 30000))
        << p.main_title().toStdString();
    screen_judge::document_view v;
    EXPECT_TRUE(eventually([&] {
        v = screen_judge::judge(base, x_screen::settled());
        return v.header.height() >= 10 && v.text_lines >= 10;
    })) << "header "
        << v.header.height() << ", text lines " << v.text_lines;
    const QImage opened = x_screen::settled();
    // The calculation view, by its toolbar button (the green "C").
    x_screen::click(680, 38);
    QImage calc;
    EXPECT_TRUE(eventually([&] {
        calc = x_screen::settled();
        return screen_judge::changed_share(opened, calc, document_area) > 0.05;
    })) << "the calculation view did not show";
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS")) {
        opened.save(QString(folder) + "/hesper-open.png");
        calc.save(QString(folder) + "/hesper-calc.png");
    }
    // Four items and seven build-up lines in the view's lines.
    const screen_judge::document_view c = screen_judge::judge(base, calc);
    EXPECT_GE(c.text_lines, 11) << "items and build-up not shown";
    // With their descriptions: eleven rows of text where the items alone have four (close
    // rows may read as one band).
    EXPECT_GE(screen_judge::text_bands(calc, QRect(290, 150, 330, 235)).size(), 8u)
        << "descriptions missing";
    p.menu_item(0, -1); // "Afsluiten"
    p.decline_save_question(5000);
    EXPECT_EQ(p.exit_code(), 0);
}

TEST_F(estimates_road, a_gwb_file_gets_the_message_and_opens_nothing)
{
    const fs::path gwb = work_ / "boot.gwb";
    std::ofstream(gwb, std::ios::binary) << "GWB";
    expect_open_refused(gwb, root_, work_, "gwb-message.png");
}

} // namespace
