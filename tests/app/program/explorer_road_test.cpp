// The explorer of the shipped program as a user meets it, judged from the X server's
// pixels: Ctrl+F3 without a document opens the window "Verkenner" on the catalogue, a click
// on a chapter lists its sub-works in the info pane below the tree, and Ctrl+F3 again
// closes it; over a document, a chapter dragged from the tree onto the document's lines
// becomes an item of its free main code. A container another program wrote, chosen in the
// source selector, leaves nothing in the temp folder once the explorer and the program have
// closed.

#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "temp_listing.h"
#include "x_screen.h"

#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The explorer's source selector at its top, and where its list opens below it.
const QRect selector(0, 0, 320, 24);
const QRect list_below_selector(0, 24, 320, 60);

// How many items of a saved document have a chapter's free main code (ending in "9999").
int free_items(const fs::path& document)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    int items = 0;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string code = t.get("hoofdcode").as_string();
        if (t.get("bestekdeel").as_string() == "23" && t.get("regelnr").as_number() == 0 &&
            code.size() >= 6 && code.substr(2, 4) == "9999")
            ++items;
    }
    return items;
}

TEST(explorer_road, ctrl_f3_opens_the_explorer_and_closes_it_again)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "work");
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, root / "work"));
    const QImage before = x_screen::settled();
    const QRect whole = before.rect();

    // The keys go to the program's focused window, as a window manager would have it.
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    x_screen::press({"ctrl+F3"});
    // The window stands at the top left, over the document area.
    const QRect explorer(0, 0, 320, 500);
    EXPECT_TRUE(p.window_shown("Verkenner", 120000)) << "no explorer";
    const QImage shown = x_screen::changed_from(before, explorer, 0.3);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        shown.save(QString(keep) + "/explorer.png");
    EXPECT_GT(screen_judge::changed_share(before, shown, explorer), 0.3)
        << "the screen shows no explorer";

    // The info pane lies under the tree, from about two thirds of the window down.
    const QRect pane(0, 360, 320, 130);
    x_screen::click(140, 77); // the first chapter: its sub-works
    const QImage walked = x_screen::changed_from(shown, pane);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        walked.save(QString(keep) + "/explorer_info.png");
    // One row of text: "7110" and its title.
    EXPECT_GT(screen_judge::changed_share(shown, walked, pane), 0.002)
        << "the info pane shows no sub-works";

    x_screen::press({"ctrl+F3"});
    const QImage closed = x_screen::back_to(before, whole);
    EXPECT_LT(screen_judge::changed_share(before, closed, whole), 0.002) << "still open";
    EXPECT_EQ(p.end(), 0);
}

// Without a document the Deficodes row of the source selector leaves the catalogue tree
// standing: only "Toon alles" stays hidden.
TEST(explorer_road, deficodes_without_a_document_keeps_the_catalogue_tree)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    fs::create_directories(root / "work");
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, root / "work"));
    const QImage bare = x_screen::settled();
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    x_screen::press({"ctrl+F3"});
    ASSERT_TRUE(p.window_shown("Verkenner", 120000)) << "no explorer";
    const QImage tree = x_screen::changed_from(bare, QRect(0, 0, 320, 500), 0.3);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        tree.save(QString(keep) + "/deficodes_tree.png");

    // The selector's list opened by a click, its second row ("Deficodes") chosen by keys;
    // the selector then names it.
    x_screen::click(150, 12);
    x_screen::changed_from(tree, list_below_selector);
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    const QImage chosen = x_screen::changed_from(tree, selector);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        chosen.save(QString(keep) + "/deficodes_chosen.png");
    // The tree's chapters stand where they stood.
    const QRect chapters(0, 60, 320, 280);
    EXPECT_LT(screen_judge::changed_share(tree, chosen, chapters), 0.01)
        << "the catalogue tree did not stay";

    x_screen::press({"ctrl+F3"});
    EXPECT_TRUE(eventually([&] { return !p.window_shown("Verkenner", 0); }, 60000))
        << "the explorer stays";
    EXPECT_EQ(p.end(), 0);
}

TEST(explorer_road, a_chapter_dragged_from_the_explorer_onto_the_document_becomes_an_item)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    const fs::path document = sample_document_in(work);
    const int before_items = free_items(document);
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    const QImage document_only = x_screen::settled();
    x_screen::press({"ctrl+F3"});
    ASSERT_TRUE(p.window_shown("Verkenner", 120000)) << "no explorer";
    const QImage shown = x_screen::changed_from(document_only, QRect(0, 0, 320, 500), 0.3, 60000);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        shown.save(QString(keep) + "/explorer_over_document.png");

    // The first chapter of the tree, dragged to the document's lines right of the explorer:
    // the drag starts at the first small move over the node, as a hand makes it.
    x_screen::hand_drag(140, 77, 700, 400);
    const QRect lines(340, 100, 680, 480);
    const QImage dropped = x_screen::changed_from(shown, lines, 0.002);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        dropped.save(QString(keep) + "/explorer_dropped.png");
    EXPECT_GT(screen_judge::changed_share(shown, dropped, lines), 0.002)
        << "the document shows no new lines";

    // The explorer closed, the program ends saving the document.
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    x_screen::press({"ctrl+F3"});
    EXPECT_TRUE(eventually([&] { return !p.window_shown("Verkenner", 0); }, 60000))
        << "the explorer stays";
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(keep) + "/explorer_closed.png");
    EXPECT_EQ(p.end(), 0);
    EXPECT_EQ(free_items(document), before_items + 1) << "no new item of a free main code saved";
}

