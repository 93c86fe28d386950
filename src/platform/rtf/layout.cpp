#include "platform/rtf/layout.h"

#include "platform/gdi/fonts.h"
#include "platform/rtf/tab_stops.h"

#include <QPainter>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>

namespace rtf::detail {

namespace {

constexpr double twips = gdi::twips_per_pixel;
constexpr double default_tab = 720 / twips; // the control's default tab stops: half an inch
constexpr double unlimited = 1e7;

QColor to_qcolor(const rgb& c)
{
    return QColor(c.r, c.g, c.b);
}

QFont font_of(const char_format& f)
{
    return gdi::font(f.font, f.half_points / 2.0, f.bold, f.italic, f.underline, f.strike);
}

QTextCharFormat make_qt_format(const char_format& f)
{
    QTextCharFormat q;
    q.setFont(font_of(f), QTextCharFormat::FontPropertiesAll);
    q.setForeground(f.colour ? to_qcolor(*f.colour) : QColor(Qt::black));
    if (f.background) q.setBackground(to_qcolor(*f.background));
    if (f.vertical == script::subscript) q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (f.vertical == script::superscript)
        q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    return q;
}

// Making fonts and formats is a good part of laying a text out, and a document uses few.
// `plain`: the paragraph holds only characters that lay out alike without shaping.
const QTextCharFormat& qt_format(const char_format& f, bool plain)
{
    struct entry
    {
        char_format key;
        bool plain;
        QTextCharFormat value;
    };
    static std::vector<entry> cache;
    for (const entry& e : cache)
        if (e.plain == plain && e.key == f) return e.value;
    if (cache.size() >= 64) cache.clear();
    QTextCharFormat q = make_qt_format(f);
    if (plain) q.setFont(gdi::unshaped(q.font()), QTextCharFormat::FontPropertiesAll);
    cache.push_back({f, plain, std::move(q)});
    return cache.back().value;
}

char16_t layout_char(char32_t c)
{
    if (c == 0x0B) return 0x2028; // \line: a break inside the paragraph
    if (c < 0x20 && c != U'\t') return u' ';
    if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD; // one unit per character
    return static_cast<char16_t>(c);
}

} // namespace

text_layout::text_layout(const document& doc, double wrap_width)
{
    if (wrap_width <= 0) wrap_width = unlimited;
    paragraphs_.resize(doc.paragraph_count());
    long pos = 0;
    int number = 0;
    for (int p = 0; p < doc.paragraph_count(); ++p) {
        paragraph_layout& pl = paragraphs_[p];
        pl.start = pos;
        const auto cr = doc.chars().find(U'\r', pos);
        pl.end = cr == std::u32string::npos ? doc.size() : static_cast<long>(cr);
        pos = pl.end + 2;
        const para_format& pf = doc.paragraph(p);
        number = (p > 0 && doc.paragraph(p - 1).number == pf.number) ? number + 1 : 0;
        const int first_numbered = p - number;
        lay_out(doc, p, wrap_width,
                numbering_label(pf.number, doc.paragraph(first_numbered).number_start + number));
    }
}

text_layout::~text_layout() = default;

void text_layout::lay_out(const document& doc, int p, double wrap_width,
                          const std::u32string& label)
{
    paragraph_layout& pl = paragraphs_[p];
    const para_format& pf = doc.paragraph(p);
    struct run
    {
        int start, length;
        const char_format* format;
    };
    std::vector<run> runs;
    QString visible(pl.end - pl.start, Qt::Uninitialized);
    QChar* out = visible.data();
    int n = 0;
    bool plain = true;
    pl.visible.reserve(pl.end - pl.start);
    for (long i = pl.start; i < pl.end; ++i) {
        const char_format& f = doc.format_at(i);
        if (f.hidden) continue;
        if (runs.empty() || &f != runs.back().format) runs.push_back({n, 0, &f});
        ++runs.back().length;
        const char16_t c = layout_char(doc.chars()[i]);
        plain = plain && gdi::is_plain_latin(c);
        out[n++] = QChar(c);
        pl.visible.push_back(i - pl.start);
    }
    visible.truncate(n);
    QList<QTextLayout::FormatRange> ranges;
    ranges.reserve(static_cast<qsizetype>(runs.size()));
    for (const run& r : runs)
        ranges.append({r.start, r.length, qt_format(*r.format, plain)});
    // An empty last paragraph takes the format of the break before it.
    const char_format first =
        doc.size() > 0 ? doc.format_at(std::min(pl.start, doc.size() - 1)) : char_format{};
    const QFont base = qt_format(first, plain).font();
    if (pf.row && !pf.row->cell_edges.empty()) {
        const std::size_t first_line = lines_.size();
        lay_out_row(pl, p, pf, visible, ranges, base);
        space_lines(pf, first_line);
        return;
    }

    const double indent = pf.indent / twips;
    const double rest = (pf.indent + pf.hanging) / twips;
    const double right = pf.right_indent / twips;
    double first_x = indent;
    if (!label.empty()) {
        QString text;
        for (char32_t c : label)
            text.append(QChar(layout_char(c)));
        pl.label = std::make_unique<QTextLayout>(text, base, gdi::reference_device());
        pl.label->setFormats({{0, static_cast<int>(text.size()), qt_format(first, plain)}});
        pl.label->beginLayout();
        QTextLine l = pl.label->createLine();
        l.setPosition(QPointF(0, 0));
        pl.label->endLayout();
        pl.label_x = indent;
        const double room = pf.hanging > 0 ? pf.hanging / twips : pf.number_tab / twips;
        first_x = indent + std::max(room, l.naturalTextWidth() + 1);
    }

    const QChar separator = decimal_separator_of(visible);

    // Lays out the visible text from `offset` with lines starting at x; only one line
    // when `one`. Returns the visible characters taken.
    double y = 0;
    auto segment_from = [&](int offset, double x, bool one) {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        option.setTabStopDistance(default_tab);
        QList<QTextOption::Tab> tabs;
        double last = 0;
        for (const tab_stop& t : pf.tabs) {
            if (t.position / twips > x) tabs.append(qt_tab(t, x, separator));
            last = std::max(last, t.position / twips);
        }
        // Default stops stay on the half inches of the left edge.
        const double limit = std::min(wrap_width, 4000.0);
        for (double d = (std::floor(std::max(last, x) / default_tab) + 1) * default_tab;
             d < limit && tabs.size() < 200; d += default_tab)
            tabs.append(QTextOption::Tab(d - x, QTextOption::LeftTab));
        option.setTabs(tabs);
        switch (pf.align) {
        case alignment::right:
            option.setAlignment(Qt::AlignRight);
            break;
        case alignment::centre:
            option.setAlignment(Qt::AlignHCenter);
            break;
        case alignment::justify:
            option.setAlignment(Qt::AlignJustify);
            break;
        default:
            option.setAlignment(Qt::AlignLeft);
        }
        segment seg;
        seg.offset = offset;
        QList<QTextLayout::FormatRange> own;
        for (const auto& r : ranges) {
            const int from = std::max(r.start, offset), to = r.start + r.length;
            if (to > from) own.append({from - offset, to - from, r.format});
        }
        seg.text =
            std::make_unique<QTextLayout>(visible.mid(offset), base, gdi::reference_device());
        seg.text->setTextOption(option);
        seg.text->setFormats(own);
        seg.text->setCacheEnabled(true); // keeps the shaped glyphs for drawing
        seg.text->beginLayout();
        int taken = 0;
        const int index = static_cast<int>(pl.segments.size());
        for (int n = 0;; ++n) {
            QTextLine line = seg.text->createLine();
            if (!line.isValid()) break;
            line.setPosition(QPointF(x, y));
            line.setLineWidth(std::max(1.0, wrap_width - x - right));
            y += line.height();
            display_line dl;
            dl.paragraph = p;
            dl.segment = index;
            dl.qt_line = n;
            const int v = offset + line.textStart();
            dl.start = v == 0 ? pl.start : pl.start + pl.visible[v - 1] + 1;
            lines_.push_back(dl);
            taken = line.textStart() + line.textLength();
            if (one) break;
        }
        seg.text->endLayout();
        pl.segments.push_back(std::move(seg));
        return taken;
    };

    const std::size_t first_line = lines_.size();
    const int taken = segment_from(0, first_x, first_x != rest);
    if (taken < visible.size() && first_x != rest) segment_from(taken, rest, false);
    if (lines_.size() == first_line) {
        display_line dl;
        dl.paragraph = p;
        dl.qt_line = -1;
        dl.start = pl.start;
        lines_.push_back(dl);
    }
    for (std::size_t k = first_line; k < lines_.size(); ++k) {
        display_line& dl = lines_[k];
        dl.length = (k + 1 < lines_.size() ? lines_[k + 1].start : pl.end) - dl.start;
        if (dl.qt_line >= 0) dl.height = pl.segments[dl.segment].text->lineAt(dl.qt_line).height();
    }
    space_lines(pf, first_line);
}

void text_layout::lay_out_row(paragraph_layout& pl, int p, const para_format& pf,
                              const QString& visible,
                              const QList<QTextLayout::FormatRange>& ranges, const QFont& base)
{
    const table_row& row = *pf.row;
    const double gap = row.gap / twips;
    pl.row = true;
    pl.left = row.left / twips;
    pl.right = row.cell_edges.back() / twips;
    // Each cell's text ends at its tab; what stands after the last cell's tab has a cell
    // of an inch beyond the last edge.
    int from = 0;
    for (std::size_t cell = 0; from <= visible.size(); ++cell) {
        int to = static_cast<int>(visible.indexOf(u'\t', from));
        if (to < 0) to = static_cast<int>(visible.size());
        if (to == from && to == visible.size() && cell > 0) break;
        const double left = cell == 0 ? pl.left
                            : cell <= row.cell_edges.size()
                                ? row.cell_edges[cell - 1] / twips
                                : pl.right + (cell - row.cell_edges.size()) * default_tab * 2;
        const double right =
            cell < row.cell_edges.size() ? row.cell_edges[cell] / twips : left + default_tab * 2;
        pl.right = std::max(pl.right, right);
        segment seg;
        seg.offset = from;
        seg.length = to - from;
        seg.cell_left = left;
        seg.cell_right = right;
        QList<QTextLayout::FormatRange> own;
        for (const auto& r : ranges) {
            const int a = std::max(r.start, from), b = std::min(r.start + r.length, to);
            if (b > a) own.append({a - from, b - a, r.format});
        }
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        option.setAlignment(pf.align == alignment::right    ? Qt::AlignRight
                            : pf.align == alignment::centre ? Qt::AlignHCenter
                                                            : Qt::AlignLeft);
        seg.text = std::make_unique<QTextLayout>(visible.mid(from, to - from), base,
                                                 gdi::reference_device());
        seg.text->setTextOption(option);
        seg.text->setFormats(own);
        seg.text->setCacheEnabled(true);
        seg.text->beginLayout();
        for (double y = 0;;) {
            QTextLine line = seg.text->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(std::max(1.0, right - left - 2 * gap));
            line.setPosition(QPointF(left + gap, y));
            y += line.height();
        }
        seg.text->endLayout();
        pl.segments.push_back(std::move(seg));
        if (to >= visible.size()) break;
        from = to + 1;
    }
    // Line k of the row is line k of every cell, as high as the highest of them.
    int count = 0;
    for (const segment& seg : pl.segments)
        count = std::max(count, seg.text->lineCount());
    pl.look = {row.cells, pf.space_before / twips, pf.space_after / twips, std::max(count, 1)};
    double y = 0;
    for (int k = 0; k < std::max(count, 1); ++k) {
        double height = 0;
        for (const segment& seg : pl.segments)
            if (k < seg.text->lineCount()) height = std::max(height, seg.text->lineAt(k).height());
        for (const segment& seg : pl.segments)
            if (k < seg.text->lineCount()) {
                QTextLine line = seg.text->lineAt(k);
                line.setPosition(QPointF(line.x(), y));
            }
        display_line dl;
        dl.paragraph = p;
        dl.segment = -1;
        dl.qt_line = count > 0 ? k : -1;
        dl.start = k == 0 ? pl.start : pl.end;
        dl.length = k == 0 ? pl.end - pl.start : 0;
        dl.height = height;
        lines_.push_back(dl);
        y += height;
    }
}

// Line spacing as the paragraph asks, the space before on its first line and the space
// after on its last; what a line gains stands above its text.
void text_layout::space_lines(const para_format& pf, std::size_t first_line)
{
    if (lines_.size() == first_line) return;
    for (std::size_t k = first_line; k < lines_.size(); ++k) {
        display_line& dl = lines_[k];
        if (dl.qt_line < 0 || pf.line_spacing == 0) continue;
        const double natural = dl.height;
        const double asked = pf.line_multiple ? natural * pf.line_spacing / 240.0
                                              : std::abs(pf.line_spacing) / twips;
        const double height =
            pf.line_multiple || pf.line_spacing < 0 ? asked : std::max(natural, asked);
        dl.text_top = height - natural;
        dl.height = height;
        dl.gain = height - natural;
    }
    display_line& first = lines_[first_line];
    display_line& last = lines_.back();
    if (first.qt_line >= 0) {
        first.text_top += pf.space_before / twips;
        first.height += pf.space_before / twips;
        first.gain += pf.space_before / twips;
    }
    if (last.qt_line >= 0) {
        last.height += pf.space_after / twips;
        last.gain += pf.space_after / twips;
    }
}

int text_layout::line_of(long pos) const
{
    const auto it = std::upper_bound(lines_.begin(), lines_.end(), pos,
                                     [](long p, const display_line& l) { return p < l.start; });
    return it == lines_.begin() ? 0 : static_cast<int>(it - lines_.begin()) - 1;
}

double text_layout::x_of(long pos) const
{
    const display_line& dl = lines_[line_of(pos)];
    const paragraph_layout& pl = paragraphs_[dl.paragraph];
    if (dl.qt_line < 0) return 0.0;
    const long offset = std::clamp(pos, pl.start, pl.end) - pl.start;
    const int v = static_cast<int>(std::lower_bound(pl.visible.begin(), pl.visible.end(), offset) -
                                   pl.visible.begin());
    if (pl.row) { // in the cell that holds it, the end of a cell's text before its tab
        for (const segment& seg : pl.segments)
            if (v <= seg.offset + seg.length || &seg == &pl.segments.back()) {
                const int at = std::clamp(v - seg.offset, 0, seg.length);
                return seg.text->lineForTextPosition(at).cursorToX(at);
            }
    }
    const segment& seg = pl.segments[dl.segment];
    const QTextLine line = seg.text->lineAt(dl.qt_line);
    return line.cursorToX(v - seg.offset);
}

QRectF text_layout::extent(int n) const
{
    const display_line& dl = lines_[n];
    if (dl.qt_line < 0) return {};
    const paragraph_layout& pl = paragraphs_[dl.paragraph];
    if (pl.row) {
        const double overhang = dl.height / 2;
        return QRectF(pl.left - overhang, 0, pl.right - pl.left + 2 * overhang, dl.height);
    }
    const QTextLine line = pl.segments[dl.segment].text->lineAt(dl.qt_line);
    // Glyphs (italics above all) may reach beyond the advances by a part of the height.
    const double overhang = line.height() / 2;
    const QRectF text = line.naturalTextRect(); // where alignment puts the text
    const double left = pl.label && dl.segment == 0 && dl.qt_line == 0
                            ? std::min(pl.label_x, text.left())
                            : text.left();
    return QRectF(left - overhang, 0, text.right() - left + 2 * overhang, dl.height);
}

QString text_layout::row_continuation(int n) const
{
    const display_line& dl = lines_[n];
    const paragraph_layout& pl = paragraphs_[dl.paragraph];
    if (!pl.row || dl.qt_line <= 0) return {};
    QString out;
    for (const segment& seg : pl.segments) {
        if (&seg != &pl.segments.front()) out += u'\t';
        if (dl.qt_line >= seg.text->lineCount()) continue;
        const QTextLine line = seg.text->lineAt(dl.qt_line);
        out += seg.text->text().mid(line.textStart(), line.textLength());
    }
    return out;
}

void text_layout::draw(QPainter& painter, int n, QPointF origin) const
{
    const display_line& dl = lines_[n];
    const paragraph_layout& pl = paragraphs_[dl.paragraph];
    if (dl.qt_line < 0) return;
    const double top = origin.y() + dl.text_top;
    if (pl.row) {
        draw_cells(painter, pl, dl, origin, false);
        for (const segment& seg : pl.segments)
            if (dl.qt_line < seg.text->lineCount()) {
                const QTextLine line = seg.text->lineAt(dl.qt_line);
                line.draw(&painter, QPointF(origin.x(), top - line.y()));
            }
        draw_cells(painter, pl, dl, origin, true);
        return;
    }
    const QTextLine line = pl.segments[dl.segment].text->lineAt(dl.qt_line);
    line.draw(&painter, QPointF(origin.x(), top - line.y()));
    if (dl.segment == 0 && dl.qt_line == 0 && pl.label) {
        const QTextLine l = pl.label->lineAt(0);
        l.draw(&painter, QPointF(origin.x() + pl.label_x, top + line.ascent() - l.ascent()));
    }
}

// The part of each cell's shading, or of its borders, on display line `dl` of a row: the
// top border on its first line, the bottom one on its last, each inside the cell and at
// least a pixel wide. Filled rectangles, which a print records as it records backgrounds.
void text_layout::draw_cells(QPainter& painter, const paragraph_layout& pl, const display_line& dl,
                             QPointF origin, bool borders) const
{
    const row_look& look = pl.look;
    if (look.cells.empty()) return;
    const bool first = dl.qt_line == 0, last = dl.qt_line == look.lines - 1;
    const double top = origin.y() + (first ? look.before : 0);
    const double bottom = origin.y() + dl.height - (last ? look.after : 0);
    for (std::size_t c = 0; c < pl.segments.size() && c < look.cells.size(); ++c) {
        const cell_look& cell = look.cells[c];
        const QRectF box(QPointF(origin.x() + pl.segments[c].cell_left, top),
                         QPointF(origin.x() + pl.segments[c].cell_right, bottom));
        if (!borders) {
            if (cell.shading) painter.fillRect(box, to_qcolor(*cell.shading));
            continue;
        }
        for (std::size_t s = 0; s < cell.sides.size(); ++s) {
            const cell_border& b = cell.sides[s];
            if (b.width <= 0) continue;
            if ((s == cell_look::top && !first) || (s == cell_look::bottom && !last)) continue;
            const double w = std::max(1.0, b.width / twips);
            QRectF edge = box;
            if (s == cell_look::top) edge.setBottom(box.top() + w);
            if (s == cell_look::bottom) edge.setTop(box.bottom() - w);
            if (s == cell_look::left) edge.setRight(box.left() + w);
            if (s == cell_look::right) edge.setLeft(box.right() - w);
            painter.fillRect(edge, b.colour ? to_qcolor(*b.colour) : QColor(Qt::black));
        }
    }
}

} // namespace rtf::detail
