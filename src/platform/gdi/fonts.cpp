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

// Century Gothic stands only in the post-calculation voucher's letterhead, whose labels
// at 10 points must fit before the values that follow them: "Telefoon" and "Telefax" in
// 1000 twips, the block labels in 1700. URW Gothic serves when it is installed and fits,
// else DejaVu Sans.
QString gothic_family()
{
    const QString urw = QStringLiteral("URW Gothic");
    if (!QFontDatabase::hasFamily(urw)) return QStringLiteral("DejaVu Sans");
    QFont f(urw);
    f.setPointSizeF(10);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    const QFont probe(f, reference_device());
    const QFontMetricsF m(probe, reference_device());
    const std::pair<const char*, double> gaps[] = {
        {"Telefoon", 1000},         {"Telefax", 1000},         {"Contactpersoon:", 1700},
        {"Termijnnummer:", 1700},   {"Projectnummer:", 1700}, {"Projectplaats:", 1700}};
    for (const auto& [label, twips] : gaps)
        if (m.horizontalAdvance(QString::fromLatin1(label)) * twips_per_pixel >= twips)
            return QStringLiteral("DejaVu Sans");
    return urw;
}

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
    if (key == QLatin1String("century gothic")) family = gothic_family();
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

QFont unshaped(const QFont& f)
{
    static const QString ligature_free[] = {
        QStringLiteral("Liberation Sans"),
        QStringLiteral("Liberation Sans Narrow"),
        QStringLiteral("Liberation Serif"),
        QStringLiteral("Liberation Mono"),
    };
    const QString family = f.family();
    if (std::find(std::begin(ligature_free), std::end(ligature_free), family) ==
        std::end(ligature_free))
        return f;
    QFont out(f);
    out.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    return out;
}

bool is_plain_latin(char16_t c)
{
    // The characters of 0x80-0x9F in code page 1252.
    static constexpr char16_t windows_extras[] = {
        0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    if (c < 0x100) return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c != 0xAD) || c == u'\t';
    return c == 0x2028 || std::find(std::begin(windows_extras), std::end(windows_extras), c) !=
                              std::end(windows_extras);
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
