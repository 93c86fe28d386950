#include "platform/mail/message.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

#include <fstream>

namespace mail {

namespace {

bool ascii(const std::string& s)
{
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Line breaks in a header value would start a header of their own.
std::string one_line(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

std::string base64_lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    std::string out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76).toStdString() + "\r\n";
    return out;
}

// RFC 2047 encoded words of at most 45 bytes each (75 characters encoded), cut only
// between characters, folded onto continuation lines.
std::string encoded_words(const std::string& text)
{
    if (ascii(text)) return text;
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = std::min(text.size(), pos + 45);
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        const QByteArray chunk = QByteArray::fromStdString(text.substr(pos, end - pos));
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64().toStdString() + "?=";
        pos = end;
    }
    return out;
}

std::string address_header(const std::vector<std::string>& list)
{
    std::string out;
    for (const std::string& entry : list) {
        const std::string address = plain_address(entry);
        if (address.empty()) continue;
        std::string name = one_line(entry.substr(0, entry.find('<')));
        while (!name.empty() && (name.back() == ' ' || name.back() == '"'))
            name.pop_back();
        while (!name.empty() && (name.front() == ' ' || name.front() == '"'))
            name.erase(0, 1);
        if (!out.empty()) out += ", ";
        if (entry.find('<') == std::string::npos || name.empty())
            out += address;
        else if (ascii(name))
            out += "\"" + name + "\" <" + address + ">";
        else
            out += encoded_words(name) + " <" + address + ">";
    }
    return out;
}

std::string percent_encoded(const std::string& s)
{
    return QByteArray::fromStdString(s).toPercentEncoding().toStdString();
}

std::string quoted(std::string s)
{
    std::string out;
    for (char c : one_line(std::move(s))) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string attachment_part(const std::filesystem::path& path, const QByteArray& data)
{
    const std::string name = path.filename().string();
    const QString mime =
        QMimeDatabase()
            .mimeTypeForFile(QString::fromStdString(path.string()), QMimeDatabase::MatchExtension)
            .name();
    std::string part = "Content-Type: " + mime.toStdString();
    if (ascii(name)) {
        part += "; name=\"" + quoted(name) + "\"\r\n";
        part += "Content-Disposition: attachment; filename=\"" + quoted(name) + "\"\r\n";
    } else {
        part += ";\r\n name*=UTF-8''" + percent_encoded(name) + "\r\n";
        part += "Content-Disposition: attachment;\r\n filename*=UTF-8''" + percent_encoded(name) +
                "\r\n";
    }
    part += "Content-Transfer-Encoding: base64\r\n\r\n";
    part += base64_lines(data);
    return part;
}

} // namespace

std::string plain_address(const std::string& text)
{
    std::string a = text;
    if (const auto open = a.find('<'); open != std::string::npos) {
        const auto close = a.find('>', open);
        a = a.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    while (!a.empty() && a.front() == ' ')
        a.erase(0, 1);
    while (!a.empty() && a.back() == ' ')
        a.pop_back();
    const auto at = a.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == a.size() || a.front() == '-') return {};
    for (unsigned char c : a) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c >= 0x80 ||
            std::string_view("@.-_+'").find(static_cast<char>(c)) != std::string_view::npos;
        if (!ok) return {};
    }
    return a;
}

std::string to_eml(const message& m, const QDateTime& date)
{
    std::string eml;
    if (!m.from.empty()) eml += "From: " + address_header({m.from}) + "\r\n";
    if (const std::string to = address_header(m.to); !to.empty()) eml += "To: " + to + "\r\n";
    if (const std::string cc = address_header(m.cc); !cc.empty()) eml += "Cc: " + cc + "\r\n";
    eml += "Subject: " + encoded_words(one_line(m.subject)) + "\r\n";
    eml += "Date: " + date.toString(Qt::RFC2822Date).toStdString() + "\r\n";
    eml += "MIME-Version: 1.0\r\n";
    eml += "X-Unsent: 1\r\n";

    std::string body_part = "Content-Type: text/plain; charset=UTF-8\r\n"
                            "Content-Transfer-Encoding: base64\r\n\r\n" +
                            base64_lines(QByteArray::fromStdString(m.body));
    std::vector<std::string> parts;
    for (const auto& path : m.attachments) {
        QFile f(QString::fromStdString(path.string()));
        if (f.open(QIODevice::ReadOnly)) parts.push_back(attachment_part(path, f.readAll()));
    }
    if (parts.empty()) return eml + body_part;

    const std::string boundary =
        "=_tarnok_" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    eml += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    eml += "--" + boundary + "\r\n" + body_part;
    for (const std::string& p : parts)
        eml += "--" + boundary + "\r\n" + p;
    eml += "--" + boundary + "--\r\n";
    return eml;
}

bool write_eml(const message& m, const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary);
    out << to_eml(m);
    out.flush();
    return static_cast<bool>(out);
}

} // namespace mail
