// The master-data imports of the shipped program as a user meets them: the Import submenu
// of "Extra" opens the import dialog of a type, which imports a supplier's price list into
// the chosen calculation set, and the program's own exchange file is read set by set. It
// is judged from the X server's pixels and from the tables of the data folder afterwards.

#include "label_ink.h"
#include "master_window_shape.h"
#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../sample_data_lock.h"
#include "platform/text/cp1252.h"
#include "platform/text/strings.h"
#include "platform/xbase/dbf_format.h"
#include "platform/xbase/table.h"
#include "platform/zip/archive.h"
#include "visi/loopback_service.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Without a document and the master-data right: "Bestand", "Extra", "Help"; in "Extra"
// the fifth item is the Import submenu.
constexpr int extra_pad = 1, item_importeren = 4;
constexpr int import_zp = 0, import_xcalc = 2, import_nre = 5, import_index = 10;

using master_window::box_shows;
using master_window::boxes_in_column;
using master_window::toolbar_button;
using x_screen::geometry_of;
using x_screen::window_titled;

std::string bytes_of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class imports_road : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_sample_data(data);
        new_supplier_set();
        if (HasFatalFailure()) return;
        std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string() << "\n";
        fs::create_directories(root / "work");
        ASSERT_TRUE(p.start(TARNOK_PROGRAM, {QString::fromStdString("INI=" + ini.string())},
                            root / "work"));
    }

    // Set 2 "leverancier" beside the sample's sets 0 and 1, made as a user with the
    // master-data right makes it: "Stamgegevens" › "Calculatie-sets", "Nieuw", the
    // description typed, "Sluiten".
    void new_supplier_set()
    {
        const fs::path own = root / "stamgegevens.ini";
        std::ofstream(own) << "[zoekpaden]\ndata=" << data.string()
                           << "\n[formulieren]\nstamgegevens=1\n";
        fs::create_directories(root / "work");
        real_program m(root / "sets");
        ASSERT_TRUE(m.start(TARNOK_PROGRAM, {QString::fromStdString("INI=" + own.string())},
                            root / "work"));
        x_keyboard::focus(window_titled(m.pid(), "Z&P Tarnok", 120000));
        const QImage before = x_screen::settled();
        m.menu_item(1, 1); // "Stamgegevens" › "Calculatie-sets"
        const unsigned long window = window_titled(m.pid(), "Stamgegevens calculatie-sets");
        ASSERT_NE(window, 0u) << "no calculation-set window";
        x_keyboard::focus(window);
        x_screen::drawn_over(before, window);
        const QRect w = geometry_of(window);
        const QImage shown = x_screen::settled();
        const QPoint nieuw = toolbar_button(shown, w, 1);
        x_screen::click(nieuw.x(), nieuw.y());
        const std::vector<QPoint> boxes =
            boxes_in_column(shown, w.left() + w.width() * 85 / 100, w.top() + 58, w.bottom());
        ASSERT_GE(boxes.size(), 2u) << "Nummer, Omschrijving";
        ASSERT_EQ(box_shows(boxes[0], "2"), "2") << "the new set is not number 2";
        x_screen::type_into(boxes[1], "leverancier");
        const QPoint sluiten = toolbar_button(shown, w, 0);
        x_screen::click(sluiten.x(), sluiten.y());
        ASSERT_TRUE(x_keyboard::wait_until(
            [&] { return window_titled(m.pid(), "Stamgegevens calculatie-sets", 0) == 0; }, 60000))
            << "Sluiten left the window open";
        ASSERT_EQ(m.end(), 0);
        xbase::open_options ro;
        ro.read_only = true;
        bool made = false;
        for (auto t = xbase::table::open(data / "calcsets.dbf", ro); !t->eof(); t->skip(1))
            made = made || (t->get("nummer").as_number() == 2 &&
                            text::alltrim(t->get("omschrijf").as_string()) == "leverancier");
        ASSERT_TRUE(made) << "set 2 \"leverancier\" was not stored";
    }

    void type_own_index_code();
    // Extra › Importeren › the n-th item, through the keyboard; with the master-data right
    // "Stamgegevens" stands before "Extra".
    void import_item(int n)
    {
        x_keyboard::focus(window_titled(p.pid(), "Z&P Tarnok", 120000));
        QStringList keys{"alt"};
        for (int i = 0; i < extra_pad + (master_data_right ? 1 : 0); ++i)
            keys << "Right";
        keys << ">Down";
        for (int i = 0; i < item_importeren; ++i)
            keys << "Down";
        keys << ">Right";
        for (int i = 0; i < n; ++i)
            keys << "Down";
        keys << "Return";
        walk_menu(keys);
    }
    // The file dialog of that title answered with the file; an Enter more while the name
    // field's completer took the first.
    void answer_file(const QString& title, const fs::path& file)
    {
        const unsigned long dialog = window_titled(p.pid(), title, 60000);
        ASSERT_NE(dialog, 0u) << "no file dialog " << title.toStdString();
        ASSERT_TRUE(x_screen::has_keyboard(dialog, 120000))
            << "the file dialog " << title.toStdString() << " did not take the keyboard";
        x_screen::type(QString::fromStdString(file.string()));
        x_screen::press({"Return"});
        for (int i = 0; i < 3 && window_titled(p.pid(), title, 1000) == dialog; ++i)
            x_screen::press({"Return"});
    }
    // The text rows of a window as the screen shows them.
    int text_rows(unsigned long window)
    {
        QRect r = geometry_of(window);
        r.adjust(4, 4, -4, -4);
        return static_cast<int>(screen_judge::text_bands(x_screen::settled(), r).size());
    }
    bool gone(unsigned long window)
    {
        return x_keyboard::wait_until(
            [&] {
                return x_screen::run("xdotool", {"getwindowname", QString::number(window)}).ok ==
                           false ||
                       window_titled(p.pid(), title_of(window), 0) != window;
            },
            120000);
    }
    static QString title_of(unsigned long window)
    {
        return QString::fromStdString(
                   x_screen::run("xdotool", {"getwindowname", QString::number(window)}).output)
            .trimmed();
    }
    void keep_shot(const char* name)
    {
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            x_screen::shot().save(QString("%1/imports-%2.png").arg(keep, name));
    }
    std::map<std::string, std::string> element_files()
    {
        return {{"dbf", bytes_of(data / "_element.dbf")},
                {"fpt", bytes_of(data / "_element.fpt")}};
    }
    // Read from a copy: a test that opened the master table itself would be another user
    // holding it, and an import that starts meanwhile refuses "tables in use". A copy
    // taken halfway through a write reads as nothing yet.
    std::vector<std::string> numbers_of_set(double set)
    {
        const fs::path peek = root / "peek";
        fs::create_directories(peek);
        std::vector<std::string> out;
        try {
            for (const char* ext : {".dbf", ".fpt", ".cdx"})
                if (fs::exists(data / (std::string("_element") + ext)))
                    fs::copy_file(data / (std::string("_element") + ext),
                                  peek / (std::string("_element") + ext),
                                  fs::copy_options::overwrite_existing);
            xbase::open_options ro;
            ro.read_only = true;
            auto t = xbase::table::open(peek / "_element.dbf", ro);
            for (t->go_top(); !t->eof(); t->skip(1))
                if (t->get("calcset").as_number() == set) {
                    std::string n = t->get("nummer").as_string();
                    out.push_back(n.substr(0, n.find_last_not_of(' ') + 1));
                }
        } catch (const std::exception&) {
            return {};
        }
        return out;
    }

    QTemporaryDir dir_;
    const fs::path root = dir_.path().toStdString();
    const fs::path data = root / "data";
    const fs::path ini = root / "tarnok.ini";
    bool master_data_right = false;
    real_program p{root / "run"};
};

