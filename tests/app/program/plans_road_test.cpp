// The plans in the shipped program as a user meets them: the master-data window
// "Stamgegevens keuringsplan directievoerder" opened from the menu "Stamgegevens" takes a
// catalogue code dragged from the explorer onto its page "Hoofdcodes"; on a document,
// Insert › "Kwaliteits- en keuringsplan genereren uit de stamgegevens" shows the plan in
// the module "KEUR", where Ctrl+Insert adds a line, Ctrl+Delete removes one and the context
// menu copies one. The menu's "Veiligheids- en gezondheidsplan" opens the risk library,
// own or Aboma; Insert › "V&G-plan (uitvoeringsfase) genereren uit de stamgegevens" shows
// the plan module with the items' risks, where Ctrl+Insert adds an empty risk and
// Ctrl+Delete asks before removing one. Judged from the X server's windows and pixels and the files written
// afterwards.

#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "free_table.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Without a document the menu bar is Bestand, Stamgegevens, …; with one Bestand, Bewerken,
// Beeld, Invoegen, ….
constexpr int stamgegevens_pad = 1, insert_pad = 3;
constexpr int item_directievoerder = 8, item_vgplan = 7;

class plans_road : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_sample_folders(data, settings);
        std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                           << "\ndefault=" << settings.string()
                           << "\n[formulieren]\nstamgegevens=1\n";
        fs::create_directories(work);
    }

    // A document to open goes first, the INI file after it.
    bool start(const QString& document = {})
    {
        QStringList args{QString::fromStdString("INI=" + ini.string())};
        if (!document.isEmpty()) args.prepend(document);
        return p.start(TARNOK_PROGRAM, args, work);
    }
    // Whether the program's window titled `title` went within 60 s.
    bool gone(const QString& title)
    {
        return eventually([&] { return x_screen::window_of(p.pid(), title, 0) == 0; }, 60000);
    }
    // Whether the window `w` of the program went from the screen within 60 s.
    bool gone(unsigned long w)
    {
        return eventually(
            [&] {
                const x_keyboard::tool_run ids = x_screen::run(
                    "xdotool", {"search", "--onlyvisible", "--pid", QString::number(p.pid()), ""});
                return ids.ok && !QString::fromStdString(ids.output)
                                      .split('\n', Qt::SkipEmptyParts)
                                      .contains(QString::number(w));
            },
            60000);
    }
    // The entry `sub` (from 0) of the submenu that the n-th item of pad `pad` opens; false
    // when a menu did not open.
    static bool submenu_item(int pad, int n, int sub)
    {
        QStringList keys = menu_keys(pad, n);
        keys << ">Return";
        for (int i = 0; i < sub; ++i)
            keys << "Down";
        keys << "Return";
        return walk_menu(keys);
    }
    void keep_shot(const QImage& img, const char* name)
    {
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            img.save(QString("%1/%2.png").arg(keep, name));
    }

    // The plan lines of a saved document in table order, "item number/package" of every
    // first row whose key ends in KP, the general ones first.
    static std::vector<std::string> plan_lines(const fs::path& document)
    {
        xbase::session s;
        xbase::open_options ro;
        ro.read_only = true;
        xbase::table& t = s.open(table_of(document), "doc", ro);
        t.set_order("zp1");
        std::vector<std::string> out;
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (key.size() > 2 && key.substr(key.size() - 2) == "KP" &&
                t.get("regelnr").as_number() == 1)
                out.push_back(text::left(key, 6) + " " +
                              text::alltrim(t.get("hoofdcode").as_string()) + "/" +
                              text::rtrim(t.get("wpakket").as_string()));
        }
        return out;
    }

    QTemporaryDir dir_;
    const fs::path root = dir_.path().toStdString();
    const fs::path data = root / "data";
    const fs::path settings = root / "settings";
    const fs::path work = root / "work";
    const fs::path ini = root / "tarnok.ini";
    real_program p{root / "run"};
};

