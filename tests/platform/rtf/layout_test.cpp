#include "gui_app.h"

#include "platform/gdi/fonts.h"
#include "platform/rtf/rich_edit.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(RTF_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Widths of Arial (and so of Liberation Sans) in thousandths of the em, from its
// published metrics. 10 pt at 96 dpi is a font of 13 whole pixels, as GDI makes it.
constexpr double em_10pt = 13;

class layout : public testing::Test
{
protected:
    void SetUp() override { ensure_gui_app(); }

    std::vector<std::string> lines(const rtf::rich_edit& e)
    {
        std::vector<std::string> out;
        for (int i = 0; i < e.line_count(); ++i)
            out.push_back(e.line_text(i));
        return out;
    }
};

TEST_F(layout, widths_are_those_of_arial_at_96_dpi)
{
    rtf::rich_edit e;
    e.set_rtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 a mW}");
    EXPECT_NEAR(e.x_from_char(1), 0.556 * em_10pt, 0.02);
    EXPECT_NEAR(e.x_from_char(2), (0.556 + 0.278) * em_10pt, 0.02);
    EXPECT_NEAR(e.x_from_char(4) - e.x_from_char(3), 0.944 * em_10pt, 0.02);
}

TEST_F(layout, lines_break_greedily_at_word_ends_within_the_width)
{
    rtf::rich_edit e;
    e.set_text("De aannemer levert en verwerkt ophoogzand volgens de bepalingen van het "
               "bestek, inclusief het afvoeren van overtollige grond naar een depot.");
    const double width = 9.1 / 2.54 * 96; // the text column of the printed item list
    e.set_wrap_width(width);
    ASSERT_GT(e.line_count(), 1);
    const QFont font = gdi::font("Arial", 10);
    for (int i = 0; i < e.line_count(); ++i) {
        const QString line = QString::fromStdString(e.line_text(i));
        EXPECT_LE(gdi::text_width(font, line.trimmed()), width) << i;
        if (i + 1 < e.line_count()) {
            EXPECT_TRUE(line.endsWith(' ')) << i; // the blank stays on the line it ends
            const QString next = QString::fromStdString(e.line_text(i + 1));
            const QString with_next_word = line + next.section(' ', 0, 0);
            EXPECT_GT(gdi::text_width(font, with_next_word), width) << i;
        }
    }
}

TEST_F(layout, the_same_lines_on_every_run)
{
    const std::string text = fixture("tabs_indents.rtf");
    rtf::rich_edit a, b;
    a.set_rtf(text);
    a.set_wrap_width(300);
    b.set_wrap_width(300);
    b.set_rtf(text);
    EXPECT_EQ(lines(a), lines(b));
    for (int i = 0; i < a.line_count(); ++i)
        EXPECT_EQ(a.x_from_char(a.line_index(i) + 2), b.x_from_char(b.line_index(i) + 2));
    a.set_wrap_width(200);
    a.set_wrap_width(300);
    EXPECT_EQ(lines(a), lines(b));
}

TEST_F(layout, line_queries_over_paragraph_breaks)
{
    rtf::rich_edit e;
    e.set_text("ab\r\n\r\ncd");
    ASSERT_EQ(e.line_count(), 3);
    EXPECT_EQ(e.line_index(0), 0);
    EXPECT_EQ(e.line_index(1), 4);
    EXPECT_EQ(e.line_index(2), 6);
    EXPECT_EQ(e.line_index(3), -1);
    EXPECT_EQ(e.line_length(0), 2);
    EXPECT_EQ(e.line_length(1), 0);
    EXPECT_EQ(e.line_length(9), 0);
    EXPECT_EQ(e.line_from_char(2), 0); // CR and LF belong to the line they end
    EXPECT_EQ(e.line_from_char(3), 0);
    EXPECT_EQ(e.line_from_char(4), 1);
    EXPECT_EQ(e.line_from_char(8), 2);
    EXPECT_EQ(e.line_length_at(7), 2);
    EXPECT_EQ(e.line_text(2), "cd");
    EXPECT_EQ(e.line_text(5), "");
    EXPECT_EQ(e.x_from_char(2), e.x_from_char(3)); // the break stands after "ab"
    EXPECT_GT(e.x_from_char(2), e.x_from_char(1));
}

