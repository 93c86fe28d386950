#include "platform/rtf/qt_document.h"

#include "platform/gdi/fonts.h"
#include "platform/rtf/tab_stops.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace rtf {

namespace {

constexpr double twips = gdi::twips_per_pixel;
// What QTextDocument has no property of its own for rides along in user properties.
constexpr int windows_font = QTextFormat::UserProperty + 1;
constexpr int shadow_property = QTextFormat::UserProperty + 2;
constexpr int protect_property = QTextFormat::UserProperty + 3;
constexpr int number_start_property = QTextFormat::UserProperty + 4;
constexpr int number_tab_property = QTextFormat::UserProperty + 5;
constexpr int charset_property = QTextFormat::UserProperty + 6;
// A table row as "left gap edge edge ...": Qt shows its cells as tab-separated text.
constexpr int row_property = QTextFormat::UserProperty + 7;
constexpr int line_multiple_property = QTextFormat::UserProperty + 8;

const std::pair<numbering, QTextListFormat::Style> list_styles[] = {
    {numbering::bullet, QTextListFormat::ListDisc},
    {numbering::arabic, QTextListFormat::ListDecimal},
    {numbering::lower_letter, QTextListFormat::ListLowerAlpha},
    {numbering::upper_letter, QTextListFormat::ListUpperAlpha},
    {numbering::lower_roman, QTextListFormat::ListLowerRoman},
    {numbering::upper_roman, QTextListFormat::ListUpperRoman},
};

QTextCharFormat to_qt(const char_format& f)
{
    QTextCharFormat q;
    q.setFont(gdi::font(f.font, f.half_points / 2.0, f.bold, f.italic, f.underline, f.strike),
              QTextCharFormat::FontPropertiesAll);
    q.setProperty(windows_font, QString::fromStdString(f.font));
    if (f.charset) q.setProperty(charset_property, f.charset);
    if (f.shadow) q.setProperty(shadow_property, true);
    if (f.protect) q.setProperty(protect_property, true);
    if (f.colour) q.setForeground(QColor(f.colour->r, f.colour->g, f.colour->b));
    if (f.background) q.setBackground(QColor(f.background->r, f.background->g, f.background->b));
    if (f.vertical == script::subscript) q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (f.vertical == script::superscript)
        q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    return q;
}

QTextBlockFormat to_qt(const para_format& f)
{
    QTextBlockFormat b;
    b.setLeftMargin((f.indent + f.hanging) / twips);
    b.setTextIndent(-f.hanging / twips);
    b.setRightMargin(f.right_indent / twips);
    QList<QTextOption::Tab> tabs;
    for (const tab_stop& t : f.tabs)
        tabs.append(detail::qt_tab(t, 0));
    b.setTabPositions(tabs);
    b.setTopMargin(f.space_before / twips);
    b.setBottomMargin(f.space_after / twips);
    if (f.line_spacing > 0 && f.line_multiple)
        b.setLineHeight(f.line_spacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (f.line_spacing != 0)
        b.setLineHeight(std::abs(f.line_spacing) / twips, f.line_spacing < 0
                                                              ? QTextBlockFormat::FixedHeight
                                                              : QTextBlockFormat::MinimumHeight);
    // The exact measure in twips, which pixels and percentages would round.
    if (f.line_spacing != 0) b.setProperty(line_multiple_property, f.line_spacing);
    if (f.row) {
        QStringList row{QString::number(f.row->left), QString::number(f.row->gap)};
        for (int edge : f.row->cell_edges)
            row << QString::number(edge);
        b.setProperty(row_property, row.join(' '));
    }
    if (f.number != numbering::none) {
        b.setProperty(number_start_property, f.number_start);
        b.setProperty(number_tab_property, f.number_tab);
    }
    switch (f.align) {
    case alignment::right:
        b.setAlignment(Qt::AlignRight);
        break;
    case alignment::centre:
        b.setAlignment(Qt::AlignHCenter);
        break;
    case alignment::justify:
        b.setAlignment(Qt::AlignJustify);
        break;
    default:
        b.setAlignment(Qt::AlignLeft);
    }
    return b;
}

std::optional<rgb> colour_of(const QBrush& b)
{
    if (b.style() == Qt::NoBrush) return std::nullopt;
    const QColor c = b.color();
    return rgb{std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
}

char_format from_qt(const QTextCharFormat& q)
{
    char_format f;
    const QString name = q.property(windows_font).toString();
    f.font = (name.isEmpty() ? q.font().family() : name).toStdString();
    const double points = q.fontPointSize() > 0 ? q.fontPointSize() : q.font().pointSizeF();
    if (points > 0) f.half_points = std::clamp(static_cast<int>(std::lround(points * 2)), 2, 3276);
    f.bold = q.fontWeight() >= QFont::DemiBold;
    f.italic = q.fontItalic();
    f.underline = q.fontUnderline();
    f.strike = q.fontStrikeOut();
    f.shadow = q.boolProperty(shadow_property);
    f.protect = q.boolProperty(protect_property);
    if (q.verticalAlignment() == QTextCharFormat::AlignSubScript) f.vertical = script::subscript;
    if (q.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        f.vertical = script::superscript;
    f.charset = q.intProperty(charset_property);
    if (q.hasProperty(QTextFormat::ForegroundBrush)) f.colour = colour_of(q.foreground());
    if (q.hasProperty(QTextFormat::BackgroundBrush)) f.background = colour_of(q.background());
    return f;
}

para_format from_qt(const QTextBlock& block)
{
    const QTextBlockFormat b = block.blockFormat();
    para_format f;
    f.hanging = static_cast<int>(std::lround(-b.textIndent() * twips));
    f.indent = static_cast<int>(std::lround(b.leftMargin() * twips)) - f.hanging;
    f.right_indent = static_cast<int>(std::lround(b.rightMargin() * twips));
    for (const QTextOption::Tab& t : b.tabPositions()) {
        tab_stop stop{static_cast<int>(std::lround(t.position * twips)), tab_stop::kind::left};
        if (t.type == QTextOption::RightTab) stop.align = tab_stop::kind::right;
        if (t.type == QTextOption::CenterTab) stop.align = tab_stop::kind::centre;
        if (t.type == QTextOption::DelimiterTab) stop.align = tab_stop::kind::decimal;
        f.tabs.push_back(stop);
    }
    std::sort(f.tabs.begin(), f.tabs.end(),
              [](const tab_stop& a, const tab_stop& b) { return a.position < b.position; });
    f.space_before = std::max(0, static_cast<int>(std::lround(b.topMargin() * twips)));
    f.space_after = std::max(0, static_cast<int>(std::lround(b.bottomMargin() * twips)));
    if (b.hasProperty(line_multiple_property)) {
        f.line_spacing = b.intProperty(line_multiple_property);
        f.line_multiple = b.lineHeightType() == QTextBlockFormat::ProportionalHeight;
    } else if (b.lineHeightType() == QTextBlockFormat::FixedHeight) {
        f.line_spacing = -static_cast<int>(std::lround(b.lineHeight() * twips));
    } else if (b.lineHeightType() == QTextBlockFormat::MinimumHeight) {
        f.line_spacing = static_cast<int>(std::lround(b.lineHeight() * twips));
    } else if (b.lineHeightType() == QTextBlockFormat::ProportionalHeight &&
               b.lineHeight() != 100) {
        f.line_spacing = static_cast<int>(std::lround(b.lineHeight() * 240 / 100));
        f.line_multiple = true;
    }
    const QStringList row = b.property(row_property).toString().split(' ', Qt::SkipEmptyParts);
    if (row.size() > 2) {
        table_row r{{}, row[0].toInt(), row[1].toInt()};
        for (qsizetype i = 2; i < row.size(); ++i)
            r.cell_edges.push_back(row[i].toInt());
        f.row = std::move(r);
    }
    const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight) f.align = alignment::right;
    if (a & Qt::AlignHCenter) f.align = alignment::centre;
    if (a & Qt::AlignJustify) f.align = alignment::justify;
    if (const QTextList* list = block.textList()) {
        f.number = numbering::arabic;
        for (const auto& [kind, style] : list_styles)
            if (list->format().style() == style) f.number = kind;
        if (b.hasProperty(number_start_property))
            f.number_start = std::clamp(b.intProperty(number_start_property), 0, 32767);
        if (b.hasProperty(number_tab_property)) f.number_tab = b.intProperty(number_tab_property);
    }
    return f;
}

} // namespace

std::unique_ptr<QTextDocument> to_qt_document(const document& doc)
{
    auto out = std::make_unique<QTextDocument>();
    QTextCursor cursor(out.get());
    QTextList* list = nullptr;
    long pos = 0;
    for (int p = 0; p < doc.paragraph_count(); ++p) {
        const para_format& pf = doc.paragraph(p);
        if (p == 0)
            cursor.setBlockFormat(to_qt(pf));
        else
            cursor.insertBlock(to_qt(pf));
        if (pf.number == numbering::none) {
            list = nullptr;
        } else if (list && p > 0 && doc.paragraph(p - 1).number == pf.number) {
            list->add(cursor.block());
        } else {
            QTextListFormat lf;
            for (const auto& [kind, style] : list_styles)
                if (kind == pf.number) lf.setStyle(style);
            list = cursor.createList(lf);
        }
        const auto cr = doc.chars().find(U'\r', pos);
        const long end = cr == std::u32string::npos ? doc.size() : static_cast<long>(cr);
        QString run;
        const char_format* format = nullptr;
        auto flush = [&] {
            if (!run.isEmpty()) cursor.insertText(run, to_qt(*format));
            run.clear();
        };
        for (long i = pos; i < end; ++i) {
            const char_format& f = doc.format_at(i);
            if (f.hidden) continue;
            if (format && !(f == *format)) flush();
            format = &f;
            const char32_t c = doc.chars()[i];
            if (c == 0x0B)
                run += QChar::LineSeparator;
            else
                run += QString::fromUcs4(&c, 1);
        }
        if (format) flush();
        pos = end + 2;
    }
    return out;
}

document from_qt_document(const QTextDocument& doc)
{
    document out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block != doc.begin()) {
            // A break takes the format of the text it ends.
            QTextCharFormat mark = block.previous().charFormat();
            for (auto it = block.previous().begin(); !it.atEnd(); ++it)
                mark = it.fragment().charFormat();
            out.append_break(from_qt(mark), para_format{});
        }
        out.last_paragraph() = from_qt(block);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            std::u32string text;
            for (char32_t c : fragment.text().toUcs4()) {
                if (c == QChar::LineSeparator) c = 0x0B;
                if (c != QChar::ObjectReplacementCharacter) text += c;
            }
            out.append(text, from_qt(fragment.charFormat()));
        }
    }
    return out;
}

} // namespace rtf
