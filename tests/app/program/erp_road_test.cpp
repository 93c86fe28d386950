// The ERP link in the shipped program: `tarnokv8 IMP_SAP`, as the customer's nightly job
// starts it, fetches the article files from a loopback FTP server, rebuilds the sets from 10
// up in the data folder and ends by itself, with no window left behind; and "Bestand" ›
// "Tavrik-SAP-exportbestand verzenden..." on an estimate sent once before offers the next
// BW version and stores it on the server.

#include "real_program.h"
#include "x_screen.h"

#include "saved_document.h"

#include "../sample_data_lock.h"
#include "document/document_settings.h"
#include "document/fixed_document_host.h"
#include "document/schema_upgrade.h"
#include "platform/net/ftp_server.h"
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

TEST(erp_road, imp_sap_rebuilds_the_sets_from_the_server_and_ends)
{
    ensure_core_application();
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path data = root / "data", local = root / "tavrik", ini = root / "tarnok.ini";
    // A settings table of its own: the program writes its table at the end.
    const fs::path settings = root / "settings";
    copy_sample_folders(data, settings);
    fs::create_directories(local);
    net_test::ftp_server server("tavrik", "nacht wachtwoord");
    fs::create_directories(server.root() / "artikelen");
    std::ofstream(server.root() / "artikelen" / "VOCABEHEER1.TXT", std::ios::binary)
        << "BEGIN\r\n"
           "A;1001;Zand;R1;Regio een;CS1;0007;Grondwerk;Grond;;;;12,50;m3;;\r\n"
           "A;2001;Grind;R2;Regio twee;CS1;;;Steen;;;;8;ton;;\r\n"
           "H;5001;Pakket;R1;Regio een;CS1;1200;Bestrating;Pakket;;;;300;;2;m2\r\n"
           "P;1001;Zand;0.5;m3\r\n"
           "END\r\n";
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
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(120000)) << "the program ends by itself";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(x_screen::window_of(p.processId(), "Z&P Tarnok", 500), 0u);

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

void add_line(xbase::table& t, const std::string& key, double line, const std::string& text,
              const std::string& code = {}, double quantity = 0, double price = 0)
{
    t.append_blank();
    t.set("bestekdeel", xbase::value(std::string("23")));
    t.set("indicatief", xbase::value(key));
    t.set("regelnr", xbase::value(line));
    t.set("tekst", xbase::value(text));
    t.set("tekstrtf", xbase::value(text));
    t.set("hoofdcode", xbase::value(code));
    t.set("hoeveelhd", xbase::value(quantity));
    t.set("prijs", xbase::value(price));
    if (!code.empty()) {
        t.set("eenheid", xbase::value(std::string("m3")));
        t.set("sapactiv", xbase::value(std::string("0007")));
        t.set("sapqual", xbase::value(std::string("A")));
        t.set("sapdisp", xbase::value(std::string("materiaal")));
    }
}

TEST(erp_road, the_file_menu_sends_the_next_bw_version)
{
    ensure_core_application();
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path work = root / "work", data = root / "data", settings = root / "settings",
                   ini = root / "tarnok.ini";
    copy_sample_folders(data, settings);
    const fs::path doc = sample_document_in(work);
    {
        // The customer's fields come with the upgrade the program runs when it opens the
        // document with the ERP link on ("kramel").
        xbase::session s;
        s.open(doc, "doc", {.mode = xbase::open_mode::exclusive});
        tarnok::fixed_document_host host;
        host.alias = "doc";
        tarnok::document_settings erp;
        erp.issap = true;
        erp.data_folder = data;
        tarnok::document::testbestek1(s, host, erp);
        xbase::table& t = s.get("doc");
        t.set_order("");
        bool network = false;
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string part = t.get("bestekdeel").as_string();
            if (part == "23") t.remove();
            if (part == "03" && text::rtrim(t.get("indicatief").as_string()) == "000026") {
                t.set("tekst", xbase::value(std::string("4711")));
                t.set("hoeveelhd", xbase::value(1.0));
                network = true;
            }
        }
        if (!network) {
            t.append_blank();
            t.set("bestekdeel", xbase::value(std::string("03")));
            t.set("indicatief", xbase::value(std::string("000026")));
            t.set("tekst", xbase::value(std::string("4711")));
            t.set("hoeveelhd", xbase::value(1.0));
        }
        add_line(t, "10    00", 0, "Grondwerk");
        add_line(t, "10001000", 0, "Ontgraven");
        add_line(t, "100010CC", 1, "Zand", "A    1001", 2, 5);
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
    const auto send_bw = [&](real_program& p, const char* version) {
        ASSERT_TRUE(p.start(
            TARNOK_PROGRAM,
            {QString::fromStdString(doc.string()), QString::fromStdString("INI=" + ini.string())},
            work));
        p.menu_item(0, 5); // "Tavrik-SAP-exportbestand verzenden..."
        if (p.window_shown("Tavrik-elementen exporteren", 5000)) x_screen::press({"Escape"});
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            x_screen::settled().save(QString(folder) + "/erp-export-menu.png");
        ASSERT_TRUE(p.keyboard_in("Tavrik-exportbestand verzenden")) << "no choice dialog";
        const QImage dialog = x_screen::settled();
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            dialog.save(QString(folder) + "/erp-export-choice-" + version + ".png");
        x_screen::press({"Return"}); // "Doorgaan", the BW box checked
        ASSERT_TRUE(p.window_shown("BW-exportbestand versturen")) << "no closing message";
        EXPECT_TRUE(p.keyboard_in("BW-exportbestand versturen"));
        x_screen::press({"Return"});
        const fs::path sent = server.root() / "bw" / ("4711_" + std::string(version) + ".csv");
        EXPECT_TRUE(eventually([&] { return fs::exists(sent); }));
        EXPECT_TRUE(fs::is_empty(server.root() / "sap")) << "only the BW box was checked";
        std::ifstream in(sent, std::ios::binary);
        const std::string bw{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(bw.find("\r\n4711;" + std::string(version) +
                          ";100010;001;0007;A;A;1001;Zand;m3;2,00;"),
                  std::string::npos)
            << bw;
    };
    real_program p(root / "run");
    send_bw(p, "02");
    // The version sent is the document's to save: the close asks, and the next run sends
    // the one after it.
    p.menu_item(0, -1);
    EXPECT_TRUE(p.answer_save_question(60000)) << "the close asked nothing";
    EXPECT_EQ(p.exit_code(), 0);
    real_program again(root / "run");
    send_bw(again, "03");
    again.end();
}

} // namespace