TEST_F(plans_road, a_catalogue_code_dragged_onto_the_main_codes_is_kept_with_the_line)
{
    ASSERT_TRUE(start());
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    const QImage bare = x_screen::settled();
    p.menu_item(stamgegevens_pad, item_directievoerder);
    const unsigned long form =
        x_screen::window_of(p.pid(), "Stamgegevens keuringsplan directievoerder", 60000);
    ASSERT_NE(form, 0u) << "the menu item opened no window";
    // The window opens in its size of 600 by 450 pixels centred over the main window,
    // which fills the screen.
    QRect w(0, 0, 600, 450);
    const QImage opened = x_screen::drawn_over(bare, form, 60000);
    keep_shot(opened, "plan_opened");
    w.moveCenter(opened.rect().center());
    // The page "Hoofdcodes" (the third tab), then the explorer on the catalogue at the top
    // left; its first chapter dragged onto the grid of main codes in the right half of the
    // window.
    x_screen::click(w.left() + 154, w.top() + 43);
    const QImage codes_page = x_screen::changed_from(opened, w, 0.01, 60000);
    keep_shot(codes_page, "plan_codes_page");
    const unsigned long main_window = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    x_keyboard::focus(main_window);
    x_screen::press({"ctrl+F3"});
    // The explorer stands at the top left, its chapters where the drag starts.
    ASSERT_TRUE(p.window_shown("Verkenner", 120000)) << "no explorer";
    const QImage explorer = x_screen::changed_from(codes_page, QRect(0, 0, 320, 500), 0.3, 60000);
    keep_shot(explorer, "plan_explorer");
    const QPoint target(w.right() - 120, w.bottom() - 80);
    x_screen::move_to(140, 77);
    x_screen::run("xdotool", {"mousedown", "1"});
    QThread::msleep(300);
    x_screen::move_to(144, 79);
    QThread::msleep(300);
    for (int step = 1; step <= 8; ++step) {
        x_screen::move_to(144 + (target.x() - 144) * step / 8, 79 + (target.y() - 79) * step / 8);
        QThread::msleep(150);
    }
    x_screen::run("xdotool", {"mouseup", "1"});
    const QRect grid(w.left() + 340, w.top() + 120, w.width() - 360, w.height() - 140);
    const QImage dropped =
        x_screen::changed_from(explorer, grid.intersected(explorer.rect()), 0.002);
    keep_shot(dropped, "plan_dropped");
    EXPECT_GT(screen_judge::changed_share(explorer, dropped, grid.intersected(dropped.rect())),
              0.002)
        << "the grid of main codes shows no new code";
    // The explorer closed again, the window closed with its "Sluiten" (the first picture of
    // its toolbar), which writes.
    x_keyboard::focus(main_window);
    x_screen::press({"ctrl+F3"});
    ASSERT_TRUE(gone("Verkenner")) << "the explorer stays";
    x_screen::click(w.left() + 16, w.top() + 15);
    EXPECT_TRUE(gone("Stamgegevens keuringsplan directievoerder")) << "\"Sluiten\" left it open";
    keep_shot(x_screen::settled(), "plan_closed");
    x_keyboard::focus(main_window);
    EXPECT_EQ(p.end(), 0);

    // The code of the chapter, with its text, is the first line's (the sample's heading
    // "1"), after the shipped codes of 1.2 (older and 2015 earthwork) and 1.3.
    xbase::open_options ro;
    ro.read_only = true;
    auto links = xbase::table::open(data / "plandirh.dbf", ro);
    std::vector<std::string> rows;
    for (links->go_top(); !links->eof(); links->skip())
        rows.push_back(text::rtrim(links->get("volgnummer").as_string()) + ":" +
                       text::rtrim(links->get("hoofdcode").as_string()));
    ASSERT_EQ(rows.size(), 4u) << "no main code kept";
    EXPECT_EQ(rows[0], "1.2:22");
    EXPECT_EQ(rows[1], "1.2:71");
    EXPECT_EQ(rows[2], "1.3:3130");
    EXPECT_EQ(rows[3].substr(0, 2), "1:");
    EXPECT_EQ(rows[3].size(), 4u) << rows[3] << ": not a chapter's code";
}

