#pragma once
// The VISI project store's loopback stand-in (fixtures/visi_store.py under /usr/bin/python3)
// over a store file the test writes, with a log of every call. Ended with the test.

#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

namespace visi_test {

class visi_store
{
public:
    explicit visi_store(const std::string& store_xml)
    {
        const std::string store = dir_.filePath("store.xml").toStdString();
        std::ofstream(store) << store_xml;
        log_ = dir_.filePath("store.log").toStdString();
        server_.start("/usr/bin/python3",
                      {FIXTURES_DIR "/visi_store.py", QString::fromStdString(store),
                       QString::fromStdString(log_)});
        server_.waitForReadyRead(10000);
        port_ = server_.readLine().trimmed().toInt();
    }
    ~visi_store()
    {
        server_.kill();
        server_.waitForFinished();
    }
    std::string url(const std::string& path = "/wsdl") const
    {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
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