// Ctrl+F3 in each module the View menu offers over the sample (the bestek, the
// estimate and the administration, its first three items) opens the explorer without an
// error message, and closes it again.
TEST(explorer_road, ctrl_f3_opens_the_explorer_in_every_module_of_the_view_menu)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    sample_document_in(work);
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    for (int module = 0; module < 3; ++module) {
        SCOPED_TRACE("module item " + std::to_string(module));
        p.menu_item(2, module); // "Beeld" and the module
        // The administration module asks for its properties while they are incomplete,
        // as they are in the sample, once it has asked whether to take over the tender
        // prices into the new administration table ("Nee").
        const char* properties = "Eigenschappen van de administratie";
        if (module == 2) {
            EXPECT_TRUE(p.keyboard_in("Administratie")) << "no take-over question";
            x_screen::press({"Tab"});
            x_screen::press({"space"});
        }
        const bool asked = module == 2 && p.window_shown(properties, 5000);
        EXPECT_EQ(asked, module == 2) << "the switch into the administration";
        if (asked) {
            x_keyboard::focus(x_screen::window_of(p.pid(), properties, 120000));
            x_screen::press({"Escape"});
            EXPECT_TRUE(eventually([&] { return !p.window_shown(properties, 200); }, 60000))
                << "the properties stay";
        }
        x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
        x_screen::press({"ctrl+F3"});
        EXPECT_TRUE(p.window_shown("Verkenner", 120000)) << "no explorer";
        EXPECT_FALSE(p.window_shown("Systeemmelding", 1000)) << "an error message";
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            x_screen::settled().save(QString("%1/explorer_module_%2.png").arg(keep).arg(module));
        x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
        x_screen::press({"ctrl+F3"});
        EXPECT_TRUE(eventually([&] { return !p.window_shown("Verkenner", 200); }, 60000))
            << "the explorer stays";
    }
    EXPECT_EQ(p.end(), 0);
}

// A reference document of the explorer's settings that another program packed, its
// document table beside a megabyte of its own: chosen in the source selector, its private
// copy lies in the temp folder while the explorer shows it; the explorer closed and the
// program ended, the temp folder lists as it did once the program had started.
TEST(explorer_road, a_container_with_a_foreign_member_leaves_the_temp_folder_as_it_was)
{
    ensure_core_application();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work";
    const fs::path plain = sample_document_in(root / "plain");
    fs::create_directories(work);
    const fs::path container = work / "vreemd.bst";
    ASSERT_TRUE(pack_with_member(plain, container, "_VREEMD", "leesmij.txt", 1 << 20, 'x'));
    // The program's folders of its own, the reference among the explorer's settings.
    copy_sample_folders(root / "data", root / "settings");
    const fs::path ini = root / "tarnok.ini";
    std::ofstream(ini) << "[zoekpaden]\ndata=" << (root / "data").string()
                       << "\ndefault=" << (root / "settings").string()
                       << "\n[verkenner]\nreferentie1=" << container.string() << "\n";
    real_program p(root / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {QString::fromStdString("INI=" + ini.string())}, work));
    const QImage bare = x_screen::settled();
    const std::vector<std::string> before = listing(p.temp_folder());

    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    x_screen::press({"ctrl+F3"});
    ASSERT_TRUE(p.window_shown("Verkenner", 120000)) << "no explorer";
    const QImage tree = x_screen::changed_from(bare, QRect(0, 0, 320, 500), 0.3);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        tree.save(QString(keep) + "/explorer_foreign_tree.png");
    // The selector's list opened by a click, its last row (the reference) chosen by keys.
    x_screen::click(150, 12);
    x_screen::changed_from(tree, list_below_selector);
    x_screen::press({"End"});
    x_screen::press({"Return"});
    const QImage chosen = x_screen::changed_from(tree, QRect(0, 60, 320, 280), 0.01);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        chosen.save(QString(keep) + "/explorer_foreign_member.png");
    EXPECT_GT(screen_judge::changed_share(tree, chosen, QRect(0, 60, 320, 280)), 0.01)
        << "the tree does not show the document";
    const std::vector<std::string> shown = listing(p.temp_folder());
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& n) {
        return n.find("verkenner") != n.npos;
    })) << "no private copy of the document";
    for (const std::string& name : shown)
        EXPECT_EQ(name.find("leesmij"), std::string::npos) << name << " left unpacked";

    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    x_screen::press({"ctrl+F3"});
    EXPECT_TRUE(eventually([&] { return !p.window_shown("Verkenner", 0); }, 60000))
        << "the explorer stays";
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        x_screen::settled().save(QString(keep) + "/explorer_foreign_closed.png");
    EXPECT_EQ(p.end(), 0);
    EXPECT_EQ(listing(p.temp_folder()), before);
}

} // namespace