TEST_F(layout, an_empty_text_is_one_empty_line)
{
    rtf::rich_edit e;
    e.set_rtf("{\\rtf1 }");
    EXPECT_EQ(e.line_count(), 1);
    EXPECT_EQ(e.line_length(0), 0);
    EXPECT_EQ(e.line_text(0), "");
    EXPECT_EQ(e.x_from_char(0), 0.0);
}

TEST_F(layout, end_of_a_wrapped_line_is_the_start_of_the_next)
{
    rtf::rich_edit e;
    e.set_text("eerste woorden tweede woorden derde");
    e.select(0, 0);
    e.set_sel_hanging_indent(24);
    e.set_wrap_width(100);
    ASSERT_GE(e.line_count(), 2);
    const long end0 = e.line_index(0) + e.line_length(0);
    EXPECT_EQ(end0, e.line_index(1));
    EXPECT_EQ(e.line_from_char(end0), 1);
    EXPECT_EQ(e.x_from_char(end0), 24.0); // where the next line starts, not after line 0
    EXPECT_LT(e.x_from_char(end0), e.x_from_char(end0 - 1));
    // The first character of the second line: line 1, offset 0.
    EXPECT_EQ(e.line_from_char(e.line_index(1)), 1);
    // At the end of the text the position after the last character is usable.
    EXPECT_GT(e.x_from_char(e.length()), e.x_from_char(e.length() - 1));
}

TEST_F(layout, hidden_text_takes_no_room)
{
    rtf::rich_edit shown, hidden;
    shown.set_text("abcd");
    hidden.set_rtf("{\\rtf1 ab\\v XYZ\\v0 cd}");
    EXPECT_EQ(hidden.x_from_char(5), shown.x_from_char(2)); // "c"
    EXPECT_EQ(hidden.x_from_char(2), shown.x_from_char(2)); // hidden "X" stands at "c"
    EXPECT_EQ(hidden.line_length(0), 7);
    EXPECT_EQ(hidden.line_text(0), "abXYZcd");
}

TEST_F(layout, indents_and_tab_stops_count_from_the_left_edge)
{
    rtf::rich_edit e;
    e.set_text("a\tb en nog veel meer tekst zodat de regel\tbreekt");
    e.select(0, 0);
    e.set_sel_indent(30);
    e.set_sel_hanging_indent(20);
    e.set_sel_tabs({100, 150});
    e.set_wrap_width(250);
    EXPECT_EQ(e.x_from_char(0), 30.0);
    EXPECT_DOUBLE_EQ(e.x_from_char(2), 100.0); // "b" at the first stop
    ASSERT_GE(e.line_count(), 2);
    EXPECT_EQ(e.x_from_char(e.line_index(1)), 50.0);
    // A tab on a following line also goes to a stop measured from the left edge.
    // "de regel" ends before 100, so its tab goes to the stop at 100, not to one
    // counted from the line's own start at 50.
    const std::string all = e.text();
    const long tab = static_cast<long>(all.rfind('\t'));
    ASSERT_EQ(e.line_from_char(tab), 1);
    ASSERT_LT(e.x_from_char(tab), 100.0);
    EXPECT_EQ(e.x_from_char(tab + 1), 100.0);
}

TEST_F(layout, default_tab_stops_every_half_inch)
{
    rtf::rich_edit e;
    e.set_text("a\tb");
    EXPECT_DOUBLE_EQ(e.x_from_char(2), 48.0);
    e.select(0, 0);
    e.set_sel_indent(10);
    EXPECT_DOUBLE_EQ(e.x_from_char(2), 48.0);
}

TEST_F(layout, right_indent_narrows_the_lines)
{
    rtf::rich_edit e;
    e.set_text("woord woord woord woord woord woord woord woord woord woord");
    e.set_wrap_width(200);
    const int plain = e.line_count();
    e.select(0, 0);
    e.set_sel_right_indent(80);
    EXPECT_GT(e.line_count(), plain);
}

TEST_F(layout, numbered_paragraph_text_starts_after_the_number)
{
    rtf::rich_edit e;
    e.set_rtf(fixture("numbered.rtf"));
    // \fi-300\li300: the number at 0, the text at the hanging indent of 20 pixels.
    EXPECT_EQ(e.x_from_char(0), 20.0);
    EXPECT_EQ(e.x_from_char(e.line_index(3)), 0.0); // the plain paragraph
}

