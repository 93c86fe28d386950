#pragma once
// The cost-data library's loopback stand-in (fixtures/library_server.py under
// /usr/bin/python3): the page, the basket service's WSDL and its two operations, with a log
// of every request. Ended with the test.

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

namespace visi_test {

class library_server
{
public:
    library_server()
    {
        log_ = dir_.filePath("library.log").toStdString();
        server_.start("/usr/bin/python3",
                      {FIXTURES_DIR "/library_server.py", QString::fromStdString(log_)});
        server_.waitForReadyRead(10000);
        port_ = server_.readLine().trimmed().toInt();
    }
    ~library_server()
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

} // namespace visi_test
