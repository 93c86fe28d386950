// The VISI project store of the shipped program as a user meets it, on the store's
// stand-in (data/files/visi/store.xml) served on 127.0.0.1: "Extra" › "Eigenschappen van
// het programma" › "Z&P VISI" logs in and picks a project, and after a restart the Info
// window shows the VISI mark, the File menu the project-store entries, the menu bar the pad
// "Z&P VISI", and the toolbar save of a new document goes to the store. Judged from the
// X server's pixels and from what the store was asked.

#include "label_ink.h"
#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "platform/zip/archive.h"
#include "visi/loopback_service.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The rows of `r` where the two shots differ: the top and bottom of what opened.
std::pair<int, int> changed_rows(const QImage& a, const QImage& b, const QRect& r)
{
    int top = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); x += 2)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// The middle of the n-th picture (from 0) of the standard toolbar, below the menu bar: runs
// of columns that differ from the bar's colour, the commonest of each row of its band.
int toolbar_button_x(const QImage& img, int n)
{
    const int top = 30, bottom = 46, right = img.width() / 2;
    std::vector<QRgb> bar;
    for (int y = top; y < bottom; ++y) {
        std::map<QRgb, int> count;
        for (int x = 0; x < right; ++x)
            ++count[img.pixel(x, y)];
        bar.push_back(std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                      })->first);
    }
    int start = -1;
    for (int x = 4; x < right; ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y)
            ink = img.pixel(x, y) != bar[y - top];
        if (ink && start < 0) start = x;
        if (!ink && start >= 0) {
            if (x - start >= 9 && n-- == 0) return (start + x) / 2;
            start = -1;
        }
    }
    return -1;
}

class visi_road : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_sample_folders(data, settings);
        fs::create_directories(work);
    }
    void write_ini(const std::string& url)
    {
        std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                           << "\ndefault=" << settings.string() << "\n[visi]\nurl=" << url
                           << "\ntarnokproject=1\nvisiplugin=1\n";
    }
    bool start(real_program& p)
    {
        if (!p.start(TARNOK_PROGRAM, {QString::fromStdString("INI=" + ini.string())}, work))
            return false;
        x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
        return true;
    }
    // The same with the sample document, copied into the working folder, opened by the start.
    bool start_with_the_sample_document(real_program& p)
    {
        sample_document_in(work);
        if (!p.start(TARNOK_PROGRAM,
                     {"docs/voorbeeld.bst", QString::fromStdString("INI=" + ini.string())},
                     work) ||
            !p.document_shown("voorbeeld"))
            return false;
        x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
        return true;
    }
    // The store's stand-in as the program's data holds it.
    static std::string the_store()
    {
        std::ifstream in(VISI_DATA_DIR "/store.xml");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void keep(const QImage& img, const char* name)
    {
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            img.save(QString("%1/visi-%2.png").arg(folder, name));
    }
    // "Extra" › "Eigenschappen van het programma" opened on its page `page` (from 0); the
    // dialog's place on the screen, empty when it did not show.
    QRect settings_page(real_program& p, int page, const char* shot)
    {
        p.menu_item(1, 0);
        if (!p.keyboard_in("Eigenschappen van het programma")) return {};
        // The page list has the keyboard: the keys need no more than their order, and the
        // page shows before a click lands on it.
        x_screen::press({"Home"});
        for (int i = 0; i < page; ++i)
            x_screen::press({"Down"});
        keep(x_screen::settled(), shot);
        return x_screen::geometry_of(
            x_screen::window_titled(p.pid(), "Eigenschappen van het programma"));
    }
    // The store's account "demo" typed on the settings page "Z&P VISI" and its first
    // project picked, then the program ended: the next start offers the store.
    void log_in_and_pick_a_project(const visi_test::loopback_service& store)
    {
        write_ini(store.url("/wsdl"));
        real_program p(root / "run");
        ASSERT_TRUE(start(p));
        // The page's boxes and button where the dialog shows them.
        const QRect d = settings_page(p, 9, "page");
        ASSERT_FALSE(d.isEmpty());
        x_screen::type_into(d.topLeft() + QPoint(510, 78), "demo");
        x_screen::type_into(d.topLeft() + QPoint(510, 106), "demo");
        x_screen::click(d.left() + 375, d.top() + 171); // "Visi-project selecteren"
        ASSERT_TRUE(x_keyboard::wait_until(
            [&] { return store.log().find("projectenlijst") != std::string::npos; }, 60000))
            << store.log();
        // The list has the focus: Down takes its first project once the store's answer has
        // filled it, and the box names it.
        const QRect project(d.left() + 305, d.top() + 164, 380, 16);
        ASSERT_TRUE(eventually(
            [&] {
                x_screen::press({"Down"});
                return !screen_judge::text_bands(x_screen::settled(), project).empty();
            },
            60000))
            << "no project to pick";
        keep(x_screen::settled(), "picked");
        x_screen::press({"Return"}); // OK
        EXPECT_TRUE(p.keyboard_in("Instellingen opslaan")) << "no restart message";
        x_screen::press({"Return"});
        EXPECT_TRUE(gone(p, "Instellingen opslaan")) << "the restart message stays";
        EXPECT_EQ(p.end(), 0);
        EXPECT_NE(store.log().find("login gebruiker=demo"), std::string::npos) << store.log();
    }
    // The store's stand-in whose transaction "Bestek Wegen Noord" holds the sample document,
    // packed as a document container, as the file "wegen.bst" of its message.
    std::string store_with_the_sample_document(bool two_versions = false)
    {
        const fs::path folder = root / "pack";
        sample_document_in(folder);
        const fs::path container = root / "wegen.bst";
        {
            auto w = zipfile::writer::create(container);
            for (const char* ext : {".bst", ".fpt", ".cdx"})
                EXPECT_TRUE(w && w->add(folder / "docs" / (std::string("voorbeeld") + ext)));
            EXPECT_TRUE(w && w->close());
        }
        QFile packed(QString::fromStdString(container.string()));
        EXPECT_TRUE(packed.open(QIODevice::ReadOnly));
        std::ifstream in(VISI_DATA_DIR "/store.xml");
        std::string store(std::istreambuf_iterator<char>(in), {});
        const std::string empty = "name=\"wegen.bst\" base64=\"\"";
        const auto at = store.find(empty);
        EXPECT_NE(at, std::string::npos);
        const std::string file =
            "name=\"wegen.bst\" base64=\"" + packed.readAll().toBase64().toStdString() + "\"";
        store.replace(at, empty.size(), file);
        if (two_versions) {
            const std::string first = "</message>";
            store.insert(store.find(first) + first.size(),
                         "<message messnr=\"2\" name=\"Tweede versie\"><file " + file +
                             "/></message>");
        }
        return store;
    }
    // Every text of the program's settings table, a line each: where the recent list lives.
    std::string stored_settings() { return settings_texts(settings / "settings.dbf"); }
    // Whether the program's window titled `title` went within 60 s.
    static bool gone(real_program& p, const QString& title)
    {
        return eventually([&] { return x_screen::window_of(p.pid(), title, 0) == 0; }, 60000);
    }
    // The screen with pad `pad` of the menu bar open, once the pad is drawn below the bar.
    QImage menu_open(int pad)
    {
        const QImage before = x_screen::settled();
        const int windows = x_screen::shown_windows();
        QStringList keys{"alt"};
        for (int i = 0; i < pad; ++i)
            keys << "Right";
        keys << ">Down";
        walk_menu(keys);
        const QImage shown =
            x_screen::changed_from(before, QRect(0, 24, 400, before.height() - 24), 0.05, 60000);
        // The first Escape closes the pad, the second leaves the bar.
        x_screen::press({"Escape"});
        x_screen::press({"Escape"});
        EXPECT_TRUE(eventually([&] { return x_screen::shown_windows() <= windows; }, 60000))
            << "the pad stays open";
        return shown;
    }
    // The Info window (Help › Info) as it shows, once drawn in the middle of the screen.
    QImage info(real_program& p, int help_pad)
    {
        const QImage before = x_screen::settled();
        const QRect middle(before.width() / 2 - 150, before.height() / 2 - 100, 300, 200);
        p.menu_item(help_pad, -1);
        EXPECT_TRUE(p.dialog_shown(120000)) << "no Info window";
        const QImage shown = x_screen::changed_from(before, middle, 0.3, 60000);
        EXPECT_GT(screen_judge::changed_share(before, shown, middle), 0.3)
            << "no Info window drawn";
        // A click on the window closes it.
        x_screen::click(shown.width() / 2, shown.height() / 2);
        EXPECT_LT(screen_judge::changed_share(
                      before, x_screen::back_to(before, middle, 0.01, 60000), middle),
                  0.01)
            << "the Info window stays";
        return shown;
    }
    // The window titled `title` once drawn over what `before` showed; its place, empty when
    // it did not show within 60 s.
    static QRect drawn_window(real_program& p, const QImage& before, const QString& title)
    {
        const unsigned long w = x_screen::window_titled(p.pid(), title);
        if (!w) return {};
        x_screen::drawn_over(before, w, 60000);
        return x_screen::geometry_of(w);
    }
    // The document fetched from the store shown over `plain`: the screen once it shows
    // more than five lines of text.
    static QImage fetched_shown(const QImage& plain)
    {
        return x_screen::settled_when(
            [&](const QImage& now) { return screen_judge::judge(plain, now).text_lines > 5; },
            60000);
    }

    QTemporaryDir dir_;
    const fs::path root = dir_.path().toStdString();
    const fs::path data = root / "data", settings = root / "settings", work = root / "work",
                   ini = root / "tarnok.ini";
};