TEST_F(imports_road, the_dialog_shows_the_warnings_of_its_type_and_escape_closes_it)
{
    import_item(import_nre);
    const unsigned long nre = window_titled(p.pid(), "Importeren NRE tarieven");
    ASSERT_NE(nre, 0u) << "no import dialog for NRE";
    const int nre_rows = text_rows(nre);
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(nre));
    import_item(import_xcalc);
    const unsigned long xcalc = window_titled(p.pid(), "Importeren XCalc tarieven");
    ASSERT_NE(xcalc, 0u) << "no import dialog for XCalc";
    keep_shot("xcalc");
    // XCalc's first warning stands above the second, which is NRE's one warning line.
    EXPECT_GT(text_rows(xcalc), nre_rows);
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(xcalc)) << "Escape left the dialog open";
    EXPECT_EQ(p.end(), 0);
}

TEST_F(imports_road, a_price_list_replaces_the_chosen_set_and_a_picture_changes_nothing)
{
    // 20000 articles in 40 groups, long enough to see the progress window move. Hand-made:
    // the supplier's NRE price list; the program only reads such lists.
    std::string list;
    for (int i = 0; i < 20000; ++i)
        list += std::to_string(100 + i / 500) + "|Groep ë|A" + std::to_string(100000 + i) +
                "|Artikel €|" + std::to_string(i) + ",50|st\r\n";
    std::ofstream(root / "artikelen.txt", std::ios::binary) << text::to_cp1252(list);
    import_item(import_nre);
    ASSERT_NE(window_titled(p.pid(), "Importeren NRE tarieven"), 0u);
    x_screen::press({"End"}); // the last set, 2
    x_screen::press({"Return"});
    answer_file("Openen", root / "artikelen.txt");
    // The screen while the import runs: the bar of the progress window moves between
    // shots, until the done message shows.
    std::vector<QImage> shots;
    QElapsedTimer t;
    t.start();
    unsigned long done = 0;
    while ((done = window_titled(p.pid(), "Tarnok", 0)) == 0 && t.elapsed() < 120000)
        shots.push_back(x_screen::shot());
    ASSERT_NE(done, 0u) << "no done message";
    keep_shot("nre-done");
    int moved = 0;
    for (std::size_t i = 1; i < shots.size(); ++i)
        if (screen_judge::changed_share(shots[i - 1], shots[i], shots[i].rect()) > 0) ++moved;
    EXPECT_GE(moved, 2) << shots.size() << " shots while importing";
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
        for (std::size_t i = 0; i < shots.size(); i += 10)
            shots[i].save(QString("%1/imports-nre-%2.png").arg(keep).arg(i));
    x_screen::press({"Return"});
    const std::vector<std::string> set2 = numbers_of_set(2);
    ASSERT_EQ(set2.size(), 20000u + 40u) << "the articles and a heading per group";
    EXPECT_EQ(set2[0], "100");
    EXPECT_EQ(set2[1], "A100000");
    EXPECT_EQ(numbers_of_set(0).size(), 6u);

    // A picture under the list's name: said, and the tables stay as they are.
    const auto before = element_files();
    fs::copy_file(ICON_FILE, root / "artikelen.txt", fs::copy_options::overwrite_existing);
    import_item(import_nre);
    ASSERT_NE(window_titled(p.pid(), "Importeren NRE tarieven"), 0u);
    x_screen::press({"Return"});
    answer_file("Openen", root / "artikelen.txt");
    ASSERT_NE(window_titled(p.pid(), "Tarnok", 60000), 0u) << "no message";
    keep_shot("nre-picture");
    x_screen::press({"Return"});
    EXPECT_EQ(element_files(), before);
    EXPECT_EQ(p.end(), 0);
}

