#include "platform/crypto/signature.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>

namespace {

namespace fs = std::filesystem;

struct signature_test : ::testing::Test
{
    QTemporaryDir dir;
    fs::path root = dir.path().toStdString();
    fs::path file = root / "Install tarnokv8 8.1.2.exe";

    static bool openssl(const QStringList& args)
    {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start("openssl", args);
        return p.waitForFinished() && p.exitCode() == 0;
    }
    QString at(const char* name) const { return QString::fromStdString((root / name).string()); }
    // A key pair of the given algorithm ("RSA", "ED25519") and the file signed with it.
    void sign(const char* algorithm)
    {
        ASSERT_TRUE(openssl({"genpkey", "-algorithm", algorithm, "-out", at("key.pem")}));
        ASSERT_TRUE(openssl({"pkey", "-in", at("key.pem"), "-pubout", "-out", at("pub.pem")}));
        QStringList args = {"pkeyutl",
                            "-sign",
                            "-rawin",
                            "-inkey",
                            at("key.pem"),
                            "-in",
                            QString::fromStdString(file.string()),
                            "-out",
                            at("sig")};
        if (QString(algorithm) == "RSA")
            args << "-digest"
                 << "sha256";
        ASSERT_TRUE(openssl(args));
    }
};

TEST_F(signature_test, a_signed_file_passes_and_any_change_fails)
{
    std::ofstream(file, std::ios::binary) << "#!/bin/sh\necho installed > marker\n";
    for (const char* algorithm : {"RSA", "ED25519"}) {
        sign(algorithm);
        EXPECT_TRUE(crypto::verify_detached(file, root / "sig", root / "pub.pem")) << algorithm;
    }
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(12);
        f.put('X');
    }
    EXPECT_FALSE(crypto::verify_detached(file, root / "sig", root / "pub.pem")) << "tampered";
}

TEST_F(signature_test, missing_parts_or_another_key_fail)
{
    std::ofstream(file, std::ios::binary) << "installer";
    sign("ED25519");
    EXPECT_FALSE(crypto::verify_detached(file, root / "geen.sig", root / "pub.pem"));
    EXPECT_FALSE(crypto::verify_detached(file, root / "sig", root / "geen.pem"));
    EXPECT_FALSE(crypto::verify_detached(root / "weg.exe", root / "sig", root / "pub.pem"));
    std::ofstream(root / "empty.sig").close();
    EXPECT_FALSE(crypto::verify_detached(file, root / "empty.sig", root / "pub.pem"));
    fs::rename(root / "pub.pem", root / "old.pem");
    ASSERT_TRUE(openssl({"genpkey", "-algorithm", "ED25519", "-out", at("other.pem")}));
    ASSERT_TRUE(openssl({"pkey", "-in", at("other.pem"), "-pubout", "-out", at("pub.pem")}));
    EXPECT_FALSE(crypto::verify_detached(file, root / "sig", root / "pub.pem")) << "another key";
}

} // namespace
