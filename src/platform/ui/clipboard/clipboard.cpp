/*
 * Reads and writes the system clipboard through Qt, fetching it anew in each call and giving up
 * quietly when there is none. Writing either replaces the contents or rebuilds them with a format
 * added; reading stops at a zero byte and keeps to the size limit.
 */
#include "platform/ui/clipboard/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace ui::clipboard {

namespace {

// In the order `rich_text` tries them. `add` writes the first two; the third is only read.
constexpr const char* rich_formats[] = {"text/rtf", "Rich Text Format", "application/rtf"};
constexpr const char* text_format = "Text";

QClipboard* system_clipboard()
{
    // The cast fails both without an application object and for a console-only QCoreApplication,
    // neither of which has a clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    return QGuiApplication::clipboard();
}

std::string up_to_zero(const QByteArray& bytes)
{
    const auto zero = bytes.indexOf('\0');
    return std::string(bytes.constData(), zero < 0 ? bytes.size() : zero);
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::string cut_to(std::string text, std::size_t limit)
{
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    // Bytes of the form 10xxxxxx continue a character. Cutting "aé" (3 bytes) to 2 finds such a
    // byte at index 2 and steps back to 1, leaving "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

bool looks_like_rtf(std::string_view text)
{
    const auto start = text.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && text.substr(start).starts_with("{\\rtf");
}

} // namespace

void empty()
{
    if (auto* board = system_clipboard()) board->clear();
}

void set_text(std::string_view text)
{
    if (auto* board = system_clipboard())
        board->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void add(std::string_view text, bool plain)
{
    auto* board = system_clipboard();
    if (!board) return;
    auto data = std::make_unique<QMimeData>();
    // `setMimeData` replaces everything, so the formats already held are first copied into the new
    // object.
    if (const QMimeData* held = board->mimeData())
        for (const QString& format : held->formats())
            data->setData(format, held->data(format));
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (plain) {
        data->setData(text_format, bytes);
    } else {
        data->setData(rich_formats[0], bytes);
        data->setData(rich_formats[1], bytes);
    }
    // The clipboard takes ownership of the data, hence the release.
    board->setMimeData(data.release());
}

std::string rich_text()
{
    auto* board = system_clipboard();
    const QMimeData* held = board ? board->mimeData() : nullptr;
    if (!held) return {};
    // The first format present decides: if its data is too long or not RTF, the answer is empty
    // and the later names are not tried.
    for (const char* format : rich_formats) {
        if (!held->hasFormat(format)) continue;
        const QByteArray bytes = held->data(format);
        if (static_cast<std::size_t>(bytes.size()) > max_bytes) return {};
        std::string text = up_to_zero(bytes);
        return looks_like_rtf(text) ? text : std::string();
    }
    return {};
}

std::string plain_text()
{
    auto* board = system_clipboard();
    if (!board) return {};
    const QString text = board->text();
    if (text.isEmpty()) return {};
    // The limit counts UTF-8 bytes, not QString's UTF-16 units.
    return cut_to(up_to_zero(text.toUtf8()), max_bytes);
}

} // namespace ui::clipboard