TEST_F(visi_road, the_settings_page_logs_in_and_after_a_restart_the_store_is_offered)
{
    // Without a store at the address: no VISI at all, the reference shots.
    write_ini("http://127.0.0.1:1/wsdl");
    QImage plain_bar, plain_file, plain_info;
    {
        real_program p(root / "run");
        ASSERT_TRUE(start(p));
        plain_bar = x_screen::settled();
        plain_file = menu_open(0);
        plain_info = info(p, 2); // "Bestand", "Extra", "Help"
        EXPECT_EQ(p.end(), 0);
    }

    visi_test::loopback_service store("visi_store.py", "store.xml", the_store());
    ASSERT_NO_FATAL_FAILURE(log_in_and_pick_a_project(store));

    real_program p(root / "run");
    ASSERT_TRUE(start(p));
    const QRect menu_bar(0, 0, plain_bar.width(), 22);
    const QImage bar = x_screen::changed_from(plain_bar, menu_bar, 0.002);
    EXPECT_GT(screen_judge::changed_share(plain_bar, bar, menu_bar), 0.002)
        << "the menu bar has no pad of its own";
    const QImage file = menu_open(0);
    const QRect below_bar(0, 24, 400, bar.height() - 24);
    const auto [plain_top, plain_bottom] = changed_rows(plain_bar, plain_file, below_bar);
    const auto [top, bottom] = changed_rows(bar, file, below_bar);
    keep(plain_file, "file-plain");
    keep(file, "file-store");
    // Without a document only "Openen uit TarnokProject..." is added; the save entries wait.
    EXPECT_GE((bottom - top) - (plain_bottom - plain_top), 18)
        << "the File menu has no entry more";
    const QImage marked = info(p, 3); // "Bestand", "Extra", "Z&P VISI", "Help"
    keep(plain_info, "info-plain");
    keep(marked, "info-store");
    // Below the bars, where only the window's marks can differ: one mark more.
    const QRect window_area(0, 60, marked.width(), marked.height() - 90);
    const double mark = screen_judge::changed_share(plain_info, marked, window_area);
    EXPECT_GT(mark * window_area.width() * window_area.height(), 60)
        << "the Info window shows no VISI mark";
    EXPECT_LT(mark, 0.002) << "the Info window differs beyond its marks";

    // A new document saved with the toolbar's save button goes to the store.
    const QImage no_document = x_screen::settled();
    const QRect work_area(0, 60, no_document.width(), no_document.height() - 90);
    p.menu_item(0, 0); // "Nieuw..."
    // The chooser by its title: the menu's own window may hold the keys a moment longer.
    ASSERT_TRUE(p.keyboard_in("Nieuw bestek")) << "no template chooser";
    x_screen::press({"Return"});
    const std::size_t asked_before = store.log().size();
    const QImage doc = x_screen::changed_from(no_document, work_area, 0.3, 60000);
    keep(doc, "new-document");
    const int save =
        toolbar_button_x(doc, 2); // "Nieuw bestek", "Bestand openen", "Bestek opslaan"
    ASSERT_GT(save, 0);
    x_screen::click(save, 38);
    EXPECT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("openproject", asked_before) != std::string::npos; }, 60000))
        << "the store was not asked";
    EXPECT_FALSE(p.window_shown("Opslaan als", 2000)) << "the ordinary save asked a name";
    // The store's message editor, with the document's value table; cancelled, nothing is sent.
    ASSERT_TRUE(p.keyboard_in("Bestek opslaan")) << "no message editor";
    keep(x_screen::settled(), "editor");
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p, "Bestek opslaan")) << "Escape left the editor open";
    EXPECT_EQ(store.log().find("berichtverzenden", asked_before), std::string::npos);
    EXPECT_TRUE(p.running());

    // The pad "Z&P VISI" (after "Bestand" … "Opmaak") opens the VISI screen: it logs in and
    // lists the projects and the open project's transactions beside the document.
    const std::size_t before_screen = store.log().size();
    const QImage with_document = x_screen::settled();
    walk_menu({"alt", "Right", "Right", "Right", "Right", "Right", "Return"});
    EXPECT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("transacties", before_screen) != std::string::npos; },
        60000))
        << store.log().substr(before_screen);
    const QImage screen = x_screen::changed_from(with_document, work_area, 0.3);
    keep(screen, "screen");
    const std::string asked = store.log().substr(before_screen);
    EXPECT_LT(asked.find("projectenlijst"), asked.find("transacties")) << asked;
    EXPECT_GT(screen_judge::changed_share(with_document, screen, work_area), 0.3)
        << "the screen did not take the document area";
    // "Bestand" › "Afsluiten" with the mouse: the screen's lists keep the keyboard.
    x_screen::press({"Escape"});
    ASSERT_TRUE(x_screen::popup_after([] { x_screen::click(50, 8); })) << "no File menu";
    x_screen::press({"Up"});
    x_screen::press({"Return"});
    p.decline_save_question(5000);
    EXPECT_EQ(p.exit_code(), 0);
}

