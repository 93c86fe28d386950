// The drawn display lines of the fixture texts against reference images, pixel for pixel:
// faster layout or drawing must not change what comes out on the screen or the printer.
// After a deliberate change of the drawing, RTF_WRITE_REFERENCE=1 writes new references
// (look at them before committing).

#include "gui_app.h"

#include "platform/rtf/rich_edit.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const double column_width = 9.1 / 2.54 * 96; // the item text column

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(RTF_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct drawn_case
{
    const char* name;
    const char* fixture;
    int dpi;
    long band_start = 0, band_length = 0; // a selection band, drawn as its background
};

const drawn_case cases[] = {
    {"item_fillin", "item_fillin.rtf", 96},
    {"item_fillin_band", "item_fillin.rtf", 96, 10, 30},
    {"colour_runs", "colour_runs.rtf", 96},
    // In a font that no other drawing test uses: Qt sets up the glyph cache of a scaled
    // font from the first glyph it draws, so printer pixels depend on what the process
    // drew in that font before.
    {"printer_lines", "printer_lines.rtf", 600},
    {"instruction_hidden", "instruction_hidden.rtf", 96},
    {"numbered", "numbered.rtf", 96},
    {"tabs_indents", "tabs_indents.rtf", 96},
    {"plain_fillin", "plain_fillin.txt", 96},
};

// Every display line, one under the other in rows of the grid's height.
QImage draw_all(const rtf::rich_edit& e, int dpi)
{
    constexpr double row = 18, margin = 4;
    const double scale = dpi / 96.0;
    QImage image(qCeil((column_width + 3 * margin) * scale),
                 qCeil((e.line_count() * row + 2 * margin) * scale), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    for (int i = 0; i < e.line_count(); ++i)
        e.draw_line(p, i,
                    QRectF(margin * scale, (margin + i * row) * scale,
                           (column_width + margin) * scale, row * scale));
    return image;
}

class drawn_lines : public testing::TestWithParam<drawn_case>
{
protected:
    void SetUp() override { ensure_gui_app(); }
};

TEST_P(drawn_lines, match_the_reference_image)
{
    const drawn_case& c = GetParam();
    rtf::rich_edit e;
    e.set_wrap_width(column_width);
    e.set_rtf(fixture(c.fixture));
    if (c.band_length > 0) {
        e.select(c.band_start, c.band_length);
        e.set_sel_background(rtf::rgb{0, 0, 128});
        e.set_sel_colour(rtf::rgb{255, 255, 255});
    }
    const QImage drawn = draw_all(e, c.dpi);
    const QString reference =
        QStringLiteral(RTF_FIXTURES "/drawn/%1.png").arg(QLatin1String(c.name));
    if (qEnvironmentVariableIsSet("RTF_WRITE_REFERENCE")) {
        ASSERT_TRUE(drawn.save(reference));
        GTEST_SKIP() << "wrote " << reference.toStdString();
    }
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << reference.toStdString();
    ASSERT_EQ(drawn.size(), expected.size());
    int differing = 0;
    QPoint first;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != expected.pixel(x, y) && differing++ == 0) first = {x, y};
    EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
}

// One object shows text after text, as the grid does for the records of its screen: a text
// that comes back draws as a fresh object draws it, and so does the same text with another
// look or at another width, never the lines it had before.
TEST(drawn_lines_again, follow_the_text_its_look_and_the_width)
{
    ensure_gui_app();
    const std::string item = fixture("item_fillin.rtf"), numbered = fixture("numbered.rtf");
    const auto fresh = [](const std::string& text, double width, bool bold) {
        rtf::rich_edit e;
        e.set_wrap_width(width);
        e.set_rtf(text);
        if (bold) {
            e.select(0, 12);
            e.set_sel_bold(true);
        }
        return draw_all(e, 96);
    };
    const QImage plain_item = fresh(item, column_width, false);
    const QImage bold_item = fresh(item, column_width, true);
    const QImage narrow_item = fresh(item, column_width / 2, false);
    ASSERT_NE(plain_item, bold_item);
    ASSERT_NE(plain_item.size(), narrow_item.size());

    rtf::rich_edit e;
    e.set_wrap_width(column_width);
    e.set_rtf(item);
    EXPECT_EQ(draw_all(e, 96), plain_item);
    e.set_rtf(numbered);
    EXPECT_EQ(draw_all(e, 96), fresh(numbered, column_width, false));
    e.set_rtf(item);
    EXPECT_EQ(draw_all(e, 96), plain_item);
    e.select(0, 12);
    e.set_sel_bold(true);
    EXPECT_EQ(draw_all(e, 96), bold_item);
    e.set_rtf(item);
    e.set_wrap_width(column_width / 2);
    EXPECT_EQ(draw_all(e, 96), narrow_item);
    e.set_wrap_width(column_width);
    EXPECT_EQ(draw_all(e, 96), plain_item);
}

INSTANTIATE_TEST_SUITE_P(fixtures, drawn_lines, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
