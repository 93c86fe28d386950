#pragma once
// The FTP server of the tests: the fixture script under /usr/bin/python3 with one user and
// a folder of its own, on a free port of 127.0.0.1, ended with the test. With `tls` it
// wants TLS before the log-in, under a certificate made for the run.

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace net_test {

class ftp_server
{
public:
    explicit ftp_server(const std::string& user = "gebruiker",
                        const std::string& password = "geheim wachtwoord", bool tls = false)
    {
        root_ = dir_.filePath("root").toStdString();
        std::filesystem::create_directories(root_);
        log_ = dir_.filePath("ftp.log").toStdString();
        QStringList args{FTP_FIXTURE, QString::fromStdString(root_.string()),
                         QString::fromStdString(user), QString::fromStdString(password),
                         QString::fromStdString(log_.string())};
        if (tls) {
            const QString cert = dir_.filePath("cert.pem"), key = dir_.filePath("key.pem");
            QProcess openssl;
            openssl.setStandardOutputFile(QProcess::nullDevice());
            openssl.setStandardErrorFile(QProcess::nullDevice());
            openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                                      key, "-out", cert, "-days", "1", "-subj", "/CN=localhost",
                                      "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
            openssl.waitForFinished();
            ca_file_ = cert.toStdString();
            args << cert << key;
        }
        server_.start("/usr/bin/python3", args);
        server_.waitForReadyRead(10000);
        port_ = server_.readLine().trimmed().toInt();
    }
    ~ftp_server()
    {
        server_.kill();
        server_.waitForFinished();
    }
    ftp_server(const ftp_server&) = delete;
    ftp_server& operator=(const ftp_server&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // The folder the user logs in to.
    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& ca_file() const { return ca_file_; }
    // The commands the server was sent, a line each.
    std::string said() const
    {
        std::ifstream in(log_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
    std::filesystem::path root_, log_, ca_file_;
    int port_ = 0;
};

} // namespace net_test
