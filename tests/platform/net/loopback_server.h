#pragma once
// The loopback servers of the web tests: an HTTPS server with a self-signed certificate
// made for the run (trusted only through its file), a CONNECT proxy that wants
// credentials, and a mail relay that offers STARTTLS with such a certificate. Each is the
// fixture script under /usr/bin/python3, ended with the test.

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace net_test {

class loopback
{
public:
    // A server whose certificate names `host_name` (and 127.0.0.1 when it is "localhost").
    // Files of `downloads` are served under /download/.
    explicit loopback(const std::string& host_name = "localhost", const std::string& log = {},
                      const std::string& downloads = {})
    {
        make_certificate(host_name);
        log_ = log.empty() ? dir_.filePath("service.log").toStdString() : log;
        start({cert(), key(), QString::fromStdString(log_.string()),
               QString::fromStdString(downloads.empty() ? dir_.path().toStdString() : downloads)});
    }
    // A mail relay that offers STARTTLS with a certificate for localhost and 127.0.0.1.
    struct smtp_relay
    {
    };
    explicit loopback(smtp_relay)
    {
        make_certificate("localhost");
        log_ = dir_.filePath("relay.log").toStdString();
        start({"--smtp", cert(), key(), QString::fromStdString(log_.string())});
    }
    // A mail relay that asks the log-in "user:password", offering STARTTLS or not.
    struct smtp_relay_with_login
    {
        std::string credentials;
        bool tls = true;
    };
    explicit loopback(const smtp_relay_with_login& r)
    {
        make_certificate("localhost");
        log_ = dir_.filePath("relay.log").toStdString();
        start({"--smtp", cert(), key(), QString::fromStdString(log_.string()),
               QString::fromStdString(r.credentials), r.tls ? "tls" : "plain"});
    }
    // A proxy that wants "user:password".
    loopback(const std::string& credentials, bool)
    {
        log_ = dir_.filePath("proxy.log").toStdString();
        start({"--proxy", QString::fromStdString(credentials), QString::fromStdString(log_)});
    }
    ~loopback()
    {
        server_.kill();
        server_.waitForFinished();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const
    {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& ca_file() const { return ca_file_; }
    const std::filesystem::path& log() const { return log_; }

private:
    QString cert() const { return dir_.filePath("cert.pem"); }
    QString key() const { return dir_.filePath("key.pem"); }
    void make_certificate(const std::string& host_name)
    {
        QString names = "subjectAltName=DNS:" + QString::fromStdString(host_name);
        if (host_name == "localhost") names += ",IP:127.0.0.1";
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                  key(), "-out", cert(), "-days", "1", "-subj",
                                  "/CN=" + QString::fromStdString(host_name), "-addext", names});
        openssl.waitForFinished();
        ca_file_ = cert().toStdString();
    }
    void start(QStringList args)
    {
        args.prepend(FIXTURES_DIR "/server.py");
        server_.start("/usr/bin/python3", args);
        server_.waitForReadyRead(10000);
        port_ = server_.readLine().trimmed().toInt();
    }

    QTemporaryDir dir_;
    QProcess server_;
    std::filesystem::path ca_file_, log_;
    int port_ = 0;
};

// A fixture whose suite shares one server, started at its first use and stopped when the
// suite ends: a server left running would outlive the test program with its folder.
class suite_loopback : public ::testing::Test
{
public:
    static loopback& server()
    {
        if (!server_) server_ = std::make_unique<loopback>();
        return *server_;
    }
    static void TearDownTestSuite() { server_.reset(); }

private:
    static inline std::unique_ptr<loopback> server_;
};

} // namespace net_test
