#include "platform/printsurface/pdf_file.h"

#include "platform/printsurface/replay.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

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

QPageLayout::Orientation orientation_of(const page& p)
{
    return p.width > p.height ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool write_pages(const document& doc, const std::string& file, const std::string& title)
{
    QPdfWriter writer(QString::fromStdString(file));
    writer.setResolution(1440);
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QStringLiteral("Z&P Tarnok"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!doc.pages().empty()) writer.setPageOrientation(orientation_of(doc.pages().front()));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    bool first = true;
    for (const page& p : doc.pages()) {
        if (!first) {
            writer.setPageOrientation(orientation_of(p));
            if (!writer.newPage()) return false;
        }
        first = false;
        replay(p, painter);
    }
    return painter.end();
}

void set_info(const std::string& from, const std::string& to, const pdf_info& info)
{
    QPDF pdf;
    pdf.processFile(from.c_str());
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle dict = trailer.getKey("/Info");
    if (!dict.isDictionary()) {
        dict = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", dict);
    }
    dict.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(info.author));
    dict.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(info.title));
    dict.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(info.subject));
    QPDFWriter writer(pdf, to.c_str());
    // Qt's streams are written as they are: decoding and compressing them again costs
    // more than the whole drawing of a long report.
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.write();
}

} // namespace

std::string save_pdf(const document& doc, const fs::path& target, const pdf_info& info)
{
    const std::string failed = "Het PDF-bestand " + target.string() + " kon niet worden gemaakt";
    if (doc.pages().empty()) return failed + ": er zijn geen pagina's.";
    side_file pages(target), result(target);
    if (!pages.open() || !result.open()) return failed + ": de map is niet beschrijfbaar.";
    if (!write_pages(doc, pages.path(), info.title)) return failed + ".";
    try {
        set_info(pages.path(), result.path(), info);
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

} // namespace printsurface
