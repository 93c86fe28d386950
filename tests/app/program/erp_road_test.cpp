// The ERP link's article import of the shipped program as the customer's nightly job starts
// it: `tarnokv8 IMP_SAP` fetches the article files from a loopback FTP server, rebuilds the
// sets from 10 up in the data folder and ends by itself, with no window left behind.

#include "real_program.h"
#include "x_screen.h"

#include "../sample_data_lock.h"
#include "platform/net/ftp_server.h"
#include "platform/xbase/table.h"
#include "x11/user_session.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

TEST(erp_road, imp_sap_rebuilds_the_sets_from_the_server_and_ends)
{
    ensure_core_application();
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const fs::path data = root / "data", local = root / "tavrik", ini = root / "tarnok.ini";
    {
        sample_data_lock lock;
        fs::copy(SAMPLE_DATA_DIR, data, fs::copy_options::recursive);
    }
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
    std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string() << "\n[klant]\nkramel=1\n[sap]\n"
                       << "sap_ftpadres=" << server.address() << "\nsap_ftpgebruiker=tavrik\n"
                       << "sap_ftpwachtwoord=nacht wachtwoord\nsap_ftpdir=artikelen/\n"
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

} // namespace
