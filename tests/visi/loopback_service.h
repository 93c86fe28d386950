#pragma once
// A loopback stand-in of an outside service: a fixture script under /usr/bin/python3 that
// prints its port, logs every request a line each to a file, and is ended with the test.

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace visi_test {

class loopback_service
{
public:
    // `script` in the fixtures folder, started with `first` (if any) and the log file.
    loopback_service(const char* script, const std::string& first_file = {},
                     const std::string& first_content = {})
    {
        QStringList args{QString(FIXTURES_DIR "/") + script};
        if (!first_file.empty()) {
            const QString path = dir_.filePath(QString::fromStdString(first_file));
            std::ofstream(path.toStdString()) << first_content;
            args << path;
        }
        log_ = dir_.filePath("service.log").toStdString();
        args << QString::fromStdString(log_);
        server_.start("/usr/bin/python3", args);
        server_.waitForReadyRead(10000);
        port_ = server_.readLine().trimmed().toInt();
    }
    ~loopback_service()
    {
        server_.kill();
        server_.waitForFinished();
    }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The requests so far, a line each.
    std::string log() const
    {
        std::ifstream in(log_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    QTemporaryDir dir_;
    std::string log_;
    QProcess server_;
    int port_ = 0;
};

// The cost-data library: its page, the basket service's WSDL and its two operations.
struct library_server : loopback_service
{
    library_server() : loopback_service("library_server.py") {}
};

// The VISI project store over a store file of the test's.
struct visi_store : loopback_service
{
    explicit visi_store(const std::string& store_xml)
        : loopback_service("visi_store.py", "store.xml", store_xml)
    {
    }
    std::string url(const std::string& path = "/wsdl") const
    {
        return loopback_service::url(path);
    }
};

// The VISI product's clipboard service (statement_clipboard.py): the password that logs in
// and the answer of PostToClipboard.
struct statement_clipboard : loopback_service
{
    statement_clipboard(const std::string& password, const std::string& answer)
        : loopback_service("statement_clipboard.py", "klembord.txt", password + "\n" + answer)
    {
    }
    // The messages posted so far: "name root attachments base64" each.
    std::vector<std::string> posts() const
    {
        std::vector<std::string> out;
        std::istringstream in(log());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("PostToClipboard ", 0) == 0) out.push_back(line.substr(16));
        return out;
    }
};

} // namespace visi_test
