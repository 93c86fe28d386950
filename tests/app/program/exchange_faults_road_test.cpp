// Exchange files and containers in the shipped program, judged from the X server's pixels:
// a 1.71 bestek with the fixed tail items saved as RSX through "Bestand" ›
// "Opslaan als..." and opened again, and a container with a member that is no part of a
// document opened and closed, leaving the temp folder as it was.

#include "catalogue_items.h"
#include "estimate_entries.h"
#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "temp_listing.h"
#include "x_screen.h"

#include "../sample_data_lock.h"
#include "content/bestek_content.h"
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

// The standard 2015 bestek as the program makes it, a plain document table
// `docs/staart.bst` with the template's declaration paragraph: a paragraph in part 1, a
// heading with two items of the catalogue,
// their quantities typed, and the tail items' heading with the full set of fixed tail
// items, the headings and the tail items typed into the item-number column; the heading's
// text is typed once the program shows it.
fs::path bestek_with_tail_items(const fs::path& work, const fs::path& data)
{
    copy_sample_files("2015 bestek", work / "docs", "staart", {".fpt", ".cdx"});
    {
        sample_data_lock lock;
        fs::copy_file(fs::path(SAMPLE_DATA_DIR) / "2015 bestek.zps", work / "docs" / "staart.bst");
    }
    const fs::path doc = work / "docs" / "staart.bst";
    write_through_content(doc, data, [](tarnok::bestek_content& content, xbase::table&) {
        // A paragraph in part 1: the writer asks for one.
        content.insertparagraaf("11");
    });
    EXPECT_EQ(typed_item_numbers(doc, data, {"01", "9"}), std::vector<std::string>(2))
        << "a heading was refused";
    EXPECT_TRUE(insert_from_catalogue(doc, data, {{"010010", "711010"}, {"010020", "711020"}}));
    EXPECT_TRUE(enter_estimate(doc, data, {{"010010", 12.5}, {"010020", 12.5}}, {}));
    // 92, 93 and 94 complete to their fixed numbers, as the column completes them.
    const std::vector<std::string> refused =
        typed_item_numbers(doc, data, {"918870", "918880", "919990", "92", "93", "94"});
    EXPECT_EQ(refused, std::vector<std::string>(6)) << "a tail item was refused";
    return doc;
}

TEST(exchange_faults_road, a_171_bestek_with_tail_items_saved_as_rsx_opens_again)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work", data = root / "data", settings = root / "settings";
    copy_sample_folders(data, settings);
    const fs::path ini = root / "tarnok.ini";
    std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                       << "\ndefault=" << settings.string() << "\n";
    ASSERT_FALSE(bestek_with_tail_items(work, data).empty());
    ASSERT_FALSE(HasFailure()) << "the bestek is not made";
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM,
                        {"docs/staart.bst", QString::fromStdString("INI=" + ini.string())}, work));
    const QImage opened = settled_with_lines(8);
    keep(opened, "opened");
    ASSERT_GE(shown_lines(opened), 8u) << "the bestek is not shown";
    // The heading's text, which the writer asks for, typed into its cell: the node of part
    // 2.2 in the structure tree brings the part to the top of the grid, the heading first.
    x_screen::click(140, 230);
    const QImage part = x_screen::changed_from(opened, document_area, 0.02, 60000);
    keep(part, "part");
    const QRect heading_text(428, 141, 330, 16);
    const QImage typed = x_screen::typed_in_cell(part, heading_text, "Grondwerk");
    keep(typed, "typed");
    ASSERT_GT(screen_judge::changed_share(part, typed, heading_text), 0.02)
        << "the heading's text did not show";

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
    // Each tail item typed, under its element.
    for (const char* element :
         {"dl22.staart.1cijfer", "dl22.staart.6cijfer.krt", "dl22.staart.6cijfer.ek.ovr",
          "dl22.staart.6cijfer.ek.tot", "dl22.staart.6cijfer.uk", "dl22.staart.6cijfer.ak",
          "dl22.staart.6cijfer.wr"}) {
        const std::string open = std::string("<") + element;
        std::size_t at = xml.find(open);
        while (at != std::string::npos && xml[at + open.size()] != '>' &&
               xml[at + open.size()] != ' ')
            at = xml.find(open, at + 1);
        EXPECT_NE(at, std::string::npos) << "no " << element;
    }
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
