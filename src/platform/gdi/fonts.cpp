#include "platform/gdi/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <algorithm>

namespace gdi {

namespace {

struct mapping
{
    const char* windows;
    const char* family;
};

constexpr mapping mappings[] = {
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"arial narrow", "Liberation Sans Narrow"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"tahoma", "DejaVu Sans"},
    {"verdana", "DejaVu Sans"},
    {"lucida sans", "DejaVu Sans"},
    {"lucida sans unicode", "DejaVu Sans"},
    {"segoe ui", "DejaVu Sans"},
};

constexpr const char* fallback_family = "Liberation Sans";

} // namespace

QString family_for(std::string_view windows_name)
{
    static QHash<QString, QString> cache;
    const QString key =
        QString::fromUtf8(windows_name.data(), qsizetype(windows_name.size())).trimmed().toLower();
    const auto hit = cache.constFind(key);
    if (hit != cache.constEnd()) return *hit;
    QString family;
    for (const mapping& m : mappings)
        if (key == QLatin1String(m.windows)) family = QString::fromLatin1(m.family);
    if (family.isEmpty()) {
        const QString given =
            QString::fromUtf8(windows_name.data(), qsizetype(windows_name.size())).trimmed();
        family = !given.isEmpty() && QFontDatabase::hasFamily(given)
                     ? given
                     : QString::fromLatin1(fallback_family);
    }
    if (cache.size() >= 256) cache.clear(); // names come from data: keep the cache small
    cache.insert(key, family);
    return family;
}

QFont font(std::string_view windows_name, double points, bool bold, bool italic, bool underline,
           bool strike)
{
    QFont f(family_for(windows_name));
    f.setPointSizeF(points > 0 ? points : 1.0);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    f.setKerning(false); // GDI and the rich-edit control do not kern
    f.setHintingPreference(QFont::PreferNoHinting);
    return QFont(f, reference_device());
}

QPaintDevice* reference_device()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dots_per_metre = qRound(logical_dpi / 0.0254);
        image.setDotsPerMeterX(dots_per_metre);
        image.setDotsPerMeterY(dots_per_metre);
        return image;
    }();
    return &device;
}

double text_width(const QFont& f, const QString& text)
{
    return QFontMetricsF(f, reference_device()).horizontalAdvance(text);
}

std::vector<std::string> missing_families()
{
    std::vector<std::string> out;
    for (const mapping& m : mappings) {
        const QString family = QString::fromLatin1(m.family);
        if (!QFontDatabase::hasFamily(family) &&
            std::find(out.begin(), out.end(), m.family) == out.end())
            out.push_back(m.family);
    }
    return out;
}

} // namespace gdi
