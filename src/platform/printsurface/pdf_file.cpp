#include "platform/printsurface/pdf_file.h"

#include "platform/printsurface/pdf_parts_p.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>

#include <system_error>

namespace printsurface {

namespace fs = std::filesystem;

namespace {

// A unique, empty file beside the target, removed when this goes out of scope.
struct side_file
{
    QTemporaryFile file;

    explicit side_file(const fs::path& target)
        : file(QString::fromStdString(target.parent_path().string()) + QStringLiteral("/.") +
               QString::fromStdString(target.filename().string()) + QStringLiteral(".XXXXXX"))
    {
    }
    bool open() { return file.open() && (file.close(), true); }
    std::string path() const { return file.fileName().toStdString(); }
};

// A PDF text string: UTF-16 with its byte-order mark, in hexadecimal.
QByteArray pdf_string(const std::string& text)
{
    if (text.empty()) return "()";
    QByteArray out = "<FEFF";
    for (QChar c : QString::fromStdString(text))
        out += QByteArray::number(0x10000 + c.unicode(), 16).mid(1).toUpper();
    return out + ">";
}

// The number after `key` in `text` (as "/Size 12" or "/Info 3 0 R"); -1 when absent.
long long number_after(const QByteArray& text, const QByteArray& key)
{
    const qsizetype at = text.indexOf(key);
    if (at < 0) return -1;
    qsizetype i = at + key.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    qsizetype end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    bool ok = false;
    const long long n = text.mid(i, end - i).toLongLong(&ok);
    return ok ? n : -1;
}

// Adds the author and subject to the Info dictionary of the file Qt's writer made, as an
// update appended to it: rewriting every object of a long report to change one costs more
// than drawing it. False, and nothing changed, for a file not laid out as Qt writes them.
bool append_info(QByteArray& pdf, const pdf_info& info)
{
    const qsizetype tail = pdf.lastIndexOf("startxref");
    const qsizetype trailer_at = pdf.lastIndexOf("trailer", tail);
    if (tail < 0 || trailer_at < 0) return false;
    const QByteArray trailer = pdf.mid(trailer_at, tail - trailer_at);
    const long long xref = number_after(pdf.mid(tail), "startxref");
    const long long size = number_after(trailer, "/Size"), root = number_after(trailer, "/Root");
    const long long object = number_after(trailer, "/Info");
    if (xref <= 0 || size <= 0 || root <= 0 || object <= 0 || object >= size ||
        trailer.contains("/Prev") || trailer.contains("/Encrypt"))
        return false;
    // One classic table from object 0 on, of entries of 20 bytes.
    const QByteArray head = "xref\n0 " + QByteArray::number(size) + "\n";
    if (pdf.mid(qsizetype(xref), head.size()) != head) return false;
    const long long entry = xref + head.size() + 20 * object;
    const long long offset = number_after(pdf.mid(qsizetype(entry), 10), "");
    const QByteArray opening = QByteArray::number(object) + " 0 obj";
    if (offset <= 0 || pdf.mid(qsizetype(offset), opening.size()) != opening) return false;
    const qsizetype ending = pdf.indexOf("endobj", qsizetype(offset));
    const qsizetype close = ending < 0 ? -1 : pdf.lastIndexOf(">>", ending);
    const qsizetype open = pdf.indexOf("<<", qsizetype(offset));
    if (close < 0 || open < 0 || open > close) return false;
    const QByteArray dictionary = pdf.mid(open, close - open);
    if (dictionary.contains("/Author") || dictionary.contains("/Subject") ||
        dictionary.indexOf("<<", 2) >= 0)
        return false;

    const qsizetype at = pdf.size();
    pdf += opening + "\n" + dictionary + (dictionary.endsWith('\n') ? "" : "\n") + "/Author " +
           pdf_string(info.author) + "\n/Subject " + pdf_string(info.subject) + "\n>>\nendobj\n";
    const qsizetype table = pdf.size();
    pdf += "xref\n" + QByteArray::number(object) + " 1\n" +
           QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(size) + " /Info " +
           QByteArray::number(object) + " 0 R /Root " + QByteArray::number(root) + " 0 R /Prev " +
           QByteArray::number(xref) + " >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return true;
}

bool write_file(const std::string& file, const QByteArray& bytes)
{
    QFile out(QString::fromStdString(file));
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(bytes) == bytes.size() && out.flush() && (out.close(), out.error() == 0);
}

} // namespace

// One writer draws the pages, the info is appended to its file; or the parts that
// `split` asks for are drawn side by side and joined.
std::string save_pdf(const document& doc, const fs::path& target, const pdf_info& info,
                     const pdf_split& split)
{
    const std::string failed = "Het PDF-bestand " + target.string() + " kon niet worden gemaakt";
    if (doc.pages().empty()) return failed + ": er zijn geen pagina's.";
    side_file result(target);
    if (!result.open()) return failed + ": de map is niet beschrijfbaar.";
    const int parts = split.parts > 0 ? split.parts : pdf_part_count(doc);
    try {
        std::vector<QByteArray> pdfs;
        if (parts == 1 && !split.write_part) {
            pdfs.emplace_back();
            QBuffer buffer(&pdfs.front());
            buffer.open(QIODevice::WriteOnly);
            if (!write_pdf_pages(doc, 0, doc.page_count(), buffer, info.title, nullptr))
                return failed + ".";
        } else {
            pdfs = draw_parts(doc, part_starts(doc, parts), split, info.title);
            if (pdfs.empty()) return failed + ".";
        }
        if (pdfs.size() == 1 && append_info(pdfs.front(), info)) {
            if (!write_file(result.path(), pdfs.front())) return failed + ".";
        } else {
            join_parts(pdfs, doc.page_count(), result.path(), info);
        }
    } catch (const std::exception& e) {
        return failed + ": " + e.what();
    }
    // A temporary file is private to its maker; the PDF is an ordinary file.
    QFile::setPermissions(QString::fromStdString(result.path()),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::error_code ec;
    fs::rename(result.path(), target, ec);
    if (ec) return failed + ": " + ec.message();
    // The renamed file is the target now; its old name no longer exists to be removed.
    result.file.setAutoRemove(false);
    return {};
}

std::string save_pdf(const document& doc, const fs::path& target, const pdf_info& info)
{
    return save_pdf(doc, target, info, pdf_split{});
}

} // namespace printsurface
