// Exchange files and containers in the shipped program, judged from the X server's pixels:
// a 1.71 bestek with the fixed tail items saved as RSX through "Bestand" ›
// "Opslaan als..." and opened again, and a container with a member that is no part of a
// document opened and closed, leaving the temp folder as it was.

#include "document_rows.h"
#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "temp_listing.h"
#include "x_screen.h"

#include "../sample_data_lock.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The document area below the toolbars and the ruler.
const QRect document_area(10, 130, 1000, 440);

std::size_t shown_lines(const QImage& screen)
{
    return screen_judge::text_bands(screen, document_area).size();
}

// The window's text once it stands still with at least `lines` lines, or after 30 s.
QImage settled_with_lines(std::size_t lines)
{
    QImage now;
    eventually(
        [&] {
            now = x_screen::settled();
            return shown_lines(now) >= lines;
        },
        120000);
    return now;
}

void keep(const QImage& img, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        img.save(QString(folder) + "/exchange-faults-" + name + ".png");
}

void add_row(xbase::table& t, const std::string& key, double line, const std::string& text,
             const std::string& unit = {}, double quantity = 0, const std::string& code = {},
             const std::string& part = "23")
{
    append_document_row(t, part, key, line, text);
    t.set("eenheid", xbase::value(unit));
    t.set("hoeveelhd", xbase::value(quantity));
    t.set("code_hvh", xbase::value(code));
}

// The standard 2015 bestek with a heading, two items and the full set of fixed tail items,
// as a plain document table `docs/staart.bst`.
fs::path bestek_with_tail_items(const fs::path& work)
{
    copy_sample_files("2015 bestek", work / "docs", "staart", {".fpt", ".cdx"});
    {
        sample_data_lock lock;
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / "2015 bestek.zps", work / "docs" / "staart.bst");
    }
    xbase::session s;
    xbase::table& t = s.open(work / "docs" / "staart.bst", "doc", {});
    // A paragraph in part 1 and in the declaration: the writer asks for them.
    for (const char* part : {"11", "22"}) {
        add_row(t, "01", 0, "ALGEMEEN", {}, 0, {}, part);
        add_row(t, "01000000", 0, "ALGEMEEN", {}, 0, {}, part);
        add_row(t, "01000000", 1, "Tekst van het deel", {}, 0, {}, part);
    }
    add_row(t, "01    00", 0, "Grondwerk");
    add_row(t, "01    00", 1, "Grondwerk");
    for (const char* item : {"01001000", "01002000"}) {
        add_row(t, item, 0, "Ontgraven", "m3", 12.5, "V");
        t.set("hoofdcode", xbase::value(std::string("220101")));
        add_row(t, item, 1, "Ontgraven van grond", "m3", 12.5, "V");
        t.set("hoofdcode", xbase::value(std::string("220101")));
    }
    add_row(t, "9     00", 0, "Staartposten");
    add_row(t, "9     00", 1, "Staartposten");
    for (const char* item :
         {"91887000", "91888000", "91999000", "92999000", "93999000", "94999000"}) {
        add_row(t, item, 0, "Staartpost", "EUR", 0, "N");
        add_row(t, item, 1, "Staartpost", "EUR", 0, "N");
    }
    return work / "docs" / "staart.bst";
}

TEST(exchange_faults_road, a_171_bestek_with_tail_items_saved_as_rsx_opens_again)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    bestek_with_tail_items(work);
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/staart.bst"}, work));
    const QImage opened = settled_with_lines(8);
    keep(opened, "opened");
    ASSERT_GE(shown_lines(opened), 8u) << "the bestek is not shown";

    p.menu_item(0, 4); // "Opslaan als..."
    ASSERT_TRUE(p.dialog_keyboard()) << "no save-as dialog";
    keep(x_screen::settled(), "dialog");
    // The name field has the focus, the document's name selected: a typed name replaces it.
    const fs::path rsx = work / "terug.rsx";
    x_screen::type(QString::fromStdString(rsx.string()));
    x_screen::press({"Return"});
    const bool written = eventually([&] { return fs::exists(rsx); });
    keep(x_screen::settled(), "saved");
    ASSERT_TRUE(written) << "no RSX written";
    ASSERT_TRUE(file_settled(rsx)) << "the RSX is still being written";
    // Our writer validated it against our schema; so does xmllint, and the fixed tail
    // items are there with their nil quantities.
    const fs::path schema = fs::path(TARNOK_PROGRAM).parent_path() / "RSX" / "1.71" / "RAWSX.xsd";
    const std::string lint = "xmllint --noout --nonet --schema '" + schema.string() + "' '" +
                             rsx.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(lint.c_str()), 0);
    std::ifstream in(rsx, std::ios::binary);
    const std::string xml{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(xml.find("dl22.staart.6cijfer.krt"), std::string::npos);
    EXPECT_NE(xml.find("xsi:nil=\"true\""), std::string::npos);
    p.menu_item(0, 2); // "Sluiten"
    p.answer_save_question();
    EXPECT_TRUE(eventually([&] { return shown_lines(x_screen::settled()) < 3; }))
        << "the window did not close";

    p.menu_item(0, 1); // "Openen..."
    ASSERT_TRUE(p.window_shown("Kies een besteksbestand"));
    p.answer_file_dialog("Kies een besteksbestand", rsx);
    const QImage again = settled_with_lines(8);
    keep(again, "reopened");
    // Title rows, the heading, the items and the tail items that the format reads back.
    EXPECT_GE(shown_lines(again), 8u) << "the RSX file did not open with its rows";
    // Closed without saving the document made from the file: "Nee" is the second button.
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

TEST(exchange_faults_road, a_container_with_another_member_leaves_the_temp_folder_as_it_was)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    const fs::path plain = sample_document_in(root / "plain");
    fs::create_directories(work);
    const fs::path doc = work / "leden.bst";
    ASSERT_TRUE(pack_with_member(plain, doc, "_LEDEN01", "foto van de kade.jpeg", 200000, '\x7f'));
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work));
    const std::vector<std::string> before = listing(p.temp_folder());

    p.menu_item(0, 1); // "Openen..."
    ASSERT_TRUE(p.window_shown("Kies een besteksbestand"));
    p.answer_file_dialog("Kies een besteksbestand", doc);
    const QImage opened = settled_with_lines(8);
    keep(opened, "container");
    ASSERT_GE(shown_lines(opened), 8u) << "the container's document is not shown";
    EXPECT_GT(listing(p.temp_folder()).size(), before.size()) << "no working set";

    p.menu_item(0, 2); // "Sluiten"
    p.answer_save_question();
    EXPECT_TRUE(eventually([&] { return shown_lines(x_screen::settled()) < 3; }))
        << "the window did not close";
    EXPECT_TRUE(eventually([&] { return listing(p.temp_folder()) == before; }, 60000));
    EXPECT_EQ(listing(p.temp_folder()), before);
    EXPECT_EQ(p.end(), 0);
}

} // namespace
