#include "platform/printsurface/pdf_parts_p.h"

#include "platform/printsurface/replay.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>

namespace printsurface {

namespace {

// Below this many pages a part's own writer, fonts and joining cost more than its share of
// the drawing saves.
constexpr int pages_per_part = 40;
constexpr int most_parts = 8;

QPageLayout::Orientation orientation_of(const page& p)
{
    return p.width > p.height ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The descriptors of the fonts that the pages of a part use.
std::vector<QPDFObjectHandle> font_descriptors(QPDF& pdf)
{
    std::vector<QPDFObjectHandle> out;
    std::set<QPDFObjGen> seen;
    auto add = [&](QPDFObjectHandle font) {
        QPDFObjectHandle d = font.getKey("/FontDescriptor");
        if (d.isDictionary() && seen.insert(d.getObjGen()).second) out.push_back(d);
    };
    for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle resources = p.getAttribute("/Resources", false);
        QPDFObjectHandle fonts =
            resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle();
        if (!fonts.isDictionary()) continue;
        for (const std::string& key : fonts.getKeys()) {
            QPDFObjectHandle font = fonts.getKey(key);
            if (!font.isDictionary()) continue;
            add(font);
            QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
            for (int i = 0; descendants.isArray() && i < descendants.getArrayNItems(); ++i)
                add(descendants.getArrayItem(i));
        }
    }
    return out;
}

// Qt's writer tags the subset it embeds from the number of its object, so that two parts
// can give different subsets of a face the same tag, by which a reader may take one for
// the other: a tag already taken in the file is replaced by a free one.
void give_subsets_their_own_tags(QPDF& part, std::set<std::string>& taken)
{
    for (QPDFObjectHandle& d : font_descriptors(part)) {
        QPDFObjectHandle name = d.getKey("/FontName");
        if (!name.isName()) continue;
        const std::string full = name.getName();
        const std::size_t plus = full.find('+');
        if (taken.insert(full).second || plus != 7) continue;
        for (unsigned n = 0;; ++n) {
            std::string tag = "/AAAAAA";
            for (std::size_t i = 6, rest = n; rest > 0 && i > 0; --i, rest /= 26)
                tag[i] = char('A' + rest % 26);
            const std::string renamed = tag + full.substr(plus);
            if (taken.insert(renamed).second) {
                d.replaceKey("/FontName", QPDFObjectHandle::newName(renamed));
                break;
            }
        }
    }
}

} // namespace

bool write_pdf_pages(const document& doc, int first, int end, QIODevice& out,
                     const std::string& title, const resolved_fonts* fonts)
{
    const std::vector<page>& pages = doc.pages();
    QPdfWriter writer(&out);
    writer.setResolution(1440);
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QStringLiteral("Z&P Tarnok"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (first < end) writer.setPageOrientation(orientation_of(pages[std::size_t(first)]));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (int n = first; n < end; ++n) {
        const page& p = pages[std::size_t(n)];
        if (n > first) {
            writer.setPageOrientation(orientation_of(p));
            if (!writer.newPage()) return false;
        }
        if (fonts)
            replay(p, painter, *fonts);
        else
            replay(p, painter);
    }
    return painter.end();
}

int pdf_part_count(const document& doc)
{
    const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(doc.page_count() / pages_per_part, 1, std::min(threads, most_parts));
}

std::vector<int> part_starts(const document& doc, int parts)
{
    const std::vector<page>& pages = doc.pages();
    std::size_t total = 0;
    for (const page& p : pages)
        total += p.operations.size() + 1;
    std::vector<int> starts{0};
    std::size_t drawn = 0;
    for (std::size_t n = 0; n + 1 < pages.size() && int(starts.size()) < parts; ++n) {
        drawn += pages[n].operations.size() + 1;
        if (drawn * std::size_t(parts) >= total * starts.size()) starts.push_back(int(n + 1));
    }
    return starts;
}

std::vector<QByteArray> draw_parts(const document& doc, const std::vector<int>& starts,
                                   const pdf_split& split, const std::string& title)
{
    const resolved_fonts fonts(doc.pages());
    std::vector<QByteArray> parts(starts.size());
    // Not std::vector<bool>: each thread writes its own element.
    std::vector<char> drawn(starts.size(), 0);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < starts.size(); ++i)
            threads.emplace_back([&, i] {
                const int first = starts[i];
                const int end = i + 1 < starts.size() ? starts[i + 1] : doc.page_count();
                try {
                    QBuffer out(&parts[i]);
                    out.open(QIODevice::WriteOnly);
                    drawn[i] = split.write_part
                                   ? split.write_part(doc, first, end, out, fonts)
                                   : write_pdf_pages(doc, first, end, out, title, &fonts);
                } catch (...) {
                    // Whatever it was, it must not end the program from a thread.
                    drawn[i] = 0;
                }
            });
    }
    if (std::find(drawn.begin(), drawn.end(), 0) != drawn.end()) return {};
    return parts;
}

void join_parts(const std::vector<QByteArray>& parts, int page_count, const std::string& file,
                const pdf_info& info)
{
    // The first part is the file; the others lend it their pages, which stay read from
    // them until the file is written.
    std::vector<std::unique_ptr<QPDF>> read;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto pdf = std::make_unique<QPDF>();
        // A part that does not read as written is a failure, not a file to repair.
        pdf->setAttemptRecovery(false);
        const std::string name = "deel " + std::to_string(i + 1);
        pdf->processMemoryFile(name.c_str(), parts[i].constData(), std::size_t(parts[i].size()));
        read.push_back(std::move(pdf));
    }
    QPDF& joined = *read.front();
    QPDFPageDocumentHelper pages(joined);
    std::set<std::string> tags;
    give_subsets_their_own_tags(joined, tags);
    for (std::size_t i = 1; i < read.size(); ++i) {
        give_subsets_their_own_tags(*read[i], tags);
        for (QPDFPageObjectHelper& p : QPDFPageDocumentHelper(*read[i]).getAllPages())
            pages.addPage(p, false);
    }

    if (int(pages.getAllPages().size()) != page_count)
        throw std::runtime_error("de delen hebben niet alle pagina's");

    QPDFObjectHandle trailer = joined.getTrailer();
    QPDFObjectHandle dict = trailer.getKey("/Info");
    if (!dict.isDictionary()) {
        dict = joined.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", dict);
    }
    dict.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(info.author));
    dict.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(info.title));
    dict.replaceKey("/Subject", QPDFObjectHandle::newUnicodeString(info.subject));
    QPDFWriter writer(joined, file.c_str());
    // Qt's streams are written as they are: decoding and compressing them again costs
    // more than the whole drawing of a long report.
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.write();
}

} // namespace printsurface