TEST_F(imports_road, xcalc_resources_are_added_to_the_chosen_set_from_a_copy)
{
    // An XCalc folder: bron.dbf with the version byte XCalc leaves, beside an estimate.
    // Hand-made: XCalc, another party's package, writes these tables.
    const fs::path folder = root / "xcalc";
    fs::create_directories(folder);
    const fs::path bron = folder / "bron.dbf";
    xbase::table::create(bron, xbase::parse_field_list(
                                   "rbrkode C(10); romschr C(40); reenh C(4); reenhpr N(10,2)"));
    {
        auto t = xbase::table::open(bron);
        for (const auto& [code, text] : std::vector<std::pair<std::string, std::string>>{
                 {"A.100", "Grondwerker"}, {"M200", "Kraan"}}) {
            t->append_blank();
            t->set("rbrkode", xbase::value(code));
            t->set("romschr", xbase::value(text));
            t->set("reenh", xbase::value("uur"));
            t->set("reenhpr", xbase::value(50.0));
        }
    }
    {
        std::string bytes = bytes_of(bron);
        bytes[0] = 0x04;
        std::ofstream(bron, std::ios::binary) << bytes;
    }
    std::ofstream(folder / "Begrpst.dbf", std::ios::binary) << "geen tabel";
    auto sums = [&] {
        std::map<std::string, QByteArray> out;
        for (const auto& f : fs::directory_iterator(folder)) {
            const std::string b = bytes_of(f.path());
            out[f.path().filename().string()] =
                QCryptographicHash::hash(QByteArray::fromStdString(b), QCryptographicHash::Sha256);
        }
        return out;
    };
    const auto before = sums();
    import_item(import_xcalc);
    ASSERT_NE(window_titled(p.pid(), "Importeren XCalc tarieven"), 0u);
    x_screen::press({"Home"}); // set 0, then set 1
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    answer_file("Openen", bron);
    const unsigned long done = window_titled(p.pid(), "Tarnok", 60000);
    ASSERT_NE(done, 0u) << "no done message";
    keep_shot("xcalc-done");
    const QImage said = label_ink("Klaar met importeren XCalc bronbestand", root);
    const QRect box = geometry_of(done);
    EXPECT_TRUE(shows(
        x_screen::settled_when([&](const QImage& now) { return shows(now, box, said); }, 60000),
        box, said))
        << "the done message does not say the source file was imported";
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(done));
    // One box: the done message. A table the import refused would show its own box first.
    EXPECT_EQ(window_titled(p.pid(), "Tarnok", 2000), 0u) << "a second message";
    EXPECT_EQ(numbers_of_set(1), (std::vector<std::string>{"A", "A100", "M", "M200"}));
    EXPECT_EQ(sums(), before);
    EXPECT_EQ(p.end(), 0);
}

