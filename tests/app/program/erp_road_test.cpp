// The ERP link in the shipped program: `tarnokv8 IMP_SAP`, as the customer's nightly job
// starts it, fetches the article files from a loopback FTP server, rebuilds the sets from 10
// up in the data folder and ends by itself, with no window left behind; an activity typed
// before an item's text in the estimate's grid is the ERP activity of the tariff line
// dropped on it; and "Bestand" › "Tavrik-SAP-exportbestand verzenden..." sends the estimate,
// and once sent offers the next BW version and stores it on the server.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "estimate_entries.h"
#include "saved_document.h"

#include "../sample_data_lock.h"
#include "document/document_settings.h"
#include "document/fixed_document_host.h"
#include "document/locals.h"
#include "document/properties_general.h"
#include "document/row_plain_text.h"
#include "platform/net/ftp_server.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "x11/user_session.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

namespace fs = std::filesystem;

// `tarnokv8 IMP_SAP` as the customer's nightly job starts it, on the article file
// `articles` fetched from a loopback FTP server into `local`; the program's start and end.
struct imp_sap_run
{
    bool ended = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    unsigned long window = 0;
};

imp_sap_run import_articles(const fs::path& root, const fs::path& data, const fs::path& settings,
                            const fs::path& local, const std::string& articles)
{
    const fs::path ini = root / "imp_sap.ini";
    fs::create_directories(local);
    net_test::ftp_server server("tavrik", "nacht wachtwoord");
    fs::create_directories(server.root() / "artikelen");
    std::ofstream(server.root() / "artikelen" / "VOCABEHEER1.TXT", std::ios::binary) << articles;
    std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                       << "\ndefault=" << settings.string() << "\n[klant]\nkramel=1\n[sap]\n"
                       << "sap_ftpadres=" << server.address() << "\nsap_ftpgebruiker=tavrik\n"
                       << "sap_ftpwachtwoord=nacht wachtwoord\nsap_ftpdir=artikelen/\n"
                       << "sap_ftptls=0\n" // the stand-in server has no TLS
                       << "sap_ftpdoel=" << local.string() << "\n";
    QProcess p;
    QProcessEnvironment env = new_user_environment(root / "user");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(root.string()));
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(TARNOK_PROGRAM, {"imp_sap", QString::fromStdString("INI=" + ini.string())});
    imp_sap_run run;
    if (!p.waitForStarted()) return run;
    run.ended = p.waitForFinished(120000);
    run.status = p.exitStatus();
    run.code = p.exitCode();
    run.window = x_screen::window_of(p.processId(), "Z&P Tarnok", 500);
    return run;
}

TEST(erp_road, imp_sap_rebuilds_the_sets_from_the_server_and_ends)
{
    ensure_core_application();
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path data = root / "data", local = root / "tavrik";
    // A settings table of its own: the program writes its table at the end.
    const fs::path settings = root / "settings";
    copy_sample_folders(data, settings);
    const imp_sap_run run =
        import_articles(root, data, settings, local,
                        "BEGIN\r\n"
                        "A;1001;Zand;R1;Regio een;CS1;0007;Grondwerk;Grond;;;;12,50;m3;;\r\n"
                        "A;2001;Grind;R2;Regio twee;CS1;;;Steen;;;;8;ton;;\r\n"
                        "H;5001;Pakket;R1;Regio een;CS1;1200;Bestrating;Pakket;;;;300;;2;m2\r\n"
                        "P;1001;Zand;0.5;m3\r\n"
                        "END\r\n");
    ASSERT_TRUE(run.ended) << "the program ends by itself";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.window, 0u);

    std::set<double> sets;
    auto calcsets = xbase::table::open(data / "calcsets.dbf");
    for (long n = 1; n <= calcsets->reccount(); ++n) {
        calcsets->go(n);
        if (!calcsets->deleted()) sets.insert(calcsets->get("nummer").as_number());
    }
    EXPECT_TRUE(sets.contains(10) && sets.contains(11)) << "sets 10 and 11 made";
    std::multiset<std::string> numbers;
    auto elements = xbase::table::open(data / "_element.dbf");
    for (long n = 1; n <= elements->reccount(); ++n) {
        elements->go(n);
        if (!elements->deleted() && elements->get("calcset").as_number() == 10)
            numbers.insert(elements->get("nummer").as_string());
    }
    EXPECT_EQ(numbers.count("A    1001" + std::string(13, ' ')), 1u);
    EXPECT_EQ(numbers.count("A    5001" + std::string(13, ' ')), 1u);
    EXPECT_TRUE(fs::exists(local / "VOCABEHEER1.TXT"));
}