TEST_F(visi_road, a_document_from_the_store_opens_in_a_window_of_its_own_and_its_save_replies)
{
    visi_test::loopback_service store("visi_store.py", "store.xml",
                                      store_with_the_sample_document());
    ASSERT_NO_FATAL_FAILURE(log_in_and_pick_a_project(store));
    real_program p(root / "run");
    ASSERT_TRUE(start(p));
    const QImage plain = x_screen::settled();

    // "Bestand" › "Openen uit TarnokProject..." lists the transactions; a click on the first
    // fetches its document as a check, "Openen" opens it.
    p.menu_item(0, 1);
    const QRect d = drawn_window(p, plain, "Kies een besteksbestand");
    ASSERT_FALSE(d.isEmpty()) << "no store chooser";
    keep(x_screen::settled(), "chooser");
    const std::size_t before_click = store.log().size();
    x_screen::click(d.left() + 80, d.top() + 62); // the first row below the list's header
    ASSERT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("bijlageophalen", before_click) != std::string::npos; },
        60000))
        << store.log().substr(before_click);
    x_screen::press({"Return"}); // "Openen", the default button
    const QImage opened = fetched_shown(plain);
    keep(opened, "opened-from-store");
    EXPECT_GT(screen_judge::judge(plain, opened).text_lines, 5)
        << "the fetched document shows no text";

    // The window remembers its transaction: its save answers it with the reply's message,
    // which the store keeps as the transaction's second message with the document.
    const std::size_t before_save = store.log().size();
    x_screen::press({"ctrl+s"});
    ASSERT_TRUE(p.keyboard_in("Bestek opslaan")) << "no message editor";
    keep(x_screen::settled(), "reply-editor");
    EXPECT_NE(store.log().find("type=BestekAntwoord", before_save), std::string::npos)
        << store.log().substr(before_save);
    x_screen::press({"Return"}); // "Opslaan"
    EXPECT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("berichtverzenden", before_save) != std::string::npos; },
        60000))
        << store.log().substr(before_save);
    EXPECT_TRUE(gone(p, "Bestek opslaan")) << "the editor stays after the reply";
    keep(x_screen::settled(), "replied");
    ASSERT_TRUE(p.running()) << "the program ended with the reply";
    EXPECT_EQ(p.end(), 0);
    // The recent list keeps the user's own documents (the sample opened afterwards) but not
    // the file fetched into the temp folder.
    real_program again(root / "run");
    ASSERT_TRUE(start_with_the_sample_document(again));
    EXPECT_EQ(again.end(), 0);
    const std::string stored = stored_settings();
    EXPECT_NE(stored.find("voorbeeld"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("wegen"), std::string::npos) << stored;
}

