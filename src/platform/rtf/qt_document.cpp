/*
 * Turns a document into a QTextDocument and back. On the way out a paragraph becomes a block, and
 * a table row a table of one row with marked empty blocks around it; hidden characters are
 * dropped. What Qt would round or has no place for is stored in user properties, which from_qt and
 * row_of prefer to Qt's own values when reading. Text from elsewhere lacks them and is read from
 * the plain Qt formats. Both directions must change together, since a property or unit written by
 * one is read by the other.
 */
#include "platform/rtf/qt_document.h"

#include "platform/gdi/fonts.h"
#include "platform/rtf/tab_stops.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <cmath>

namespace rtf {

namespace {

// A double, so that dividing the int measures by it keeps fractions of a pixel; reading back
// multiplies by it and rounds to the nearest twip.
constexpr double twips = gdi::twips_per_pixel;
// What QTextDocument has no property of its own for rides along in user properties.
constexpr int windows_font = QTextFormat::UserProperty + 1;
constexpr int shadow_property = QTextFormat::UserProperty + 2;
constexpr int protect_property = QTextFormat::UserProperty + 3;
constexpr int number_start_property = QTextFormat::UserProperty + 4;
constexpr int number_tab_property = QTextFormat::UserProperty + 5;
constexpr int charset_property = QTextFormat::UserProperty + 6;
// A table row's "left gap edge edge ...", on its table: the exact measures in twips.
constexpr int row_property = QTextFormat::UserProperty + 7;
// Holds line_spacing with its sign, whether or not it is a multiple; from_qt tells the two apart
// by the block's line height type.
constexpr int line_multiple_property = QTextFormat::UserProperty + 8;
// An empty block Qt keeps before or after a table, which is no paragraph of the text.
constexpr int filler_property = QTextFormat::UserProperty + 9;
// On a row's table: its last cell has no tab after it.
constexpr int open_end_property = QTextFormat::UserProperty + 10;
// On a paragraph of the text right after a table, where Qt's HTML reader leaves an empty
// block of its own.
constexpr int after_row_property = QTextFormat::UserProperty + 11;

// Read in both directions: by kind when a list is created, by style when a block is read back. A
// style absent here, such as a square bullet, reads as arabic.
const std::pair<numbering, QTextListFormat::Style> list_styles[] = {
    {numbering::bullet, QTextListFormat::ListDisc},
    {numbering::arabic, QTextListFormat::ListDecimal},
    {numbering::lower_letter, QTextListFormat::ListLowerAlpha},
    {numbering::upper_letter, QTextListFormat::ListUpperAlpha},
    {numbering::lower_roman, QTextListFormat::ListLowerRoman},
    {numbering::upper_roman, QTextListFormat::ListUpperRoman},
};

// An unset colour or background gets no property, so from_qt can tell it from a chosen one. Hidden
// has no counterpart here; insert_text skips such characters.
QTextCharFormat to_qt(const char_format& f)
{
    QTextCharFormat q;
    // Sizes may be odd numbers of half-points: 21 is 10.5 points, and dividing by 2.0 instead of 2
    // keeps the half.
    q.setFont(gdi::font(f.font, f.half_points / 2.0, f.bold, f.italic, f.underline, f.strike),
              QTextCharFormat::FontPropertiesAll);
    // Kept beside the QFont so that from_qt need not rely on the family of the font made for this
    // name.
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

// `separator` is the character decimal stops align on, null when there is none. The kind of
// numbering and the table row are not written here: the callers make a QTextList or a table for
// them.
QTextBlockFormat to_qt(const para_format& f, QChar separator)
{
    QTextBlockFormat b;
    // `indent` is where the first line starts and `hanging` how much further right the others do,
    // while Qt wants the margin of the others and the first line's offset from it. Indent 360 and
    // hanging 400 give a margin of 760 and a text indent of -400 twips.
    b.setLeftMargin((f.indent + f.hanging) / twips);
    b.setTextIndent(-f.hanging / twips);
    b.setRightMargin(f.right_indent / twips);
    QList<QTextOption::Tab> tabs;
    for (const tab_stop& t : f.tabs)
        // A decimal stop stays one where no number holds a separator yet.
        tabs.append(detail::qt_tab(t, 0, separator.isNull() ? QChar(u',') : separator));
    b.setTabPositions(tabs);
    b.setTopMargin(f.space_before / twips);
    b.setBottomMargin(f.space_after / twips);
    // A multiple counts 240 as single spacing, so 360 becomes 150 percent. Otherwise the sign
    // chooses: -300 is exactly 300 twips, 300 at least that much.
    if (f.line_spacing > 0 && f.line_multiple)
        b.setLineHeight(f.line_spacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (f.line_spacing != 0)
        b.setLineHeight(std::abs(f.line_spacing) / twips, f.line_spacing < 0
                                                              ? QTextBlockFormat::FixedHeight
                                                              : QTextBlockFormat::MinimumHeight);
    // The exact measure in twips, which pixels and percentages would round.
    if (f.line_spacing != 0) b.setProperty(line_multiple_property, f.line_spacing);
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

// A brush that paints nothing means no colour; transparency is not carried over.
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
    // The format's own size is 0 when it sets none, and the font's is -1 when it was given in
    // pixels; with neither, char_format's default stays. The result is held between 1 and 1638
    // points.
    const double points = q.fontPointSize() > 0 ? q.fontPointSize() : q.font().pointSizeF();
    if (points > 0) f.half_points = std::clamp(static_cast<int>(std::lround(points * 2)), 2, 3276);
    // Qt has a scale of weights, char_format one flag: semi-bold and heavier count as bold.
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

// Leaves the row unset; from_qt_document adds it for a table. Measures are rounded, not cut,
// because a twip value that went through pixels may come back a hair below itself.
para_format from_qt(const QTextBlock& block)
{
    const QTextBlockFormat b = block.blockFormat();
    para_format f;
    // Hanging comes first, as the indent is the left margin without it: a margin of 760 and a text
    // indent of -400 twips give hanging 400 and indent 360.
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
    // The stored number wins, and Qt is asked only whether it is a multiple. Without it the line
    // height is converted: fixed becomes negative, minimum positive, and 150 percent becomes 360.
    // A proportional height of 100 percent is not recorded.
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
    const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight) f.align = alignment::right;
    if (a & Qt::AlignHCenter) f.align = alignment::centre;
    if (a & Qt::AlignJustify) f.align = alignment::justify;
    // The kind comes from the list the block belongs to, so numbering properties on a block
    // outside a list are ignored.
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

QColor qt_colour(const rgb& c)
{
    return QColor(c.r, c.g, c.b);
}

// A row as a table of one row: its cells at their widths, their borders and shading.
QTextTableFormat table_format(const table_row& row, int columns)
{
    QTextTableFormat t;
    t.setBorder(0);
    t.setBorderCollapse(true);
    t.setCellSpacing(0);
    t.setCellPadding(row.gap / twips);
    // A row may begin left of the text, at -108 for instance; the margin is then 0 and the true
    // value survives in row_property.
    t.setLeftMargin(std::max(0.0, row.left / twips));
    t.setAlignment(Qt::AlignLeft);
    QList<QTextLength> widths;
    // Edges are positions of right-hand sides, widths the distances between them: left -108 with
    // edges 2892 and 5892 gives two widths of 3000. A column past the last edge gets 1440 twips,
    // an inch.
    int from = row.left;
    for (int c = 0; c < columns; ++c) {
        const int to =
            c < int(row.cell_edges.size()) ? row.cell_edges[std::size_t(c)] : from + 1440;
        widths.append(QTextLength(QTextLength::FixedLength, (to - from) / twips));
        from = to;
    }
    t.setColumnWidthConstraints(widths);
    // Written from the row, not from `widths`, so that an inch assumed for a missing edge does not
    // come back as a real one. Left 0, gap 108 and edges 3000 and 6000 give "0 108 3000 6000".
    QStringList measures{QString::number(row.left), QString::number(row.gap)};
    for (int edge : row.cell_edges)
        measures << QString::number(edge);
    t.setProperty(row_property, measures.join(' '));
    return t;
}

// Writes borders and shading over the cell's present format, whose other properties stay. A border
// without a colour is painted black, which look_of reads back as no colour.
void set_look(QTextTableCell cell, const cell_look& look)
{
    QTextTableCellFormat f = cell.format().toTableCellFormat();
    const cell_border& top = look.sides[cell_look::top];
    const cell_border& left = look.sides[cell_look::left];
    const cell_border& bottom = look.sides[cell_look::bottom];
    const cell_border& right = look.sides[cell_look::right];
    auto brush = [](const cell_border& b) {
        return QBrush(b.colour ? qt_colour(*b.colour) : Qt::black);
    };
    f.setTopBorder(top.width / twips);
    f.setLeftBorder(left.width / twips);
    f.setBottomBorder(bottom.width / twips);
    f.setRightBorder(right.width / twips);
    f.setTopBorderBrush(brush(top));
    f.setLeftBorderBrush(brush(left));
    f.setBottomBorderBrush(brush(bottom));
    f.setRightBorderBrush(brush(right));
    // An unset style reads as BorderStyle_None, and the border would not show whatever its width.
    for (auto style :
         {&QTextTableCellFormat::setTopBorderStyle, &QTextTableCellFormat::setLeftBorderStyle,
          &QTextTableCellFormat::setBottomBorderStyle, &QTextTableCellFormat::setRightBorderStyle})
        (f.*style)(QTextFrameFormat::BorderStyle_Solid);
    if (look.shading) f.setBackground(qt_colour(*look.shading));
    cell.setFormat(f);
}

cell_look look_of(const QTextTableCell& cell)
{
    const QTextTableCellFormat f = cell.format().toTableCellFormat();
    cell_look look;
    auto side = [](double width, const QBrush& brush) {
        cell_border b;
        b.width = static_cast<int>(std::lround(width * twips));
        if (b.width > 0 && brush.style() != Qt::NoBrush && brush.color() != QColor(Qt::black))
            b.colour = colour_of(brush);
        // A side without width equals a default one, so that from_qt_document can recognise a cell
        // with no look of its own.
        if (b.width <= 0) b = {};
        return b;
    };
    look.sides[cell_look::top] = side(f.topBorder(), f.topBorderBrush());
    look.sides[cell_look::left] = side(f.leftBorder(), f.leftBorderBrush());
    look.sides[cell_look::bottom] = side(f.bottomBorder(), f.bottomBorderBrush());
    look.sides[cell_look::right] = side(f.rightBorder(), f.rightBorderBrush());
    if (f.hasProperty(QTextFormat::BackgroundBrush)) look.shading = colour_of(f.background());
    return look;
}

// The measures of a table's row: those it was made with, or its columns' widths.
table_row row_of(const QTextTable& table)
{
    const QTextTableFormat f = table.format();
    const QStringList measures =
        f.property(row_property).toString().split(' ', Qt::SkipEmptyParts);
    table_row r;
    // Left, gap and at least one edge are needed; otherwise the edges are worked out from the
    // column widths below.
    if (measures.size() > 2) {
        r.left = measures[0].toInt();
        r.gap = measures[1].toInt();
        for (qsizetype i = 2; i < measures.size(); ++i)
            r.cell_edges.push_back(measures[i].toInt());
    }
    if (!r.cell_edges.empty()) return r;
    const QList<QTextLength> widths = f.columnWidthConstraints();
    int edge = r.left;
    // Edges are running sums: fixed widths of 2000 and 3000 twips put them 2000 and 5000 past the
    // left. A column with a percentage or without a width counts as an inch.
    for (int c = 0; c < table.columns(); ++c) {
        const bool fixed = c < widths.size() && widths[c].type() == QTextLength::FixedLength;
        edge += fixed ? static_cast<int>(std::lround(widths[c].rawValue() * twips)) : 1440;
        r.cell_edges.push_back(edge);
    }
    return r;
}

// Text of one paragraph in runs of one format, hidden characters left out.
void insert_text(QTextCursor& cursor, const document& doc, long from, long to)
{
    QString run;
    const char_format* format = nullptr;
    auto flush = [&] {
        if (!run.isEmpty()) cursor.insertText(run, to_qt(*format));
        run.clear();
    };
    for (long i = from; i < to; ++i) {
        const char_format& f = doc.format_at(i);
        if (f.hidden) continue;
        // Flushed before `format` moves on, because the run gathered so far belongs to the old
        // one. Hidden characters were passed over above and do not split a run.
        if (format && !(f == *format)) flush();
        format = &f;
        const char32_t c = doc.chars()[i];
        // 0x0B is a line break within the paragraph, and Qt's line separator keeps it in the same
        // block. A character beyond U+FFFF becomes two QChars, so positions in the block need not
        // match those in `doc`.
        if (c == 0x0B)
            run += QChar::LineSeparator;
        else
            run += QString::fromUcs4(&c, 1);
    }
    if (format) flush();
}

// Selects the same characters as insert_text, for decimal_separator_of: a separator in hidden text
// does not count.
QString visible_text(const document& doc, long from, long to)
{
    QString out;
    for (long i = from; i < to; ++i)
        if (!doc.format_at(i).hidden) {
            const char32_t c = doc.chars()[i];
            out += c == 0x0B ? QString(QChar::LineSeparator) : QString::fromUcs4(&c, 1);
        }
    return out;
}

// A row's cells: each ended by its tab, what follows the last tab a cell of its own
// without one (`open_end`).
struct row_cells
{
    // First position and the one past the last; the tab itself is outside.
    std::vector<std::pair<long, long>> cells;
    bool open_end = false;
};

// Hidden tabs end a cell too. From 0, the text a, tab, b, tab gives the cells 0 to 1 and 2 to 3
// with no open end; without its last tab it gives the same cells and an open end.
row_cells cells_of(const document& doc, long from, long to)
{
    row_cells out;
    long start = from;
    for (long i = from; i < to; ++i)
        if (doc.chars()[i] == U'\t') {
            out.cells.emplace_back(start, i);
            start = i + 1;
        }
    // An empty row still yields one empty cell.
    out.open_end = start < to || out.cells.empty();
    if (out.open_end) out.cells.emplace_back(start, to);
    return out;
}

// `pf.row` must be set. The caller puts the cursor into an empty block; on return it stands in the
// block after the table.
void insert_row(QTextCursor& cursor, const document& doc, const para_format& pf, long from,
                long to)
{
    const table_row& row = *pf.row;
    const row_cells made = cells_of(doc, from, to);
    const auto& cells = made.cells;
    // Text and measures may disagree: three cells with two edges make three columns, one cell with
    // two edges makes two, the second left empty.
    const int columns = static_cast<int>(std::max(cells.size(), row.cell_edges.size()));
    QTextTableFormat tf = table_format(row, columns);
    if (made.open_end) tf.setProperty(open_end_property, true);
    QTextTable* table = cursor.insertTable(1, columns, tf);
    para_format inside = pf;
    inside.row.reset();
    for (int c = 0; c < columns; ++c) {
        QTextCursor in = table->cellAt(0, c).firstCursorPosition();
        if (c < int(cells.size())) {
            const auto [a, b] = cells[std::size_t(c)];
            // The paragraph's format applies in each cell, but decimal stops follow the separator
            // in that cell's own text.
            in.setBlockFormat(
                to_qt(inside, detail::decimal_separator_of(visible_text(doc, a, b))));
            // An empty cell's tab keeps its format there.
            if (b < to) in.setBlockCharFormat(to_qt(doc.format_at(b)));
            insert_text(in, doc, a, b);
        }
        // Last: the cell's format shares its place with its first block's.
        if (c < int(row.cells.size())) set_look(table->cellAt(0, c), row.cells[std::size_t(c)]);
    }
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

} // namespace

// Walks characters and paragraphs together: `pos` is the start of paragraph `p` and has to move
// past its break on both paths through the loop. `list` and `after_table` tell what the paragraph
// before left behind.
std::unique_ptr<QTextDocument> to_qt_document(const document& doc)
{
    auto out = std::make_unique<QTextDocument>();
    QTextCursor cursor(out.get());
    QTextList* list = nullptr;
    long pos = 0;
    bool after_table = false; // the cursor stands in the empty block after a table
    for (int p = 0; p < doc.paragraph_count(); ++p) {
        const para_format& pf = doc.paragraph(p);
        const auto cr = doc.chars().find(U'\r', pos);
        const long end = cr == std::u32string::npos ? doc.size() : static_cast<long>(cr);
        // A row without cell edges is written as an ordinary paragraph, its tabs kept as text.
        const bool row = pf.row && !pf.row->cell_edges.empty();
        if (row) {
            QTextBlockFormat filler;
            filler.setProperty(filler_property, true);
            // A new document already holds one empty block and a table leaves one behind it;
            // either is reused. After ordinary text a block is added, which keeps the table out of
            // that paragraph.
            if (p > 0 && !after_table)
                cursor.insertBlock(filler);
            else
                cursor.setBlockFormat(filler);
            insert_row(cursor, doc, pf, pos, end);
            cursor.setBlockFormat(filler);
            list = nullptr;
            after_table = true;
            // A break takes two characters, `cr` being the first: if a paragraph ends at 3, the
            // next starts at 5.
            pos = end + 2;
            continue;
        }
        QTextBlockFormat bf = to_qt(pf, detail::decimal_separator_of(visible_text(doc, pos, end)));
        // Without this mark from_qt_document would take an empty paragraph here for Qt's own block
        // and drop it.
        if (after_table) bf.setProperty(after_row_property, true);
        // In a reused block the new format replaces the old one whole, and the filler mark goes
        // with it.
        if (p == 0 || after_table)
            cursor.setBlockFormat(bf);
        else
            cursor.insertBlock(bf);
        after_table = false;
        // Neighbours of one kind share a list: arabic, arabic, bullet makes two lists. A plain
        // paragraph or a table row between them ends the list, and the next numbered paragraph
        // starts another.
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
        insert_text(cursor, doc, pos, end);
        pos = end + 2;
    }
    return out;
}

namespace {

// The format a paragraph break takes: that of the last text of the block it ends.
char_format break_format(const QTextBlock& block)
{
    // An empty block has no fragments and answers with its own character format, which insert_row
    // took from the cell's tab.
    QTextCharFormat mark = block.charFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it)
        mark = it.fragment().charFormat();
    return from_qt(mark);
}

void append_block_text(document& out, const QTextBlock& block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        std::u32string text;
        for (char32_t c : fragment.text().toUcs4()) {
            if (c == QChar::LineSeparator) c = 0x0B;
            // Stands for an embedded object such as an image, which is left out of the text.
            if (c != QChar::ObjectReplacementCharacter) text += c;
        }
        out.append(text, from_qt(fragment.charFormat()));
    }
}

} // namespace

// Blocks are visited in order, those inside tables included. A break is written only when the next
// paragraph begins, so the last one has none, and `mark` keeps the format for it until then.
document from_qt_document(const QTextDocument& doc)
{
    document out;
    bool first = true;
    std::optional<char_format> mark; // the format of the break before the next paragraph
    auto begin_paragraph = [&](const para_format& f) {
        if (!first) out.append_break(mark.value_or(char_format{}), para_format{});
        first = false;
        out.last_paragraph() = f;
    };
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // The first block found inside a table handles the whole table at once.
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            // Each row of a table a row paragraph, its cells' blocks joined by line breaks.
            const table_row measures = row_of(*table);
            const bool open_end = table->format().boolProperty(open_end_property);
            for (int r = 0; r < table->rows(); ++r) {
                para_format f = from_qt(table->cellAt(r, 0).firstCursorPosition().block());
                f.row = measures;
                for (int c = 0; c < table->columns(); ++c)
                    f.row->cells.push_back(look_of(table->cellAt(r, c)));
                // Plain cells are dropped, so a row written without looks comes back without them.
                if (std::all_of(f.row->cells.begin(), f.row->cells.end(),
                                [](const cell_look& l) { return l == cell_look{}; }))
                    f.row->cells.clear();
                begin_paragraph(f);
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    QTextBlock last;
                    for (QTextBlock b = cell.firstCursorPosition().block();
                         b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
                        if (last.isValid()) out.append(U"\x0B", break_format(last));
                        append_block_text(out, b);
                        last = b;
                    }
                    mark = last.isValid() ? break_format(last) : char_format{};
                    // Mirrors cells_of: cells a and b give a, tab, b, tab, or a, tab, b when the
                    // end is open.
                    if (!open_end || c + 1 < table->columns()) out.append(U"\t", *mark);
                }
            }
            // The loop's own step then leads to the first block after the table; otherwise the
            // cells would be read again as paragraphs.
            block = table->lastCursorPosition().block();
            continue;
        }
        const QTextBlockFormat bf = block.blockFormat();
        const bool after_table = block.previous().isValid() &&
                                 QTextCursor(block.previous()).currentTable() &&
                                 !bf.boolProperty(after_row_property);
        // A block's length counts its end mark, so 1 means empty. A filler that has gained text is
        // kept as a paragraph.
        if ((bf.boolProperty(filler_property) || after_table) && block.length() <= 1) continue;
        begin_paragraph(from_qt(block));
        append_block_text(out, block);
        mark = break_format(block);
    }
    return out;
}

} // namespace rtf