TEST_F(layout, a_line_without_room_breaks_inside_a_word)
{
    rtf::rich_edit e;
    e.set_text("onafscheidelijkheidsverklaring");
    e.set_wrap_width(60);
    EXPECT_GT(e.line_count(), 1);
    long total = 0;
    for (int i = 0; i < e.line_count(); ++i)
        total += e.line_length(i);
    EXPECT_EQ(total, e.length());
}

// Bounding box of the pixels that differ from white.
QRect ink(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}

QImage draw(const rtf::rich_edit& e, int line, QSize size, const QRectF& rect, int dpi = 96)
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    e.draw_line(p, line, rect);
    return image;
}

TEST_F(layout, draws_one_display_line_into_its_rectangle)
{
    rtf::rich_edit e;
    e.set_text("eerste regel\r\nWWWW");
    const QImage first = draw(e, 0, {300, 60}, QRectF(20, 20, 200, 16));
    const QRect box = ink(first);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 20);
    EXPECT_GE(box.top(), 20);
    EXPECT_LE(box.bottom(), 36);
    EXPECT_NEAR(box.right(), 20 + e.x_from_char(12), 2);
    const QRect second = ink(draw(e, 1, {300, 60}, QRectF(20, 20, 200, 16)));
    EXPECT_NEAR(second.width(), e.x_from_char(18) - e.x_from_char(14), 3);
    EXPECT_TRUE(ink(draw(e, 2, {300, 60}, QRectF(20, 20, 200, 16))).isEmpty());
}

TEST_F(layout, drawing_is_clipped_to_the_rectangle)
{
    rtf::rich_edit e;
    e.set_text("WWWWWWWWWWWWWWWWWWWW");
    const QRect box = ink(draw(e, 0, {400, 40}, QRectF(10, 5, 50, 30)));
    EXPECT_LE(box.right(), 59);
}

TEST_F(layout, an_aligned_line_is_clipped_where_it_really_stands)
{
    // Indented and right-aligned at a wrap width of 300, the short text stands far right
    // of where a left-aligned one would: a cell of 100 pixels must still clip it.
    rtf::rich_edit e;
    e.set_rtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\li300\\qr\\f0\\fs20 WWW}");
    e.set_wrap_width(300);
    ASSERT_GT(e.x_from_char(0), 200);
    const QRect box = ink(draw(e, 0, {400, 40}, QRectF(20, 5, 100, 30)));
    EXPECT_TRUE(box.isEmpty() || box.right() < 120) << box.right();
}

TEST_F(layout, clipping_a_line_leaves_the_painters_clip_as_it_was)
{
    rtf::rich_edit e;
    e.set_text("WWWWWWWWWWWWWWWWWWWW");
    QImage image(400, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    e.draw_line(p, 0, QRectF(10, 5, 50, 30));
    EXPECT_FALSE(p.hasClipping());
    p.fillRect(image.rect(), Qt::black); // nothing of the line's clip is left
    EXPECT_EQ(image.pixel(399, 39), qRgb(0, 0, 0));

    p.setClipRect(QRect(0, 0, 200, 40));
    e.draw_line(p, 0, QRectF(10, 5, 50, 30));
    EXPECT_EQ(p.clipBoundingRect(), QRectF(0, 0, 200, 40));
}

TEST_F(layout, colours_and_backgrounds_are_drawn_hidden_text_is_not)
{
    rtf::rich_edit e;
    e.set_rtf("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}"
              "\\cf1 rood\\v WWWWWWWWWW\\v0\\highlight2 groen}");
    const QImage image = draw(e, 0, {300, 30}, QRectF(0, 0, 300, 30));
    bool red = false, green_back = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red |= c.red() > 200 && c.green() < 80 && c.blue() < 80;
            green_back |= c == QColor(0, 255, 0);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(green_back);
    EXPECT_LT(ink(image).right(), e.x_from_char(e.length()) + 2);
}

TEST_F(layout, printer_resolution_draws_the_same_line_larger)
{
    rtf::rich_edit e;
    e.set_text("Regel voor de printer");
    const QRect screen = ink(draw(e, 0, {300, 40}, QRectF(0, 0, 300, 40)));
    const QRect printer = ink(draw(e, 0, {2000, 200}, QRectF(0, 0, 2000, 200), 600));
    const double scale = 600.0 / 96;
    EXPECT_NEAR(printer.right(), screen.right() * scale, 2 * scale);
    EXPECT_NEAR(printer.height(), screen.height() * scale, 2 * scale);
}

// Where a line's ink lies in columns [from, to) of an image.
bool ink_between(const QImage& image, int from, int to)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, from); x < std::min(to, image.width()); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
    return false;
}