TEST_F(visi_road, an_older_version_asks_before_it_is_stored_and_a_new_document_is_stored_new)
{
    visi_test::loopback_service store("visi_store.py", "store.xml",
                                      store_with_the_sample_document(true));
    ASSERT_NO_FATAL_FAILURE(log_in_and_pick_a_project(store));
    real_program p(root / "run");
    ASSERT_TRUE(start(p));
    const QImage plain = x_screen::settled();

    // The transaction's first message, older than its second: opened only after the
    // question, answered "Ja".
    p.menu_item(0, 1); // "Openen uit TarnokProject..."
    const QRect d = drawn_window(p, plain, "Kies een besteksbestand");
    ASSERT_FALSE(d.isEmpty()) << "no store chooser";
    const std::size_t before_click = store.log().size();
    x_screen::click(d.left() + 80, d.top() + 76); // "Eerste versie", below its transaction
    ASSERT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("bijlageophalen", before_click) != std::string::npos; },
        60000))
        << store.log().substr(before_click);
    x_screen::press({"Return"}); // "Openen"
    ASSERT_TRUE(p.keyboard_in("Bestand openen")) << "no question about the version";
    keep(x_screen::settled(), "older-question");
    x_screen::press({"Return"}); // "Ja"
    const QImage older = fetched_shown(plain);
    keep(older, "older-opened");
    ASSERT_GT(screen_judge::judge(plain, older).text_lines, 5)
        << "the older version shows no text";

    // Its save first warns that the newest version would be overwritten; "Nee" stores
    // nothing and opens no editor.
    const std::size_t before_save = store.log().size();
    x_screen::press({"ctrl+s"});
    ASSERT_TRUE(p.keyboard_in("Bestek opslaan")) << "no warning before the store";
    keep(x_screen::settled(), "older-warning");
    x_screen::press({"Tab"});
    QThread::msleep(200);
    x_screen::press({"space"}); // "Nee"
    ASSERT_TRUE(gone(p, "Bestek opslaan")) << "the warning stays after Nee";
    // Nothing may follow: no editor within a moment, nothing asked of the store.
    EXPECT_FALSE(p.window_shown("Bestek opslaan", 2500)) << "an editor opened after Nee";
    keep(x_screen::settled(), "older-declined");
    const std::string asked = store.log().substr(before_save);
    EXPECT_EQ(asked.find("berichttype"), std::string::npos) << asked;
    EXPECT_EQ(asked.find("berichtverzenden"), std::string::npos) << asked;

    // A new document stored in the store goes as "Nieuw bestek", the name its window and
    // the root of its structure pane take.
    p.menu_item(0, 0); // "Nieuw..."
    // The chooser by its title: the menu's own window may hold the keys a moment longer.
    ASSERT_TRUE(p.keyboard_in("Nieuw bestek")) << "no template chooser";
    x_screen::press({"Return"});
    const QRect pane(0, 100, 240, 80);
    const auto new_root = label_ink("NIEUW: 1", root);
    const QImage unstored = x_screen::settled_when(
        [&](const QImage& now) { return shows(now, pane, new_root); }, 120000);
    keep(unstored, "new-unstored");
    EXPECT_TRUE(shows(unstored, pane, new_root))
        << "the new document's root is not where the road looks";
    const std::size_t before_new = store.log().size();
    x_screen::press({"ctrl+s"});
    ASSERT_TRUE(p.keyboard_in("Bestek opslaan")) << "no message editor";
    keep(x_screen::settled(), "new-editor");
    x_screen::press({"Return"}); // "Opslaan"
    EXPECT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("berichtverzenden", before_new) != std::string::npos; },
        60000))
        << store.log().substr(before_new);
    EXPECT_NE(store.log().find("type=BestekVerzenden", before_new), std::string::npos);
    EXPECT_TRUE(
        x_keyboard::wait_until([&] { return p.main_title().contains("Nieuw bestek"); }, 60000))
        << p.main_title().toStdString();
    const auto stored_root = label_ink("Nieuw bestek.bst", root);
    const QImage stored = x_screen::settled_when(
        [&](const QImage& now) { return shows(now, pane, stored_root); }, 60000);
    keep(stored, "new-stored");
    EXPECT_TRUE(shows(stored, pane, stored_root))
        << "the structure pane's root keeps the new document's name";
    ASSERT_TRUE(p.running());

    // "Opslaan als in TarnokProject..." goes through the transaction chooser: the first
    // transaction clicked (its document fetched as a check), "Opnemen bij een bestaand
    // document..." opens the reply's editor, "Opslaan" sends it.
    p.menu_item(0, 5);
    const QRect c = drawn_window(p, stored, "Bestek opslaan als");
    ASSERT_FALSE(c.isEmpty()) << "no transaction chooser";
    const unsigned long chooser_window = x_screen::window_titled(p.pid(), "Bestek opslaan als");
    const std::size_t before_as = store.log().size();
    x_screen::click(c.left() + 80, c.top() + 62);
    ASSERT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("bijlageophalen", before_as) != std::string::npos; }, 60000))
        << store.log().substr(before_as);
    keep(x_screen::settled(), "save-as-chooser");
    // "Opnemen bij een bestaand document...", left of "Annuleren" at the dialog's foot.
    x_screen::click(c.right() - 221, c.bottom() - 23);
    EXPECT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("type=BestekAntwoord", before_as) != std::string::npos; },
        60000))
        << store.log().substr(before_as);
    // The editor over the chooser, which shares the start of its title.
    ASSERT_TRUE(p.dialog_keyboard(120000, chooser_window)) << "no reply editor";
    keep(x_screen::settled(), "save-as-editor");
    x_screen::press({"Return"}); // "Opslaan"
    EXPECT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("berichtverzenden", before_as) != std::string::npos; },
        60000))
        << store.log().substr(before_as);
    EXPECT_TRUE(gone(p, "Bestek opslaan")) << "the chooser stayed after the send";
    ASSERT_TRUE(p.running());

    // "Afsluiten", the two documents' save questions declined.
    p.menu_item(0, -1);
    for (int asked = 0; asked < 3 && p.decline_save_question(5000);)
        ++asked;
    EXPECT_EQ(p.exit_code(), 0);
}