TEST_F(plans_road, the_risk_library_opens_own_or_aboma_and_a_second_request_brings_it_forward)
{
    // With the outside library present the menu item is a choice of the two. The Aboma
    // library is another party's file, which this program only reads: it stands here as
    // that party delivers it.
    make_free_table(data / "vgaboma31.dbf",
                    "nummer C(16); knelpunt M; verantw M; maatregel M; overleggen M; "
                    "opmerking M; fase C(1); kop N(1)",
                    {{"1", "Aboma-risico", "", "", "", "", "U", 0.0}});
    make_free_table(data / "vgaboma32.dbf", "nummer C(16); hoofdcode C(22); tekst C(50)",
                    {{"1", "71", "Grond"}});
    ASSERT_TRUE(start());
    const unsigned long main_window = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    x_keyboard::focus(main_window);
    const QString own = "Stamgegevens veiligheids- en gezondheidsplan";
    const QString aboma = own + " Aboma";
    const fs::path marker = p.temp_folder() / "Aboma.raw";
    auto choose = [&](bool outside) {
        x_keyboard::focus(main_window);
        submenu_item(stamgegevens_pad, item_vgplan, outside ? 1 : 0);
    };

    choose(true);
    const unsigned long outside = x_screen::window_of(p.pid(), aboma, 60000);
    ASSERT_NE(outside, 0u) << "\"Aboma-stamgegevens\" opened no window";
    keep_shot(x_screen::settled(), "vgplan_aboma");
    EXPECT_TRUE(eventually([&] { return fs::exists(marker); }, 60000)) << "no marker written";

    // The own library asked for: the open screen comes forward, still the outside one.
    choose(false);
    EXPECT_TRUE(eventually([&] { return !fs::exists(marker); }, 60000))
        << "the marker stays after the own library was asked";
    keep_shot(x_screen::settled(), "vgplan_forward");
    EXPECT_EQ(x_screen::window_of(p.pid(), aboma, 2000), outside);
    x_screen::close_box(outside);
    EXPECT_TRUE(eventually([&] { return x_screen::window_of(p.pid(), own, 0) == 0; }, 60000))
        << "the screen did not close";

    // Now the own library opens, its caption without " Aboma".
    choose(false);
    const unsigned long mine = x_screen::window_of(p.pid(), own, 60000);
    ASSERT_NE(mine, 0u) << "\"Eigen stamgegevens\" opened no window";
    keep_shot(x_screen::settled(), "vgplan_own");
    EXPECT_EQ(x_screen::window_of(p.pid(), aboma, 1000), 0u) << "the own library shows Aboma";
    x_screen::close_box(mine);
    EXPECT_TRUE(gone(own)) << "the own library did not close";
    x_keyboard::focus(main_window);
    EXPECT_EQ(p.end(), 0);
}

