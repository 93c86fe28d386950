/*
 * Runs download_and_start from fetch to launch, with a loopback server handing out a small shell
 * script as the installer. SetUp signs that script with a fresh key, and the context holds the
 * public half, so the tests can spoil the file, its signature or the key one at a time. Whether
 * the installer ran is read from a marker file it writes, the hints from a registry store in a
 * file, and the log message from the server's log. The openssl command must be installed.
 */
#include "app/procedures/update_install.h"

#include "../../platform/net/loopback_server.h"
#include "app/procedures/tarnokservice.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>

namespace {

namespace fs = std::filesystem;
// The name is used for the served file and for the copy in temp; its signature has the same name
// with ".sig" added.
const std::string installer = "Install tarnokv8 8.1.2.exe";

// The arguments go to the process as a list, without a shell, so the spaces in the installer's
// name need no quoting.
bool openssl(const QStringList& args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start("openssl", args);
    // waitForFinished is also false when the program cannot be started, so a missing openssl fails
    // SetUp.
    return p.waitForFinished() && p.exitCode() == 0;
}

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

struct install_test : ::testing::Test
{
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
    fs::path downloads = root / "server", temp = root / "temp", marker = root / "marker";
    std::unique_ptr<net_test::loopback> server;
    std::unique_ptr<tarnok::tarnokservice> service;
    std::unique_ptr<registry::store> reg;
    tarnok::install_context context;

    void SetUp() override
    {
        // An ofstream does not create folders; without them the script would silently not be
        // written.
        fs::create_directories(downloads);
        fs::create_directories(temp);
        // The installer: a script that leaves a marker; signed with the maker's key.
        std::ofstream(downloads / installer)
            << "#!/bin/sh\necho gestart > '" << marker.string() << "'\n";
        // The stream above was a temporary, closed at the end of its statement, so the script is
        // complete on disk before it is signed.
        ASSERT_TRUE(openssl({"genpkey", "-algorithm", "ED25519", "-out", q(root / "key.pem")}));
        ASSERT_TRUE(openssl(
            {"pkey", "-in", q(root / "key.pem"), "-pubout", "-out", q(root / "maker.pem")}));
        // Ed25519 signs the message itself, not a digest made beforehand, hence -rawin.
        ASSERT_TRUE(
            openssl({"pkeyutl", "-sign", "-rawin", "-inkey", q(root / "key.pem"), "-in",
                     q(downloads / installer), "-out", q(downloads / (installer + ".sig"))}));
        server = std::make_unique<net_test::loopback>("localhost", "", downloads.string());
        // Must precede the assignment of context, which copies the service pointer.
        make_service("/tarnokservice");
        reg = std::make_unique<registry::store>(root / "registry.ini");
        context = {service.get(),
                   temp,
                   root / "program",
                   root / "data/",
                   root / "maker.pem",
                   reg.get(),
                   true,
                   {},
                   {}};
    }
    // Replaces the service and renews the context's pointer to it, so a test can switch to another
    // path after SetUp.
    void make_service(const std::string& path)
    {
        tarnok::tarnokservice_settings s;
        s.url = server->url(path + "/service1.asmx?wsdl");
        s.ca_file = server->ca_file();
        s.tarnoklog = true;
        service = std::make_unique<tarnok::tarnokservice>(s);
        ASSERT_EQ(service->soapinit(), "");
        context.service = service.get();
    }
    bool started()
    {
        // The installer is a separate process, so its marker may come late. Success returns as
        // soon as the file exists; a test that expects no start waits the full five seconds.
        return QTest::qWaitFor([&] { return fs::exists(marker); }, 5000);
    }
    std::string sent() const
    {
        // The log includes the request bodies, which is why a test can search it for the text of
        // an element.
        std::ifstream in(server->log());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(install_test, a_signed_installer_is_fetched_hinted_logged_and_started)
{
    EXPECT_EQ(tarnok::download_and_start(installer, "Nieuwe versie installeren", context), "");
    EXPECT_TRUE(started());
    EXPECT_TRUE(fs::exists(temp / installer));
    const char* key = "Software\\WinRAR SFX";
    using registry::hive;
    EXPECT_EQ(reg->read_string(hive::current_user, key, "zoek de RAW Programmamap op a.u.b."),
              (root / "program").string());
    EXPECT_EQ(
        reg->read_string(hive::current_user, key, "zoek de Z&P Tarnok Programmamap op a.u.b."),
        (root / "program").string());
    // The context was given "data/"; the hint is stored without the closing slash.
    EXPECT_EQ(reg->read_string(hive::current_user, key, "datamap"), (root / "data").string());
    EXPECT_NE(sent().find("<tekst>Nieuwe versie installeren</tekst>"), std::string::npos);
}

TEST_F(install_test, a_tampered_or_unsigned_installer_is_deleted_and_not_started)
{
    const std::string refused =
        "De update is niet ondertekend door Zandrel & Pormis en wordt niet gestart.";
    // Appended after signing, so the signature no longer fits the file.
    std::ofstream(downloads / installer, std::ios::app) << "rm -rf /tmp/x\n";
    EXPECT_EQ(tarnok::download_and_start(installer, "x", context), refused);
    EXPECT_FALSE(fs::exists(temp / installer));
    EXPECT_FALSE(fs::exists(temp / (installer + ".sig")));

    // With the signature gone the fetch itself fails, giving another message than a signature that
    // does not match.
    fs::remove(downloads / (installer + ".sig"));
    EXPECT_EQ(tarnok::download_and_start(installer, "x", context),
              "De update kan niet opgehaald worden.");
    EXPECT_FALSE(fs::exists(temp / installer));

    // One wait after both attempts covers them together.
    EXPECT_FALSE(started());
    // Hints are thus written after the signature has been accepted, not before.
    EXPECT_EQ(reg->subkeys(registry::hive::current_user, "Software").size(), 0u)
        << "no hints for a refused installer";
}

TEST_F(install_test, only_https_is_fetched)
{
    // soapinit still succeeds under this path, so the refusal comes from the fetch.
    make_service("/http");
    EXPECT_EQ(tarnok::download_and_start(installer, "x", context),
              "De update kan niet opgehaald worden.");
    EXPECT_FALSE(fs::exists(temp / installer));
    EXPECT_FALSE(started());
}

TEST_F(install_test, no_key_installed_starts_nothing)
{
    // The file does not exist. Installer and signature are intact here, so the missing key alone
    // must stop the start.
    context.public_key = root / "geen.pem";
    EXPECT_NE(tarnok::download_and_start(installer, "x", context), "");
    EXPECT_FALSE(fs::exists(temp / installer));
    EXPECT_FALSE(started());
}

} // namespace