TEST_F(visi_road, the_visi_pad_opens_the_screen_where_a_project_is_worked_in)
{
    visi_test::loopback_service store("visi_store.py", "store.xml",
                                      store_with_the_sample_document());
    ASSERT_NO_FATAL_FAILURE(log_in_and_pick_a_project(store));
    real_program p(root / "run");
    ASSERT_TRUE(start(p));
    const QImage plain = x_screen::settled();
    // Without a document: "Bestand", "Z&P VISI", "Extra", "Help".
    const std::size_t before_screen = store.log().size();
    walk_menu({"alt", "Right", "Return"});
    keep(x_screen::settled(), "pad-keys");
    ASSERT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("transacties", before_screen) != std::string::npos; },
        60000))
        << store.log().substr(before_screen);
    const QRect projects(2, 100, 234, 160), explorer(2, 282, 234, 300);
    // Judged once the screen lists the store's projects.
    const QImage screen = x_screen::settled_when(
        [&](const QImage& now) { return !screen_judge::text_bands(now, projects).empty(); },
        60000);
    keep(screen, "pad-screen");
    const std::vector<screen_judge::band> listed = screen_judge::text_bands(screen, projects);
    ASSERT_EQ(listed.size(), 1u) << "the store's one project";
    EXPECT_TRUE(screen_judge::text_bands(screen, explorer).empty()) << "a tree before a pick";

    // A project picked: the store opens it, the tree shows it.
    const std::size_t before_pick = store.log().size();
    x_screen::click(40, (listed[0].top + listed[0].bottom) / 2);
    ASSERT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("openproject", before_pick) != std::string::npos; }, 60000))
        << store.log().substr(before_pick);
    // The VISI toolbar, last on the bar: its "Nieuw" enabled with the project.
    const QRect new_button(975, 28, 24, 22);
    const QImage picked = x_screen::changed_from(screen, new_button, 0.05);
    keep(picked, "pad-picked");
    EXPECT_FALSE(screen_judge::text_bands(picked, explorer).empty()) << "no tree after the pick";
    EXPECT_GT(screen_judge::changed_share(screen, picked, new_button), 0.05)
        << "the toolbar stayed disabled";
    // Its "Afdrukken" list, behind the bar's overflow: "Bericht" grey until a message is
    // clicked, "Transactie-overzicht" always black.
    // The darkest pixel of each of the three entries, rows of 22 pixels from the top.
    const auto darkest_of = [](const QImage& menu) {
        std::vector<int> darkest;
        for (int entry = 0; entry < 3; ++entry) {
            int d = 255;
            for (int y = 88 + 22 * entry; y < 108 + 22 * entry; ++y)
                for (int x = 870; x < 1010; ++x)
                    d = std::min(d, qGray(menu.pixel(x, y)));
            darkest.push_back(d);
        }
        return darkest;
    };
    const auto print_entries = [&](const char* shot) {
        // The overflow opens in the window, a second row of the bar below its button.
        const QImage closed = x_screen::settled();
        const QRect overflow(930, 50, 94, 36);
        x_screen::click(1015, 38);
        EXPECT_GT(screen_judge::changed_share(
                      closed, x_screen::changed_from(closed, overflow, 0.05, 60000), overflow),
                  0.05)
            << "no overflow";
        const int windows = x_screen::shown_windows();
        EXPECT_TRUE(x_screen::popup_after([] { x_screen::click(968, 78); })) << "no print list";
        // Judged once the list is drawn: its always black "Transactie-overzicht" shows.
        const QImage menu = x_screen::settled_when(
            [&](const QImage& now) { return darkest_of(now)[0] < 80; }, 60000);
        keep(menu, shot);
        // Escape closes the list; a click on the status bar the bar's overflow.
        x_screen::press({"Escape"});
        EXPECT_TRUE(eventually([&] { return x_screen::shown_windows() <= windows; }, 60000))
            << "the print list stays";
        x_screen::click(500, 630);
        EXPECT_LT(screen_judge::changed_share(
                      closed, x_screen::back_to(closed, overflow, 0.05, 60000), overflow),
                  0.05)
            << "the overflow stays";
        return darkest_of(menu);
    };
    const std::vector<int> before_click = print_entries("pad-print-unclicked");
    ASSERT_EQ(before_click.size(), 3u);
    EXPECT_LT(before_click[0], 80);
    EXPECT_GT(before_click[1], 120) << "\"Bericht\" enabled without a message";
    const QPoint message(300, 123); // "Eerste versie", below its transaction
    const QImage unclicked = x_screen::settled();
    x_screen::click(message.x(), message.y());
    // The message's line marked as chosen.
    x_screen::changed_from(unclicked, QRect(250, message.y() - 8, 700, 16), 0.05, 60000);
    const std::vector<int> after_click = print_entries("pad-print-clicked");
    ASSERT_EQ(after_click.size(), 3u);
    EXPECT_LT(after_click[1], 80) << "\"Bericht\" still grey after the click";

    // "Nieuw" starts a transaction of its own: its subject names it in the list.
    const std::size_t before_new = store.log().size();
    x_screen::click(new_button.center().x(), new_button.center().y());
    ASSERT_TRUE(p.keyboard_in("Nieuwe transactie"))
        << "no new transaction: " << store.log().substr(before_new);
    x_screen::type("Vraag over het riool");
    keep(x_screen::settled(), "pad-new");
    x_screen::press({"Return"}); // "Verzenden"
    ASSERT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("berichtverzenden", before_new) != std::string::npos; },
        60000))
        << store.log().substr(before_new);
    const QRect transactions(250, 102, 700, 200);
    // Judged once the list shows more lines than before the send.
    const std::size_t listed_before = screen_judge::text_bands(picked, transactions).size();
    const QImage with_new = x_screen::settled_when(
        [&](const QImage& now) {
            return screen_judge::text_bands(now, transactions).size() > listed_before;
        },
        60000);
    keep(with_new, "pad-new-sent");
    // Its line and its message's.
    EXPECT_EQ(screen_judge::text_bands(with_new, transactions).size(),
              screen_judge::text_bands(picked, transactions).size() + 2)
        << "the new transaction is not listed";

    // A double click on the message's file opens it in a document window.
    const std::size_t before_open = store.log().size();
    x_screen::double_click(message.x(), message.y());
    ASSERT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("bijlageophalen", before_open) != std::string::npos; },
        60000))
        << store.log().substr(before_open);
    const QImage document = fetched_shown(plain);
    keep(document, "pad-document");
    EXPECT_GT(screen_judge::judge(plain, document).text_lines, 5) << "no document shown";

    // The pad a second time brings the screen back: the project opened before the refresh.
    const std::size_t before_again = store.log().size();
    walk_menu({"alt", "Right", "Right", "Right", "Right", "Right", "Return"});
    ASSERT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("transacties", before_again) != std::string::npos; }, 60000))
        << store.log().substr(before_again);
    const QImage again = x_screen::back_to(with_new, QRect(0, 60, 1024, 540), 0.05, 60000);
    keep(again, "pad-again");
    {
        const std::string asked = store.log().substr(before_again);
        EXPECT_LT(asked.find("openproject"), asked.find("transacties")) << asked;
    }
    EXPECT_LT(screen_judge::changed_share(with_new, again, QRect(0, 60, 1024, 540)), 0.05)
        << "the screen did not come back";

    // "Venster" › the document (the screen hides the document's pads before it): the
    // document again, then "Sluiten" on it, and the screen is the active window again: its
    // project opened before the refresh.
    p.menu_item(3, 3);
    const QImage switched = x_screen::back_to(document, QRect(0, 60, 1024, 540), 0.1, 60000);
    keep(switched, "pad-switched");
    x_screen::click(600, 300);
    keep(x_screen::settled(), "pad-switched-click");
    EXPECT_LT(screen_judge::changed_share(document, switched, QRect(0, 60, 1024, 540)), 0.1)
        << "the document did not come back";
    // Its texts as they were drawn before the screen came between: no patch of a line
    // erased (the caret, left of the texts, may blink).
    const QRect texts(300, 110, 700, 470);
    EXPECT_LT(screen_judge::changed_share(document, switched, texts), 0.0001)
        << "a text lost pixels";
    const std::size_t before_back = store.log().size();
    p.menu_item(0, 3); // "Sluiten", after "Openen uit TarnokProject..."
    EXPECT_FALSE(p.decline_save_question(3000)) << "the fetched document, unedited, asked";
    ASSERT_TRUE(x_keyboard::wait_until(
        [&] { return store.log().find("transacties", before_back) != std::string::npos; }, 60000))
        << store.log().substr(before_back);
    {
        const std::string asked = store.log().substr(before_back);
        EXPECT_LT(asked.find("openproject"), asked.find("transacties")) << asked;
    }
    keep(x_screen::settled(), "pad-back");

    // Closed as the last window: the document area empty, the menu bar as at the start.
    x_screen::click(1012, 8);
    const QImage closed = x_screen::back_to(plain, QRect(0, 60, 1024, 540), 0.01, 60000);
    keep(closed, "pad-closed");
    EXPECT_LT(screen_judge::changed_share(plain, closed, QRect(0, 60, 1024, 540)), 0.01)
        << "the screen did not go";
    EXPECT_LT(screen_judge::changed_share(plain, closed, QRect(0, 0, 600, 20)), 0.01)
        << "the menu bar differs from the one without windows";
    EXPECT_EQ(p.end(), 0);
}

} // namespace

