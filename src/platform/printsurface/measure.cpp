#include "platform/printsurface/measure.h"

#include "platform/gdi/fonts.h"

#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <memory>

namespace printsurface {

namespace {

QString key_of(const font_spec& f)
{
    return QString::fromStdString(f.name) + QLatin1Char('|') + QString::number(f.points) +
           QLatin1Char(f.bold ? 'b' : '-') + QLatin1Char(f.italic ? 'i' : '-');
}

const QFontMetricsF& metrics(const font_spec& f)
{
    // Reports measure the same few fonts millions of times, mostly the last one again.
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    static font_spec last_font;
    static std::shared_ptr<QFontMetricsF> last;
    if (last && f.points == last_font.points && f.bold == last_font.bold &&
        f.italic == last_font.italic && f.name == last_font.name)
        return *last;
    const QString key = key_of(f);
    auto hit = cache.constFind(key);
    if (hit == cache.constEnd()) {
        if (cache.size() >= 128) cache.clear();
        hit = cache.insert(key, std::make_shared<QFontMetricsF>(print_font(f)));
    }
    last_font = f;
    last = *hit;
    return *last;
}

} // namespace

QFont print_font(const font_spec& f)
{
    QFont font(gdi::family_for(f.name));
    font.setPixelSize(std::max(1, int(std::lround(f.points * 20))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double text_width(const font_spec& f, std::string_view text)
{
    return metrics(f).horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

double text_height(const font_spec& f)
{
    return metrics(f).height();
}

double text_ascent(const font_spec& f)
{
    return metrics(f).ascent();
}

} // namespace printsurface