const std::string arial = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20";

struct aligned_case
{
    const char* name;
    std::string rtf;
    double (*measured)(const rtf::rich_edit&); // what stands at the stop
    double stop;                               // pixels
};

long position_of(const rtf::rich_edit& e, const std::string& s, int nth = 0)
{
    const QString all = QString::fromStdString(e.text());
    long at = -1;
    for (int i = 0; i <= nth; ++i)
        at = all.indexOf(QString::fromStdString(s), at + 1);
    return at;
}

const aligned_case aligned_cases[] = {
    {"right_tab_ends_the_amount_at_its_stop",
     arial + "\\pard\\tqr\\tx4320 Totaal\\tab 1.234,56\\par}",
     [](const rtf::rich_edit& e) { return e.x_from_char(e.content().paragraph_end(0)); }, 288},
    {"centre_tab_centres_the_text_on_its_stop", arial + "\\pard\\tqc\\tx3000\\tab midden\\par}",
     [](const rtf::rich_edit& e) {
         return (e.x_from_char(1) + e.x_from_char(e.content().paragraph_end(0))) / 2;
     },
     200},
    // A stop between two whole pixels stands there, not at the pixel before it.
    {"decimal_tab_puts_the_comma_on_its_stop",
     arial + "\\pard\\tqdec\\tx3014 a\\tab 1.234,25\\par}",
     [](const rtf::rich_edit& e) { return e.x_from_char(position_of(e, ",")); }, 3014 / 15.0},
    {"decimal_tab_aligns_the_commas_of_two_lines",
     arial + "\\pard\\tqdec\\tx3000 a\\tab 7,5\\par b\\tab 12.345,75\\par}",
     [](const rtf::rich_edit& e) { return e.x_from_char(position_of(e, ",", 1)); }, 200},
    {"decimal_tab_without_a_comma_ends_the_number_there",
     arial + "\\pard\\tqdec\\tx3000 a\\tab 125\\par}",
     [](const rtf::rich_edit& e) { return e.x_from_char(e.content().paragraph_end(0)); }, 200},
    {"decimal_tab_puts_a_decimal_point_on_its_stop",
     arial + "\\pard\\tqdec\\tx3000 a\\tab 1,234.25\\par}",
     [](const rtf::rich_edit& e) { return e.x_from_char(position_of(e, ".")); }, 200},
    {"decimal_tab_takes_a_point_of_one_or_two_decimals",
     arial + "\\pard\\tqdec\\tx3000 a\\tab 12.5\\par}",
     [](const rtf::rich_edit& e) { return e.x_from_char(position_of(e, ".")); }, 200},
    {"decimal_tab_takes_a_thousands_point_for_no_separator",
     arial + "\\pard\\tqdec\\tx3000 a\\tab 1.234\\par}",
     [](const rtf::rich_edit& e) { return e.x_from_char(e.content().paragraph_end(0)); }, 200},
};

class aligned_tabs : public testing::TestWithParam<aligned_case>
{
protected:
    void SetUp() override { ensure_gui_app(); }
};

TEST_P(aligned_tabs, text_stands_at_the_stop)
{
    rtf::rich_edit e;
    e.set_rtf(GetParam().rtf);
    e.set_wrap_width(400);
    EXPECT_NEAR(GetParam().measured(e), GetParam().stop, 0.6);
}