namespace {

// The online cost-data library of the shipped program on the publisher's stand-in
// (tests/visi/fixtures/library_server.py): its account typed on the settings page
// "Online kostenbibliotheek", and after a restart Bewerken › the library's entry of the
// calculation view asks the log-in with the stored account; cancelled, nothing opens.
// The library's account typed on its settings page, then the sample document opened in
// the calculation view with the item "Aanvullen" chosen, which has no build-up yet;
// "Bewerken" › "Online kostendatabank..." asked, up to its log-in.
class library_road : public visi_road
{
protected:
    void SetUp() override
    {
        // The browser engine frees with an allocator of its own, which the sanitizer of a
        // test build takes for a mismatch; its own test programs run so as well.
        qputenv("ASAN_OPTIONS",
                asan_before + ":new_delete_type_mismatch=0:alloc_dealloc_mismatch=0");
        visi_road::SetUp();
        std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                           << "\ndefault=" << settings.string()
                           << "\n[calc]\nreedurl=" << library.url("/bibliotheek")
                           << "\nreedwebservice=" << library.url("/wsdl") << "\n";
        {
            real_program p(root / "run");
            ASSERT_TRUE(start(p));
            const QRect d = settings_page(p, 11, "library-page");
            ASSERT_FALSE(d.isEmpty());
            x_screen::type_into(d.topLeft() + QPoint(517, 248), "jan");
            x_screen::type_into(d.topLeft() + QPoint(517, 276), "a&b#c");
            x_screen::press({"Return"}); // OK
            ASSERT_TRUE(gone(p, "Eigenschappen van het programma")) << "OK left the settings";
            ASSERT_EQ(p.end(), 0);
        }
        document = sample_document_in(work);
        program = std::make_unique<real_program>(root / "run");
        ASSERT_TRUE(program->start(
            TARNOK_PROGRAM, {"docs/voorbeeld.bst", QString::fromStdString("INI=" + ini.string())},
            work));
        ASSERT_TRUE(program->document_shown("voorbeeld"));
        x_keyboard::focus(x_screen::window_of(program->pid(), "Z&P Tarnok", 120000));
        const QImage document_view = x_screen::settled();
        keep(document_view, "library-document");
        x_screen::click(680, 38); // the calculation view, its toolbar's green "C"
        const QRect view(0, 60, document_view.width(), document_view.height() - 90);
        const QImage calc = x_screen::changed_from(document_view, view, 0.01, 60000);
        keep(calc, "library-calc");
        ASSERT_GT(screen_judge::changed_share(document_view, calc, view), 0.01)
            << "the calculation view did not show";
        // Taken before or after the click: the caret it moves is too small to count as a
        // change below.
        x_screen::click(330, 568); // the item "Aanvullen"
        before = x_screen::settled();
        program->menu_item(1, 3); // "Bewerken" › "Online kostendatabank..."
        ASSERT_TRUE(program->keyboard_in("Bouwdata Online inloggen")) << "no log-in asked";
        keep(x_screen::settled(), "library-log-in");
    }

