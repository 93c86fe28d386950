#include "platform/printsurface/measure.h"

#include "platform/gdi/fonts.h"

#include <QFontMetricsF>
#include <QHash>

#include <array>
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

// A font laid out without shaping gives every character its own advance whatever stands
// beside it, so a text's width is the sum of its characters' widths, each measured once.
struct measured_font
{
    explicit measured_font(const QFont& font)
        : metrics(font), adds_up(font.styleStrategy() & QFont::PreferNoShaping)
    {
        latin.fill(-1);
    }

    // The width as the sum of the characters' widths; below 0 where a character's width
    // depends on its place (a tab, a line separator) or is not plain.
    double added(std::string_view text) const
    {
        double sum = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                if (c < 0x20 || c == 0x7F) return -1;
                sum += advance(c);
                continue;
            }
            // Everything from the first character outside ASCII on, decoded.
            const QString rest =
                QString::fromUtf8(text.data() + i, qsizetype(text.size() - i));
            for (QChar q : rest) {
                const char16_t u = q.unicode();
                if (u < 0x20 || u == 0x2028 || !gdi::is_plain_latin(u)) return -1;
                sum += advance(u);
            }
            return sum;
        }
        return sum;
    }

    QFontMetricsF metrics;
    bool adds_up;

private:
    double advance(char16_t u) const
    {
        if (u < latin.size()) {
            double& w = latin[u];
            if (w < 0) w = metrics.horizontalAdvance(QChar(u));
            return w;
        }
        auto hit = others.constFind(u);
        if (hit == others.constEnd()) hit = others.insert(u, metrics.horizontalAdvance(QChar(u)));
        return *hit;
    }

    mutable std::array<double, 256> latin;
    mutable QHash<char16_t, double> others;
};

const measured_font& measured(const font_style& f, bool plain = false)
{
    // Reports measure the same few fonts millions of times, mostly the last one again.
    static QHash<QString, std::shared_ptr<measured_font>> cache;
    static font_style last_font[2];
    static std::shared_ptr<measured_font> last[2];
    const font_style& l = last_font[plain];
    if (last[plain] && f.points == l.points && f.bold == l.bold && f.italic == l.italic &&
        f.name == l.name)
        return *last[plain];
    const QString key = key_of(f, plain);
    auto hit = cache.constFind(key);
    if (hit == cache.constEnd()) {
        if (cache.size() >= 128) cache.clear();
        hit = cache.insert(key, std::make_shared<measured_font>(print_font(f, plain)));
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

bool widths_add_up(const font_style& f, std::string_view text)
{
    return is_plain_text(text) && measured(f, true).adds_up && measured(f, true).added(text) >= 0;
}

double text_width(const font_style& f, std::string_view text)
{
    const bool plain = is_plain_text(text);
    const measured_font& m = measured(f, plain);
    if (m.adds_up) {
        const double sum = m.added(text);
        if (sum >= 0) return sum;
    }
    return m.metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

double text_height(const font_style& f)
{
    return measured(f).metrics.height();
}

double text_ascent(const font_style& f)
{
    return measured(f).metrics.ascent();
}

} // namespace printsurface
