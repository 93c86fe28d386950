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

    // Calls `step` with each character's width in turn; false where a character's width
    // depends on its place (a tab, a line separator) or is not plain.
    template <class Step> bool each_advance(std::string_view text, Step step) const
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c < 0x80) {
                if (c < 0x20 || c == 0x7F) return false;
                step(advance(c));
                continue;
            }
            // Everything from the first character outside ASCII on, decoded.
            const QString rest = QString::fromUtf8(text.data() + i, qsizetype(text.size() - i));
            for (QChar q : rest) {
                const char16_t u = q.unicode();
                if (u < 0x20 || u == 0x2028 || !gdi::is_plain_latin(u)) return false;
                step(advance(u));
            }
            return true;
        }
        return true;
    }
    // The width as the sum of the characters' widths from the first on; below 0 where
    // they do not add up.
    double added(std::string_view text) const
    {
        double sum = 0;
        return each_advance(text, [&](double a) { sum += a; }) ? sum : -1;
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
    // Reports measure the same few fonts millions of times, turn by turn: the last few are
    // found without building a key.
    struct recent
    {
        font_style font;
        bool plain = false;
        std::shared_ptr<measured_font> fonts;
    };
    static std::array<recent, 8> last;
    static std::size_t next = 0;
    for (const recent& r : last)
        if (r.fonts && r.plain == plain && f.points == r.font.points && f.bold == r.font.bold &&
            f.italic == r.font.italic && f.name == r.font.name)
            return *r.fonts;
    static QHash<QString, std::shared_ptr<measured_font>> cache;
    const QString key = key_of(f, plain);
    auto hit = cache.constFind(key);
    if (hit == cache.constEnd()) {
        if (cache.size() >= 128) cache.clear();
        hit = cache.insert(key, std::make_shared<measured_font>(print_font(f, plain)));
    }
    recent& r = last[next];
    next = (next + 1) % last.size();
    r = recent{f, plain, *hit};
    return *r.fonts;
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
    return print_font(gdi::family_for(f.name), f, plain);
}

QFont print_font(const QString& family, const font_style& f, bool plain)
{
    QFont font(family);
    font.setPixelSize(std::max(1, int(std::lround(f.points * 20))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return plain ? gdi::unshaped(font) : font;
}

long reaching_count(const font_style& f, std::string_view text, double width)
{
    if (!is_plain_text(text)) return -1;
    const measured_font& m = measured(f, true);
    if (!m.adds_up) return -1;
    // The running sum after n characters is, addition for addition, the width of the first n.
    long count = 0, reached = 0;
    double sum = 0;
    const bool adds = m.each_advance(text, [&](double a) {
        ++count;
        if (reached > 0) return;
        sum += a;
        if (sum >= width) reached = count;
    });
    return adds ? reached : -1;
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