    void TearDown() override { qputenv("ASAN_OPTIONS", asan_before); }

    const QByteArray asan_before = qgetenv("ASAN_OPTIONS");
    visi_test::library_server library;
    fs::path document;
    std::unique_ptr<real_program> program;
    QImage before;
};

TEST_F(library_road, a_cancelled_log_in_opens_nothing)
{
    real_program& p = *program;
    x_screen::press({"Escape"}); // cancelled: no window, no message, nothing asked
    ASSERT_TRUE(gone(p, "Bouwdata Online inloggen")) << "the log-in stays";
    // Nothing may follow within a moment.
    EXPECT_FALSE(p.window_shown("Bouwdata Online", 3500)) << "a library window opened";
    EXPECT_EQ(library.log().find("/bibliotheek"), std::string::npos) << library.log();
    EXPECT_LT(screen_judge::changed_share(before, x_screen::settled(), before.rect()), 0.002)
        << "something shows after the cancel";
    p.menu_item(0, -1);
    p.decline_save_question(5000);
    EXPECT_EQ(p.exit_code(), 0);
}

// Logged in with the stored account, the library's page shows in its window; its "ready"
// link hands the basket over: the window goes and the item gets the basket's composite
// "Riool", which the save on closing keeps.
TEST_F(library_road, the_ready_basket_becomes_the_items_build_up)
{
    real_program& p = *program;
    x_screen::press({"Return"}); // the stored account
    ASSERT_TRUE(p.window_shown("Bouwdata Online", 120000)) << library.log();
    ASSERT_TRUE(eventually(
        [&] { return library.log().find("GET /bibliotheek") != std::string::npos; }, 60000))
        << library.log();
    const unsigned long browser = x_screen::window_of(p.pid(), "Bouwdata Online", 120000);
    const QRect g = x_screen::geometry_of(browser);
    ASSERT_FALSE(g.isEmpty());
    // The link "klaar" is the page's first word, at its top left: clicked once it shows.
    const QRect link(g.left() + 2, g.top() + 2, 60, 30);
    const auto link_ink = [&](const QImage& now) {
        int ink = 0;
        for (int y = link.top(); y <= link.bottom(); ++y)
            for (int x = link.left(); x <= link.right(); ++x)
                if (qGray(now.pixel(x, y)) < 128) ++ink;
        return ink;
    };
    const QImage page =
        x_screen::settled_when([&](const QImage& now) { return link_ink(now) > 20; }, 60000);
    keep(page, "library-browser");
    ASSERT_GT(link_ink(page), 20) << "the page shows no link";
    x_screen::click(g.left() + 14, g.top() + 14);
    ASSERT_TRUE(
        eventually([&] { return x_screen::window_of(p.pid(), "Bouwdata Online", 0) == 0; }, 60000))
        << "the window stays: " << library.log();
    EXPECT_NE(library.log().find("getbasket"), std::string::npos) << library.log();
    const QImage after = x_screen::changed_from(before, before.rect(), 0.001);
    keep(after, "library-taken-over");
    EXPECT_GT(screen_judge::changed_share(before, after, before.rect()), 0.001)
        << "the item shows no new line";

    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    p.menu_item(0, -1);
    EXPECT_TRUE(p.answer_save_question(60000));
    EXPECT_EQ(p.exit_code(), 0);

    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    bool found = false;
    for (t.go_top(); !t.eof() && !found; t.skip())
        found = text::rtrim(t.get("tekst").as_string()) == "Riool";
    EXPECT_TRUE(found) << "the basket's line \"Riool\" is not in the saved document";
}

} // namespace

