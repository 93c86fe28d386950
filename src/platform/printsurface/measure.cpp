#include "platform/printsurface/measure.h"

#include "platform/gdi/fonts.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <memory>

namespace printsurface {

namespace {

QString key_of(const font_style& f, bool plain)
{
    return QString::fromStdString(f.name) + QLatin1Char('|') + QString::number(f.points) +
           QLatin1Char(f.bold ? 'b' : '-') + QLatin1Char(f.italic ? 'i' : '-') +
           QLatin1Char(plain ? 'p' : '-');
}

const QFontMetricsF& metrics(const font_style& f, bool plain = false)
{
    // Reports measure the same few fonts millions of times, mostly the last one again.
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    static font_style last_font[2];
    static std::shared_ptr<QFontMetricsF> last[2];
    const font_style& l = last_font[plain];
    if (last[plain] && f.points == l.points && f.bold == l.bold && f.italic == l.italic &&
        f.name == l.name)
        return *last[plain];
    const QString key = key_of(f, plain);
    auto hit = cache.constFind(key);
    if (hit == cache.constEnd()) {
        if (cache.size() >= 128) cache.clear();
        hit = cache.insert(key, std::make_shared<QFontMetricsF>(print_font(f, plain)));
    }
    last_font[plain] = f;
    last[plain] = *hit;
    return *last[plain];
}

} // namespace

bool is_plain_text(std::string_view text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7F) {
            // Outside printable ASCII: decided per character of the decoded text.
            const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
            for (QChar q : s)
                if (!gdi::is_plain_latin(q.unicode())) return false;
            return true;
        }
    return true;
}

QFont print_font(const font_style& f, bool plain)
{
    QFont font(gdi::family_for(f.name));
    font.setPixelSize(std::max(1, int(std::lround(f.points * 20))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return plain ? gdi::unshaped(font) : font;
}

double text_width(const font_style& f, std::string_view text)
{
    return metrics(f, is_plain_text(text))
        .horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

double text_height(const font_style& f)
{
    return metrics(f).height();
}

double text_ascent(const font_style& f)
{
    return metrics(f).ascent();
}

} // namespace printsurface
