// A bill of quantities opened through "Bestand" › "Openen..." in the shipped program: it
// asks for the mother bestek and shows the new bestek with the bill's items; with the
// mother's dialog cancelled it says so and opens no window. Judged from the X server.

#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const QRect document_area(10, 130, 1000, 440);
// The grid's quantity column, right of every part title the empty bestek shows.
const QRect quantity_column(580, 130, 80, 440);

std::size_t shown_lines(const QImage& screen)
{
    return screen_judge::text_bands(screen, document_area).size();
}

void keep(const QImage& img, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        img.save(QString(folder) + "/bills-" + name + ".png");
}

class bills_road : public ::testing::Test
{
public:
    void SetUp() override
    {
        ensure_core_application();
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        work = root / "work";
        fs::create_directories(work);
        mother = sample_document_in(root / "moeder");
        // An item of the mother (010020) and a free one, with commas and a decimal point.
        bill = work / "staat.znp";
        std::ofstream(bill, std::ios::binary)
            << "Nummer,Hoeveelheid,Eenheid,Omschrijving\r\n"
               "010020,80.5,m3,Aanvullen met zand uit de staat\r\n"
               "020010,3,st,Vrije post van de staat\r\n";
    }

    // "Openen..." on the bill, up to the mother's dialog.
    void open_bill(real_program& p)
    {
        ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work));
        p.menu_item(0, 1); // "Openen..."
        ASSERT_TRUE(p.window_shown("Kies een besteksbestand"));
        p.answer_file_dialog("Kies een besteksbestand", bill);
        ASSERT_TRUE(p.window_shown("Kies het moederbestek")) << "no question for the mother";
    }

    QTemporaryDir dir;
    fs::path root, work, mother, bill;
};

TEST_F(bills_road, a_znp_bill_opens_on_its_mother_with_the_bills_items)
{
    real_program p(root / "run");
    open_bill(p);
    p.answer_file_dialog("Kies het moederbestek", mother);
    QImage shown;
    const auto quantities = [&] {
        return screen_judge::text_bands(shown, quantity_column).size();
    };
    eventually(
        [&] {
            shown = x_screen::settled();
            return quantities() >= 2;
        },
        120000);
    keep(shown, "opened");
    // The copied item and the free item, each with the bill's quantity.
    EXPECT_EQ(quantities(), 2u) << "the bill's items are not shown";
    EXPECT_TRUE(p.main_title().contains("staat")) << p.main_title().toStdString();
    p.menu_item(0, 2); // "Sluiten"
    if (p.window_shown("Opslaan", 3000)) {
        EXPECT_TRUE(p.keyboard_in("Opslaan"));
        x_screen::press({"Tab"});
        x_screen::press({"Return"});
    }
    EXPECT_TRUE(eventually([&] { return shown_lines(x_screen::settled()) < 3; }))
        << "the window did not close";
    EXPECT_EQ(p.end(), 0);
}

TEST_F(bills_road, the_mothers_dialog_cancelled_opens_no_window)
{
    real_program p(root / "run");
    open_bill(p);
    x_screen::press({"Escape"});
    ASSERT_TRUE(p.window_shown("Inlezen hoeveelhedenstaat")) << "no message";
    keep(x_screen::settled(), "message");
    EXPECT_TRUE(p.keyboard_in("Inlezen hoeveelhedenstaat"));
    x_screen::press({"Return"});
    EXPECT_TRUE(eventually([&] { return !p.window_shown("Inlezen hoeveelhedenstaat", 0); }, 60000))
        << "the message stays";
    const QImage after = x_screen::settled();
    keep(after, "cancelled");
    EXPECT_LT(shown_lines(after), 3u) << "a document window opened";
    EXPECT_EQ(p.end(), 0);
}

} // namespace