TEST_F(plans_road, the_insert_menu_makes_the_plan_and_its_keys_add_and_ask_before_removing)
{
    const fs::path document = sample_document_in(work);
    ASSERT_TRUE(start("docs/voorbeeld.bst"));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    const unsigned long main_window = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    x_keyboard::focus(main_window);
    const QImage before = x_screen::settled();
    keep_shot(before, "vg_before");
    // Insert › "Veiligheids- en gezondheidsplan" (the third item from the end, before the
    // inspection plan and "Registratieformulieren") › its second item, the generation of
    // the execution phase.
    submenu_item(insert_pad, -3, 1);
    const QRect grid(0, 120, before.width(), before.height() - 160);
    const QImage made = x_screen::changed_from(before, grid, 0.01);
    keep_shot(made, "vg_made");
    EXPECT_GT(screen_judge::changed_share(before, made, grid), 0.01)
        << "the document shows nothing new";

    // A click on the label "Risico" of the first item's risk (the grid shows it at the
    // bottom of the screen, the layout being fixed on this screen), an empty risk added,
    // and the delete key's question declined.
    x_keyboard::focus(main_window);
    x_screen::click(395, 524);
    // Taken before or after the click: the caret it moves is too small to pass for a risk.
    const QImage on_risk = x_screen::settled();
    x_screen::press({"ctrl+Insert"});
    const QImage added = x_screen::changed_from(on_risk, grid, 0.002);
    keep_shot(added, "vg_added");
    EXPECT_GT(screen_judge::changed_share(on_risk, added, grid), 0.002) << "no risk added";
    x_screen::press({"ctrl+Delete"});
    ASSERT_TRUE(p.keyboard_in("Verwijderen")) << "no question before removing";
    keep_shot(x_screen::settled(), "vg_delete_question");
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone("Verwijderen")) << "Escape left the question open";
    x_keyboard::focus(main_window);
    EXPECT_EQ(p.end(), 0);

    // The saved document: the plan's mark, the library's risk and the one added by hand.
    xbase::open_options ro;
    ro.read_only = true;
    auto t = xbase::table::open(table_of(document), ro);
    std::vector<std::string> risks;
    bool marked = false;
    for (t->go_top(); !t->eof(); t->skip()) {
        const std::string key = text::rtrim(t->get("indicatief").as_string());
        if (t->get("bestekdeel").as_string() == "03" && key == "000002")
            marked = t->get("opmaakcode").as_string() == "V";
        if (key.ends_with("VG") && text::rtrim(t->get("hoofdcode").as_string()) == "1")
            risks.push_back(key + ":" + text::rtrim(t->get("wpakket").as_string()) + ":" +
                            text::rtrim(t->get("tekstrtf").as_string()));
    }
    EXPECT_TRUE(marked) << "the document is not marked as carrying a plan";
    // The catalogue item 010010 has the sample library's risk 1.1 of its main code 711010,
    // of the execution phase; the free items' main code 711099 has the execution risk 1.3
    // (its design-phase 1.2 is left out). The caret's item has the empty risk added by hand.
    std::sort(risks.begin(), risks.end());
    std::string all;
    for (const std::string& r : risks)
        all += r + "\n";
    ASSERT_EQ(risks.size(), 4u) << all;
    for (const char* wanted :
         {"010010VG:1.1:Instorten van de ontgraving", "010020VG:1.3:Instorten van de sleuf",
          "010030VG:1.3:Instorten van de sleuf"})
        EXPECT_NE(std::find(risks.begin(), risks.end(), wanted), risks.end()) << all;
    EXPECT_EQ(std::count_if(risks.begin(), risks.end(),
                            [](const std::string& r) { return r.ends_with("VG:2:"); }),
              1)
        << all;
}