namespace {

// F3 on an element of the store's message editor while another user of the program holds
// the link table: the sample document's "Opslaan in TarnokProject..." opens the editor, F3
// on "Aanneemsom" offers the document's values, and the one chosen waits for the table.
class visi_link_road : public visi_road
{
protected:
    // The element's box, where the editor `editor` shows it.
    static QPoint element(const QRect& editor) { return editor.topLeft() + QPoint(300, 87); }
    // F3 in the element, and in the list of values the `n`-th (from 0) after
    // "<geen koppeling>" chosen; false when the list did not show.
    static bool link(real_program& p, const QRect& editor, int n)
    {
        x_screen::click(element(editor).x(), element(editor).y());
        x_screen::press({"F3"});
        if (!p.keyboard_in("Aanneemsom koppelen")) return false;
        QStringList keys{"Home"};
        for (int i = 0; i <= n; ++i)
            keys << "Down";
        keys << "Return";
        x_screen::press(keys);
        return true;
    }
    // The item the link table links to the element type `type`; empty when none.
    std::string linked_to(const std::string& type)
    {
        xbase::open_options o;
        o.read_only = true;
        auto t = xbase::table::open(data / "tarnokcom.dbf", o);
        for (t->go_top(); !t->eof(); t->skip(1))
            if (!t->deleted() && text::rtrim(t->get("element").as_string()) == type)
                return text::rtrim(t->get("item").as_string());
        return {};
    }
};

// The value table's "Besteksnummer" and "Subtotaal", the first and third after
// "<geen koppeling>".
constexpr int besteksnummer = 0, subtotaal = 2;

TEST_F(visi_link_road, f3_waits_for_another_users_hold_with_the_window_drawn_and_refuses)
{
    visi_test::loopback_service store("visi_store.py", "store.xml", the_store());
    ASSERT_NO_FATAL_FAILURE(log_in_and_pick_a_project(store));
    real_program p(root / "run");
    ASSERT_TRUE(start_with_the_sample_document(p));
    x_screen::press({"ctrl+s"}); // "Opslaan in TarnokProject..."
    ASSERT_TRUE(p.keyboard_in("Bestek opslaan")) << "no message editor";
    const QRect editor = x_screen::geometry_of(x_screen::window_titled(p.pid(), "Bestek opslaan"));
    ASSERT_FALSE(editor.isEmpty());
    keep(x_screen::settled(), "link-editor");

    // Nobody holds the table: the element takes the value at once.
    ASSERT_TRUE(link(p, editor, besteksnummer)) << "no values offered";
    ASSERT_TRUE(eventually([&] { return linked_to("aanneemsom") == "Besteksnummer"; }, 60000))
        << "the link was not stored";
    EXPECT_FALSE(p.window_shown("Koppelen", 0)) << "a refusal without a hold";
    const std::string taken = x_screen::box_text(element(editor));
    EXPECT_FALSE(taken.empty()) << "the element shows no value";

    // Another user of the program holds the link table past the editor's wait for it.
    auto held = xbase::table::open(data / "tarnokcom.dbf");
    ASSERT_TRUE(held->lock_table());
    // The editor's top rows, where neither the list of values nor a message lies, hidden
    // by a window of another program until the wait has begun.
    const QRect top(editor.left() + 10, editor.top() + 8, editor.width() - 20, 40);
    const QImage drawn = x_screen::settled();
    keep(drawn, "link-before-hold");
    x_screen::cover other(top);
    ASSERT_GT(
        screen_judge::changed_share(drawn, x_screen::changed_from(drawn, top, 0.9, 60000), top),
        0.9)
        << "the other window did not show";
    ASSERT_TRUE(link(p, editor, subtotaal)) << "no values offered under the hold";
    ASSERT_TRUE(eventually([&] { return !p.window_shown("Aanneemsom koppelen", 0); }, 60000))
        << "the list of values stays";
    // Gone, the editor draws what it hid while it still waits: the refusal not yet shown
    // when the shot was taken.
    other.remove();
    QImage uncovered;
    bool refused_before = true;
    const bool redrawn = eventually(
        [&] {
            uncovered = x_screen::shot();
            refused_before = p.window_shown("Koppelen", 0);
            return screen_judge::changed_share(drawn, uncovered, top) < 0.01;
        },
        60000);
    keep(uncovered, "link-uncovered");
    EXPECT_TRUE(redrawn) << "the editor did not draw what the other window hid";
    EXPECT_FALSE(refused_before) << "the editor was drawn only after the wait";

    // The wait given up: the refusal is said, and the element keeps the value it had.
    ASSERT_TRUE(p.keyboard_in("Koppelen")) << "no refusal: " << p.shown_titles();
    const QRect message = x_screen::geometry_of(x_screen::window_titled(p.pid(), "Koppelen"));
    const QImage refusal = x_screen::settled();
    keep(refusal, "link-refused");
    EXPECT_TRUE(shows(refusal, message, label_ink("De koppeltabel is in gebruik", root)))
        << "the refusal does not say the link table is in use";
    x_screen::press({"Return"});
    ASSERT_TRUE(gone(p, "Koppelen")) << "the refusal stays";
    EXPECT_EQ(x_screen::box_text(element(editor)), taken) << "the refused value was shown";
    EXPECT_EQ(linked_to("aanneemsom"), "Besteksnummer") << "the refused link was stored";

    // Let go, the same key takes the value.
    held->unlock();
    held.reset();
    ASSERT_TRUE(link(p, editor, subtotaal)) << "no values offered after the hold";
    ASSERT_TRUE(eventually([&] { return linked_to("aanneemsom") == "Subtotaal"; }, 60000))
        << "the link was not stored after the hold";
    EXPECT_FALSE(p.window_shown("Koppelen", 0)) << "a refusal after the hold";
    const std::string subtotal = x_screen::box_text(element(editor));
    keep(x_screen::settled(), "link-taken");
    EXPECT_FALSE(subtotal.empty());
    EXPECT_NE(subtotal, taken) << "the element kept the value of before the hold";

    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p, "Bestek opslaan")) << "Escape left the editor open";
    EXPECT_EQ(p.end(), 0);
}

} // namespace
