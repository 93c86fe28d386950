// A plain SMTP conversation with the relay of the local network (RFC 5321):
// blocking, no log-in, one message.

#include "platform/mail/sender.h"

#include <QHostInfo>
#include <QTcpSocket>

namespace mail {

namespace {

constexpr int wait_ms = 15000;

class conversation
{
public:
    explicit conversation(QTcpSocket& socket) : socket_(socket) {}

    // The reply code of the server's next (possibly multi-line) reply; 0 when none came.
    int reply()
    {
        last_.clear();
        for (;;) {
            while (!socket_.canReadLine())
                if (!socket_.waitForReadyRead(wait_ms)) return 0;
            const std::string line = socket_.readLine().trimmed().toStdString();
            last_ += (last_.empty() ? "" : " ") + line;
            if (line.size() < 3) return 0;
            if (line.size() == 3 || line[3] == ' ') return std::atoi(line.substr(0, 3).c_str());
        }
    }

    int command(const std::string& line)
    {
        write(line + "\r\n");
        return reply();
    }

    void write(const std::string& data)
    {
        socket_.write(data.data(), static_cast<qint64>(data.size()));
        socket_.waitForBytesWritten(wait_ms);
    }

    const std::string& last() const { return last_; }

private:
    QTcpSocket& socket_;
    std::string last_;
};

// Lines that begin with a point get a second one (transparency, RFC 5321 4.5.2).
std::string dot_stuffed(const std::string& eml)
{
    std::string out;
    bool line_start = true;
    for (char c : eml) {
        if (line_start && c == '.') out += '.';
        out += c;
        line_start = c == '\n';
    }
    return out;
}

std::string without_unsent_mark(std::string eml)
{
    const std::string mark = "X-Unsent: 1\r\n";
    if (const auto pos = eml.find(mark); pos != std::string::npos) eml.erase(pos, mark.size());
    return eml;
}

} // namespace

result send_smtp(const message& m, const settings& s)
{
    result r;
    if (s.smtp_relay.empty()) {
        r.error = "SMTP is niet beschikbaar: geen relay ingesteld";
        return r;
    }
    std::string host = s.smtp_relay;
    quint16 port = 25;
    if (const auto colon = host.rfind(':'); colon != std::string::npos) {
        port = static_cast<quint16>(std::atoi(host.substr(colon + 1).c_str()));
        host.resize(colon);
    }
    const std::string from = plain_address(m.from.empty() ? s.smtp_from : m.from);
    std::vector<std::string> recipients;
    for (const auto* list : {&m.to, &m.cc})
        for (const std::string& entry : *list)
            if (const std::string a = plain_address(entry); !a.empty()) recipients.push_back(a);
    if (from.empty() || recipients.empty()) {
        r.error = "Het bericht heeft geen afzender of geen geadresseerde";
        return r;
    }

    QTcpSocket socket;
    socket.connectToHost(QString::fromStdString(host), port);
    if (!socket.waitForConnected(wait_ms)) {
        r.error = "De mailserver " + s.smtp_relay + " is niet bereikbaar";
        return r;
    }
    conversation smtp(socket);
    const auto refused = [&](const std::string& step) {
        r.error = "De mailserver weigert " + step + ": " + smtp.last();
        smtp.command("QUIT");
        return r;
    };
    if (smtp.reply() != 220) return refused("de verbinding");
    const std::string me = QHostInfo::localHostName().toStdString();
    if (smtp.command("EHLO " + me) != 250 && smtp.command("HELO " + me) != 250)
        return refused("de begroeting");
    if (smtp.command("MAIL FROM:<" + from + ">") != 250) return refused("de afzender");
    for (const std::string& to : recipients) {
        const int code = smtp.command("RCPT TO:<" + to + ">");
        if (code != 250 && code != 251) return refused("de geadresseerde " + to);
    }
    if (smtp.command("DATA") != 354) return refused("het bericht");
    message with_from = m;
    with_from.from = from;
    smtp.write(dot_stuffed(without_unsent_mark(to_eml(with_from))) + ".\r\n");
    if (smtp.reply() != 250) return refused("het bericht");
    smtp.command("QUIT");
    r.how = outcome::sent;
    return r;
}

} // namespace mail