TEST_F(imports_road, the_own_exchange_file_is_asked_for_set_by_set)
{
    const fs::path file = root / "stam.xml";
    // Hand-made: two sets in one file, which the format carries; the program's element
    // export writes one set a file.
    std::ofstream(file) << "<tarnok-impex-v2.3 datum=\"2026-12-28\">"
                           "<calcset id=\"1\" naam=\"een\"><niveau id=\"00\"><element>"
                           "<elementNummer>E1</elementNummer><numeriek><prijs>1</prijs>"
                           "</numeriek></element></niveau></calcset>"
                           "<calcset id=\"2\" naam=\"twee\"><niveau id=\"00\"><element>"
                           "<elementNummer>E2</elementNummer><numeriek><prijs>2</prijs>"
                           "</numeriek></element></niveau></calcset></tarnok-impex-v2.3>";
    import_item(import_zp);
    answer_file("Z&P Tarnok Stamgegevens-bestand importeren", file);
    for (int set = 0; set < 2; ++set) {
        const unsigned long asked =
            window_titled(p.pid(), "Z&P Tarnok Stamgegevens-bestand importeren", 120000);
        ASSERT_NE(asked, 0u) << "no question for set " << set + 1;
        keep_shot(set == 0 ? "zp-set1" : "zp-set2");
        x_screen::press({"Return"}); // Ja
        ASSERT_TRUE(gone(asked));
    }
    const unsigned long closing = window_titled(p.pid(), "Z&P Tarnok Stamgegevens", 120000);
    ASSERT_NE(closing, 0u) << "no closing question";
    keep_shot("zp-closing");
    x_screen::press({"Return"}); // Ja: the file goes
    EXPECT_TRUE(x_keyboard::wait_until([&] { return !fs::exists(file); }, 60000));
    EXPECT_EQ(numbers_of_set(1), (std::vector<std::string>{"E1"}));
    EXPECT_EQ(numbers_of_set(2), (std::vector<std::string>{"E2"}));
    EXPECT_EQ(p.end(), 0);
}