INSTANTIATE_TEST_SUITE_P(stops, aligned_tabs, testing::ValuesIn(aligned_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(layout, a_right_tab_draws_its_amount_ending_at_the_stop)
{
    rtf::rich_edit e;
    e.set_rtf(aligned_cases[0].rtf);
    e.set_wrap_width(400);
    const QRect box = ink(draw(e, 0, {400, 30}, QRectF(0, 0, 400, 30)));
    EXPECT_NEAR(box.right(), 288, 2);
    EXPECT_FALSE(ink_between(draw(e, 0, {400, 30}, QRectF(0, 0, 400, 30)), 290, 400));
}

TEST_F(layout, table_cells_stand_side_by_side_at_their_widths)
{
    rtf::rich_edit e;
    e.set_rtf(arial + "\\trowd\\trgaph90\\trleft0\\cellx1800\\cellx4500\\pard\\intbl "
                      "Omschrijving van het werk\\cell 12,50\\cell\\row\\pard na de tabel\\par}");
    e.set_wrap_width(400);
    // The first cell, 120 pixels less 6 on either side, wraps its text in two lines;
    // the row is two display lines and the paragraph after it the third.
    ASSERT_EQ(e.line_count(), 3);
    EXPECT_EQ(e.line_text(0), "Omschrijving van het werk\t12,50\t");
    EXPECT_EQ(e.line_index(2), position_of(e, "na de"));
    EXPECT_EQ(e.x_from_char(0), 6.0);
    EXPECT_EQ(e.x_from_char(position_of(e, "12,50")), 126.0);
    EXPECT_GT(e.line_height(0), 10);

    const QImage first = draw(e, 0, {400, 30}, QRectF(0, 0, 400, 30));
    EXPECT_TRUE(ink_between(first, 6, 114));
    EXPECT_FALSE(ink_between(first, 115, 125)); // between the cells
    EXPECT_TRUE(ink_between(first, 126, 180));
    const QImage second = draw(e, 1, {400, 30}, QRectF(0, 0, 400, 30));
    EXPECT_TRUE(ink_between(second, 6, 114)); // the wrapped rest of the first cell
    EXPECT_FALSE(ink_between(second, 115, 400));
    EXPECT_NE(e.line_text(1).find("werk"), std::string::npos);
}

// The second cell (pixels 120 to 300) shaded grey under its text, a red top border of
// two pixels and a black left one of one; the first cell, without either, stays white.
TEST_F(layout, a_cell_s_shading_and_borders_are_drawn_where_the_cell_stands)
{
    rtf::rich_edit e;
    e.set_rtf(arial + "{\\colortbl;\\red255\\green0\\blue0;\\red192\\green192\\blue192;}"
                      "\\trowd\\trgaph90\\cellx1800\\clbrdrt\\brdrs\\brdrw30\\brdrcf1"
                      "\\clbrdrl\\brdrs\\brdrw15\\clcbpat2\\cellx4500\\pard\\intbl een\\cell "
                      "twee\\cell\\row}");
    e.set_wrap_width(400);
    const QImage row = draw(e, 0, {400, 30}, QRectF(0, 0, 400, 30));
    const int height = static_cast<int>(e.line_height(0));
    EXPECT_EQ(row.pixel(200, 0), qRgb(255, 0, 0));
    EXPECT_EQ(row.pixel(200, 1), qRgb(255, 0, 0));
    EXPECT_EQ(row.pixel(120, height / 2), qRgb(0, 0, 0));
    EXPECT_EQ(row.pixel(290, height - 1), qRgb(192, 192, 192));
    EXPECT_EQ(row.pixel(200, height + 1), qRgb(255, 255, 255)); // below the row
    EXPECT_EQ(row.pixel(300, height / 2), qRgb(255, 255, 255)); // right of the cell
    EXPECT_EQ(row.pixel(60, 0), qRgb(255, 255, 255));
    EXPECT_EQ(row.pixel(60, height - 1), qRgb(255, 255, 255));
    // The text stands over the shading: dark pixels in the second cell.
    bool dark = false;
    for (int y = 2; y < height; ++y)
        for (int x = 130; x < 200; ++x)
            dark = dark || qGray(row.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
}

TEST_F(layout, paragraph_spacing_adds_to_the_lines_and_moves_the_text_down)
{
    rtf::rich_edit plain, spaced, exact;
    plain.set_rtf(arial + "een\\par}");
    spaced.set_rtf(arial + "\\pard\\sb300\\sa150 een\\par}");
    exact.set_rtf(arial + "\\pard\\sl-400\\slmult0 een\\par}");
    const double natural = plain.line_height(0);
    EXPECT_DOUBLE_EQ(spaced.line_height(0), natural + 30);
    EXPECT_DOUBLE_EQ(spaced.line_spacing_gain(0), 30);
    EXPECT_DOUBLE_EQ(exact.line_height(0), 400 / 15.0);
    EXPECT_DOUBLE_EQ(plain.line_spacing_gain(0), 0);
    const QRect plain_ink = ink(draw(plain, 0, {100, 60}, QRectF(0, 0, 100, 60)));
    const QRect spaced_ink = ink(draw(spaced, 0, {100, 60}, QRectF(0, 0, 100, 60)));
    EXPECT_EQ(spaced_ink.top(), plain_ink.top() + 20); // the space before stands above it
}

} // namespace