// The sample's plan tables give the general lines 1, 1.1 and 1.2 (on group 22), the first
// item the inspector's 2.1 (once only) and 2.2, the other two 2.2; the screen positions
// are those of the sample in the plan module on a 1024 by 640 screen, the texts of 1.1,
// 1.2 and 2.1 taking two screen lines of 15 pixels each.
TEST_F(plans_road, a_plan_generated_from_the_insert_menu_is_extended_pruned_and_copied)
{
    const fs::path document = sample_document_in(work);
    ASSERT_TRUE(start("docs/voorbeeld.bst"));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    const unsigned long main_window = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    x_keyboard::focus(main_window);
    const QImage opened = x_screen::settled();
    keep_shot(opened, "kp_opened");
    // Invoegen › "Kwaliteits- en keuringsplan" (the last item but "Registratieformulieren")
    // › its first item.
    walk_menu(menu_keys(insert_pad, -2) << ">Right"
                                        << "Return");
    const QImage generated = x_screen::changed_from(opened, opened.rect(), 0.01);
    keep_shot(generated, "kp_generated");
    EXPECT_GT(screen_judge::changed_share(opened, generated, generated.rect()), 0.01)
        << "the document shows no plan";
    // The view stays where it was: the structure pane's "Deel 2.2" brings the plan's part
    // to the top, as a user goes there.
    x_screen::click(140, 230);
    const QImage part = x_screen::changed_from(generated, QRect(240, 110, 760, 480), 0.01);
    keep_shot(part, "kp_part");

    // "Kopie maken van deze regel" (the context menu's last item) twice on the plan line
    // 2.1 of "Ontgraven": the copies land below it.
    const QRect below_line(240, 285, 600, 120);
    for (int copy = 0; copy < 2; ++copy) {
        x_keyboard::focus(main_window);
        const QImage line = x_screen::settled();
        const int shown = x_screen::shown_windows();
        ASSERT_TRUE(x_screen::popup_after([] { x_screen::click(450, 284, 3); })) << "no line menu";
        if (copy == 0) keep_shot(x_screen::settled(), "kp_popup");
        x_screen::press({"Up"});
        x_screen::press({"Return"});
        ASSERT_TRUE(eventually([&] { return x_screen::shown_windows() <= shown; }, 60000))
            << "the line menu stays";
        x_screen::changed_from(line, below_line, 0.01, 60000);
    }
    const QImage copied = x_screen::changed_from(generated, below_line, 0.01);
    keep_shot(copied, "kp_copied");
    EXPECT_GT(screen_judge::changed_share(generated, copied, below_line), 0.01)
        << "no copy shows below the line";
    // Ctrl+Insert on the item "Aanvullen" (below the two copies) opens a number below its
    // plan line, which moves the lines below it down; the number is typed once that shows.
    auto new_number = [&](const char* number, const char* shot) {
        const QImage item = x_screen::settled();
        x_screen::click(395, 404);
        x_screen::press({"ctrl+Insert"});
        const QRect below_item(240, 410, 600, 60);
        ASSERT_GT(screen_judge::changed_share(
                      item, x_screen::changed_from(item, below_item, 0.01, 60000), below_item),
                  0.01)
            << "no number opened below the item's plan line";
        x_screen::run("xdotool", {"type", "--delay", "150", number});
        x_screen::press({"Return"});
        keep_shot(x_screen::settled(), shot);
    };
    new_number("1.5", "kp_added");
    // A number the item has already.
    new_number("2.2", "kp_taken");
    ASSERT_TRUE(p.dialog_keyboard()) << "a number the item has is not refused";
    const x_keyboard::tool_run refusal = x_screen::run("xdotool", {"getwindowfocus"});
    ASSERT_TRUE(refusal.ok);
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(std::stoul(refusal.output))) << "the refusal stays";
    // The program takes the keys and clicks in turn: Escape leaves the number before the
    // click goes to line 1.2.
    x_screen::press({"Escape"});
    keep_shot(x_screen::settled(), "kp_taken_closed");
    // Ctrl+Delete on line 1.2.
    x_screen::click(450, 194);
    x_screen::press({"ctrl+Delete"});
    ASSERT_TRUE(p.keyboard_in("Verwijderen")) << "no question before removing";
    keep_shot(x_screen::settled(), "kp_delete_question");
    x_screen::press({"Return"});
    EXPECT_TRUE(gone("Verwijderen")) << "Return left the question open";
    keep_shot(x_screen::settled(), "kp_deleted");
    x_keyboard::focus(main_window);
    EXPECT_EQ(p.end(), 0);
    // 1.2 removed, 1.5 added once and 2.2 not twice under "Aanvullen", and the copies of
    // 2.1 under "Ontgraven" with their counters.
    EXPECT_EQ(
        plan_lines(document),
        (std::vector<std::string>{"0      0/", "000000 1/1", "000000 1.1/1.1", "010010 2.1/2.1",
                                  "010010 2.1/2.1   1", "010010 2.1/2.1   2", "010010 2.2/2.2",
                                  "010020 1.5/1.5", "010020 2.2/2.2", "010030 2.2/2.2"}));
}

} // namespace