// Index tables of the layouts the publisher delivers: codes, and values of March 2011.
// Hand-made: the publisher writes them; the program only imports them.
void index_tables(const fs::path& folder, const std::string& codes_file,
                  const std::string& values_file, const std::vector<std::string>& codes,
                  const std::string& waarde)
{
    xbase::table::create(folder / codes_file,
                         xbase::parse_field_list("indexcode C(2); kort1 C(10); kort2 C(10); "
                                                 "kort C(20); lang C(60)"));
    xbase::table::create(folder / values_file,
                         xbase::parse_field_list("indexcode C(2); jaar C(4); maandnr N(2); "
                                                 "waarde C(10)"));
    auto c = xbase::table::open(folder / codes_file);
    auto v = xbase::table::open(folder / values_file);
    for (const std::string& code : codes) {
        c->append_blank();
        c->set("indexcode", xbase::value(code));
        c->set("lang", xbase::value("index " + code));
        v->append_blank();
        v->set("indexcode", xbase::value(code));
        v->set("jaar", xbase::value("2011"));
        v->set("maandnr", xbase::value(3.0));
        v->set("waarde", xbase::value(waarde));
    }
}

std::vector<std::string> index_rows(const fs::path& file)
{
    xbase::open_options ro;
    ro.read_only = true;
    auto t = xbase::table::open(file, ro);
    std::vector<std::string> out;
    for (t->go_top(); !t->eof(); t->skip(1)) {
        std::string code = t->get("indexcode").as_string();
        out.push_back(code.substr(0, code.find_last_not_of(' ') + 1));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The user's own index code as a user makes it beside the codes the data folder ships:
// with the master-data right, "Stamgegevens" › "Indexcijfers risicoregeling"; on its
// Details page "Nieuw" gives the first free code, typed over as 55; on the page "Lijst"
// the code chosen, the last, and "Nieuw" gives it a figure of this year. The program runs
// on with the right.
void imports_road::type_own_index_code()
{
    using namespace master_window;
    std::vector<std::string> codes = index_rows(data / "stanpl50.dbf");
    std::vector<std::string> figures = index_rows(data / "stanpl51.dbf");
    std::string free;
    for (int n = 1; n <= 99 && free.empty(); ++n) {
        const std::string code = (n < 10 ? "0" : "") + std::to_string(n);
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) free = code;
    }
    ASSERT_TRUE(std::find(codes.begin(), codes.end(), "55") == codes.end());
    ASSERT_EQ(p.end(), 0);
    std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                       << "\n[formulieren]\nstamgegevens=1\n";
    ASSERT_TRUE(
        p.start(TARNOK_PROGRAM, {QString::fromStdString("INI=" + ini.string())}, root / "work"));
    master_data_right = true;
    x_keyboard::focus(window_titled(p.pid(), "Z&P Tarnok", 120000));
    const QImage before = x_screen::settled();
    // "Stamgegevens" stands second; the risk scheme's figures follow the six code tables.
    ASSERT_TRUE(p.menu_item(1, 6));
    const unsigned long window =
        window_titled(p.pid(), "Stamgegevens indexcijfers risicoregeling", 60000);
    ASSERT_NE(window, 0u) << "the menu item opened no window";
    x_keyboard::focus(window);
    x_screen::drawn_over(before, window);
    const QRect w = geometry_of(window);
    const QImage shown = x_screen::settled();
    keep_shot("index-window");
    const QPoint nieuw = toolbar_button(shown, w, 1);
    const std::vector<QPoint> boxes =
        boxes_in_column(shown, w.left() + w.width() * 85 / 100, w.top() + 58, w.bottom());
    ASSERT_GE(boxes.size(), 3u) << "Indexcode, Korte omschrijving, Lange omschrijving";
    x_screen::click(nieuw.x(), nieuw.y());
    ASSERT_EQ(box_shows(boxes[0], free), free);
    x_screen::type_into(boxes[0], "55");
    x_screen::type_into(boxes[2], "index 55");
    EXPECT_EQ(box_shows(boxes[0], "55"), "55");
    // "Lijst", the page tab beside "Details": the code chosen in the first selector, where
    // it comes last.
    x_screen::click(w.left() + 86, w.top() + 42);
    QThread::msleep(800);
    keep_shot("index-list");
    const QImage list = x_screen::settled();
    const std::vector<QPoint> selectors =
        boxes_in_column(list, w.left() + w.width() / 8, w.top() + 58, w.top() + 120);
    ASSERT_FALSE(selectors.empty()) << "no code selector on the list page";
    x_screen::click(selectors[0].x(), selectors[0].y());
    QThread::msleep(500);
    x_screen::press({"End", "Return"});
    QThread::msleep(500);
    x_screen::click(nieuw.x(), nieuw.y());
    QThread::msleep(800);
    keep_shot("index-figure");
    x_screen::click(toolbar_button(shown, w, 0).x(), toolbar_button(shown, w, 0).y());
    EXPECT_TRUE(x_keyboard::wait_until(
        [&] { return window_titled(p.pid(), "Stamgegevens indexcijfers risicoregeling", 0) == 0; },
        60000))
        << "Sluiten left the window open";
    codes.push_back("55");
    figures.push_back("55");
    std::sort(codes.begin(), codes.end());
    std::sort(figures.begin(), figures.end());
    ASSERT_EQ(index_rows(data / "stanpl50.dbf"), codes);
    ASSERT_EQ(index_rows(data / "stanpl51.dbf"), figures) << "no figure of 55";
}

// The codes each once, in order.
std::vector<std::string> each_once(std::vector<std::string> codes)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

TEST_F(imports_road, the_index_import_keeps_the_users_code_and_a_damaged_delivery_changes_nothing)
{
    // The user's code "55" beside the publisher's shipped ones (below "50"), typed in the
    // program's own window.
    ASSERT_NO_FATAL_FAILURE(type_own_index_code());
    const fs::path delivery = root / "levering";
    fs::create_directories(delivery);
    index_tables(delivery, "stanpl40.dbf", "stanpl41.dbf", {"01", "02", "03", "09"}, "123,45");

    import_item(import_index);
    answer_file("Kies het bestand stanpl40.dbf", delivery / "stanpl40.dbf");
    ASSERT_NE(window_titled(p.pid(), "Tarnok", 60000), 0u) << "no done message";
    keep_shot("index-done");
    x_screen::press({"Return"});
    // The publisher's codes are the delivery's now; the user's stays, with its figure.
    const std::vector<std::string> kept{"01", "02", "03", "09", "55"};
    EXPECT_EQ(index_rows(data / "stanpl50.dbf"), kept);
    // The figures' codes, each once: a shipped code has a figure for each month.
    EXPECT_EQ(each_once(index_rows(data / "stanpl51.dbf")), kept);

    // A damaged stanpl41: said, and both tables stay byte for byte.
    const std::string codes = bytes_of(data / "stanpl50.dbf");
    const std::string values = bytes_of(data / "stanpl51.dbf");
    std::ofstream(delivery / "stanpl41.dbf", std::ios::binary | std::ios::trunc) << "kapot";
    import_item(import_index);
    answer_file("Kies het bestand stanpl40.dbf", delivery / "stanpl40.dbf");
    const unsigned long message = window_titled(p.pid(), "Tarnok", 60000);
    ASSERT_NE(message, 0u) << "no message";
    keep_shot("index-damaged");
    x_screen::press({"Return"});
    ASSERT_TRUE(gone(message));
    EXPECT_EQ(bytes_of(data / "stanpl50.dbf"), codes);
    EXPECT_EQ(bytes_of(data / "stanpl51.dbf"), values);
    EXPECT_EQ(p.end(), 0);
}

} // namespace