// The first row of part 23 whose key begins with `key`, in the saved document `document`;
// `field` of it, or "<none>".
std::string stored_field(const fs::path& document, const std::string& key, const char* field,
                         bool plain_text = false)
{
    xbase::session s;
    xbase::table& t = s.open(document, "doc", {.read_only = true});
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip())
        if (text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
            t.get("indicatief").as_string().starts_with(key))
            return plain_text ? tarnok::document::row_plain_text(t)
                              : text::rtrim(t.get(field).as_string());
    return "<none>";
}

// The activity typed before an item's text gives the tariff line dropped on it later its
// ERP activity and the activity's text; "Bestand" › "Tavrik-SAP-exportbestand
// verzenden..." sends the line the first time as version 01 without asking, and on an
// estimate sent before offers the next BW version and stores it on the server.
TEST(erp_road, the_file_menu_sends_the_next_bw_version)
{
    ensure_core_application();
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work", data = root / "data", settings = root / "settings",
                   ini = root / "tarnok.ini";
    copy_sample_folders(data, settings);
    // The article of the customer's file in set 10, its activity's text among its fields.
    const imp_sap_run imported = import_articles(
        root, data, settings, root / "tavrik",
        "BEGIN\r\nA;1001;Zand;R1;Regio een;CS1;0007;Grondwerk;Materiaal;;;;5;m3;;\r\nEND\r\n");
    ASSERT_TRUE(imported.ended && imported.code == 0) << "no articles imported";
    // The shipped sample bestek without an estimate, its network number entered in the
    // calculation's properties.
    copy_sample_files("Voorbeeldbestek", work / "docs", "voorbeeld");
    fs::path doc = work / "docs" / "voorbeeld.bst";
    {
        xbase::session s;
        xbase::table& t = s.open(doc, "doc", {.mode = xbase::open_mode::exclusive});
        tarnok::fixed_document_host host;
        host.alias = "doc";
        host.original = doc.string();
        tarnok::document_settings erp;
        erp.issap = true;
        erp.data_folder = data;
        tarnok::locals l(s, host, erp);
        l.Init();
        tarnok::general_properties entered = tarnok::read_general_properties(t, l, false);
        entered.netwerk = "4711";
        tarnok::write_general(t, l, entered, true);
    }
    net_test::ftp_server server("tavrik", "export wachtwoord");
    fs::create_directories(server.root() / "sap");
    fs::create_directories(server.root() / "bw");
    std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                       << "\ndefault=" << settings.string()
                       << "\n[klant]\nkramel=1\n[sap]\nsap_ftpadres=" << server.address()
                       << "\nsap_ftpgebruiker=tavrik\nsap_ftpwachtwoord=export wachtwoord\n"
                       << "sap_ftptls=0\n" // the stand-in server has no TLS
                       << "sap_ftpdir=sap/\nbw_ftpdir=bw/\n";
    const auto start = [&](real_program& p) {
        return p.start(
            TARNOK_PROGRAM,
            {QString::fromStdString(doc.string()), QString::fromStdString("INI=" + ini.string())},
            work);
    };
    const auto keep = [](const QImage& img, const std::string& name) {
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            img.save(QString(folder) + "/erp-" + QString::fromStdString(name) + ".png");
    };

    // The activity typed before the item's text, in its cell of the estimate's grid, where
    // the item's line shows its short text.
    {
        real_program p(root / "run");
        ASSERT_TRUE(start(p));
        ASSERT_TRUE(p.document_shown("voorbeeld"));
        x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
        ASSERT_TRUE(p.calculation_view());
        const QImage estimate = x_screen::settled();
        keep(estimate, "estimate");
        const QRect item_text(298, 471, 340, 16);
        const QImage typed = x_screen::typed_in_cell(estimate, item_text, "0007 ", {"Home"});
        keep(typed, "typed");
        EXPECT_GT(screen_judge::changed_share(estimate, typed, item_text), 0.02)
            << "the typed text did not show";
        p.menu_item(0, -1);
        EXPECT_TRUE(p.answer_save_question(60000)) << "the close asked nothing";
        EXPECT_EQ(p.exit_code(), 0);
    }
    doc = table_of(doc);
    ASSERT_EQ(stored_field(doc, "10001000", "tekst", true), "0007 Ontgraven")
        << "the typed activity is not kept";
    // The article dropped onto the item, two of its units typed on the new line.
    ASSERT_TRUE(enter_estimate(doc, data, {}, {{"100010", 10, "A    1001", 2}}));
    EXPECT_EQ(stored_field(doc, "100010CC", "sapactiv"), "0007");
    EXPECT_EQ(stored_field(doc, "100010CC", "saptekst"), "Grondwerk");

    const auto send = [&](real_program& p, const char* version, bool asked) {
        ASSERT_TRUE(start(p));
        p.menu_item(0, 5); // "Tavrik-SAP-exportbestand verzenden..."
        if (p.window_shown("Tavrik-elementen exporteren", 5000)) x_screen::press({"Escape"});
        keep(x_screen::settled(), std::string("export-menu-") + version);
        if (asked) {
            ASSERT_TRUE(p.keyboard_in("Tavrik-exportbestand verzenden")) << "no choice dialog";
            keep(x_screen::settled(), std::string("export-choice-") + version);
            x_screen::press({"Return"}); // "Doorgaan", the BW box checked
            ASSERT_TRUE(p.window_shown("BW-exportbestand versturen")) << "no closing message";
            EXPECT_TRUE(p.keyboard_in("BW-exportbestand versturen"));
        } else {
            ASSERT_TRUE(p.window_shown("Exportbestanden versturen")) << "no closing message";
            EXPECT_TRUE(p.keyboard_in("Exportbestanden versturen"));
        }
        x_screen::press({"Return"});
        const fs::path sent = server.root() / "bw" / ("4711_" + std::string(version) + ".csv");
        EXPECT_TRUE(eventually([&] { return fs::exists(sent); }));
        std::ifstream in(sent, std::ios::binary);
        const std::string bw{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(bw.find("\r\n4711;" + std::string(version) +
                          ";100010;001;0007;A;A;1001;Zand;m3;2,00;5,00;10,00;"),
                  std::string::npos)
            << bw;
        // The version sent is the document's to save: the close asks, and the next run
        // sends the one after it.
        p.menu_item(0, -1);
        EXPECT_TRUE(p.answer_save_question(60000)) << "the close asked nothing";
        EXPECT_EQ(p.exit_code(), 0);
    };
    {
        real_program p(root / "run");
        send(p, "01", false);
    }
    const fs::path sap = server.root() / "sap" / "vocaoperationeel4711.txt";
    ASSERT_TRUE(fs::exists(sap)) << "the first send stores both files";
    {
        // The line's article with the activity and the activity's text it took.
        std::ifstream in(sap, std::ios::binary);
        const std::string sent{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(sent.find(";100010;0007 Ontgraven;"), std::string::npos) << sent;
        EXPECT_NE(sent.find(";1001;0007;Grondwerk;2.00;m3;"), std::string::npos) << sent;
    }
    fs::remove(sap);
    for (const char* version : {"02", "03"}) {
        real_program p(root / "run");
        send(p, version, true);
        EXPECT_TRUE(fs::is_empty(server.root() / "sap")) << "only the BW box was checked";
    }
}

} // namespace