// The publisher's cost data by web service: Extra › Importeren › "Elsevier Bouwkosten
// Online..." on the stand-in of the maker's service (tests/visi/fixtures/library_server.py)
// logs in, downloads the account's archive, asks the dots question and fills the set.
namespace {

constexpr int import_elsevierweb = 7;

TEST_F(imports_road, the_web_import_logs_in_asks_the_dots_question_and_fills_the_set)
{
    const fs::path service = root / "dienst";
    fs::create_directories(service / "inhoud");
    std::ofstream(service / "inhoud" / "GWW01_Product.xml")
        << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Product><NormenEnPrijzenDeel>"
           "<Hoofdstuk Code=\"22\"><Titel>Riolering</Titel><Paragraaf Code=\"22.01\"><Titel>B"
           "</Titel><SubParagraaf Code=\"22.01.01\"><Titel>Beton</Titel><Regel><Code>02201"
           "</Code><Eenheid>m</Eenheid><Omschrijving>Buis</Omschrijving><ApplPrijs>10,00"
           "</ApplPrijs></Regel></SubParagraaf></Paragraaf></Hoofdstuk></NormenEnPrijzenDeel>"
           "</Product>";
    {
        auto w = zipfile::writer::create(service / "jan.zip");
        ASSERT_TRUE(w && w->add(service / "inhoud" / "GWW01_Product.xml") && w->close());
    }
    std::ofstream(service / "jan.xml")
        << "<productinfo error=\"\" url=\"http://127.0.0.1:PORT/archief/jan.zip\">"
           "<product code=\"GWW01\" error=\"\"/></productinfo>";
    visi_test::loopback_service server("library_server.py", "map.txt", service.string());
    ASSERT_EQ(p.end(), 0); // started again with the service's address
    std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                       << "\n[calc]\nreedwebservice=" << server.url("/wsdl") << "\n";
    ASSERT_TRUE(
        p.start(TARNOK_PROGRAM, {QString::fromStdString("INI=" + ini.string())}, root / "work"));

    import_item(import_elsevierweb);
    ASSERT_NE(window_titled(p.pid(), "Importeren SDU Bouwkosten Online"), 0u);
    x_screen::press({"End"}); // the last set, 2
    x_screen::press({"Return"});
    const unsigned long login = window_titled(p.pid(), "Bouwdata Online inloggen", 60000);
    ASSERT_NE(login, 0u) << "no log-in asked";
    ASSERT_TRUE(x_screen::has_keyboard(login, 60000)) << "the log-in has no keyboard";
    const QPoint fields = geometry_of(login).topLeft();
    x_screen::type_into(fields + QPoint(195, 20), "jan");
    x_screen::type_into(fields + QPoint(195, 48), "geheim");
    keep_shot("web-log-in");
    x_screen::press({"Return"});
    // The question bears the product name alone (the download's progress window, whose
    // caption begins with it, may still show).
    unsigned long dots = 0;
    x_keyboard::wait_until(
        [&] {
            const auto r =
                x_screen::run("xdotool", {"search", "--onlyvisible", "--pid",
                                          QString::number(p.pid()), "--name", "^Bouwdata Online"});
            for (const QString& id : QString::fromStdString(r.output).split('\n'))
                if (!id.trimmed().isEmpty() &&
                    title_of(id.trimmed().toULong()) == "Bouwdata Online")
                    dots = id.trimmed().toULong();
            return dots != 0;
        },
        120000);
    ASSERT_NE(dots, 0u) << "no dots question; service: " << server.log();
    keep_shot("web-dots");
    EXPECT_GE(text_rows(dots), 3) << "the question's three lines";
    // Enter takes the question's default, "Nee": the numbers keep their dots.
    x_keyboard::focus(dots);
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(dots));
    EXPECT_TRUE(x_keyboard::wait_until(
        [&] {
            const auto n = numbers_of_set(2);
            return std::find(n.begin(), n.end(), "22.01.01 02201") != n.end();
        },
        120000))
        << server.log();
    EXPECT_EQ(numbers_of_set(2),
              (std::vector<std::string>{"22", "22.01", "22.01.01", "22.01.01 02201"}));
    // Once the set is written, no progress window of the import is left on the screen: the
    // empty main window's middle is its background alone.
    const bool bare = x_keyboard::wait_until(
        [&] {
            const QImage shot = x_screen::settled();
            const QRect middle(shot.width() / 4, shot.height() / 4, shot.width() / 2,
                               shot.height() / 2);
            const QRgb background = shot.pixel(middle.topLeft());
            for (int y = middle.top(); y <= middle.bottom(); y += 4)
                for (int x = middle.left(); x <= middle.right(); x += 4)
                    if (shot.pixel(x, y) != background) return false;
            return true;
        },
        120000);
    keep_shot(bare ? "web-written" : "web-left-over");
    EXPECT_TRUE(bare) << "a window left over the main window; the program shows:"
                      << p.shown_titles();
    EXPECT_NE(server.log().find("SOAP /soap getproduct jan"), std::string::npos) << server.log();
    EXPECT_EQ(p.end(), 0);
}

} // namespace
