#include "platform/gdi/device_context.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void app()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "gdi_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

class device_context_test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app();
        dc.on_touched = [this](const QRect& r) { touched |= r; };
    }
    QRgb at(int x, int y) const { return dc.image().pixel(x, y) & 0xFFFFFF; }
    gdi::device_context dc{QSize(200, 100)};
    QRect touched;
};

TEST_F(device_context_test, selected_objects_stay_between_calls)
{
    const auto f = gdi::make_font(QFont("Liberation Sans"));
    const auto before = dc.select_font(f);
    EXPECT_EQ(before, nullptr); // the stock font until one is selected
    dc.set_text_color(Qt::red);
    dc.text_out(0, 0, "A");
    dc.text_out(20, 0, "B");
    EXPECT_EQ(dc.selected_font(), f);
    EXPECT_EQ(dc.text_color(), QColor(Qt::red));
    EXPECT_EQ(dc.select_font(nullptr), f);
}

TEST_F(device_context_test, text_is_drawn_without_antialiasing_and_marks_its_box)
{
    dc.select_font(gdi::make_font(QFont("Liberation Sans", 20)));
    dc.set_bk_mode(gdi::transparent);
    dc.text_out(10, 10, "WW");
    const QSize box = dc.text_extent("WW");
    int text_pixels = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb p = at(x, y);
            EXPECT_TRUE(p == 0xFFFFFF || p == 0x000000) << x << "," << y;
            if (p == 0) {
                ++text_pixels;
                EXPECT_TRUE(QRect(QPoint(10, 10), box).contains(x, y));
            }
        }
    EXPECT_GT(text_pixels, 20);
    EXPECT_EQ(touched, QRect(QPoint(10, 10), box));
}

TEST_F(device_context_test, opaque_clipped_text_stays_in_its_rectangle)
{
    dc.select_font(gdi::make_font(QFont("Liberation Sans", 20)));
    dc.set_bk_color(QColor(0, 0, 255));
    dc.ext_text_out(5, 5, gdi::eto_opaque | gdi::eto_clipped, QRect(5, 5, 30, 20), "a long text");
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 35; ++x)
            ASSERT_TRUE(at(x, y) == 0x0000FFu || at(x, y) == 0) << x << "," << y;
    EXPECT_EQ(at(5, 5), 0x0000FFu);
    for (int y = 0; y < 100; ++y)
        for (int x = 35; x < 200; ++x)
            ASSERT_EQ(at(x, y), 0xFFFFFFu) << x << "," << y;
    // Without clipping the opaque background follows the text as far as it reaches.
    touched = {};
    dc.ext_text_out(5, 50, gdi::eto_opaque, QRect(5, 50, 30, 20), "a long text");
    EXPECT_GT(touched.right(), 60);
    EXPECT_EQ(at(55, 52), 0x0000FFu);
}

TEST_F(device_context_test, a_line_leaves_out_its_end_point)
{
    dc.select_pen({QColor(255, 0, 0), 1});
    dc.move_to(10, 10);
    dc.line_to(10, 20);
    EXPECT_EQ(at(10, 10), 0xFF0000u);
    EXPECT_EQ(at(10, 19), 0xFF0000u);
    EXPECT_EQ(at(10, 20), 0xFFFFFFu);
    dc.move_to(30, 5);
    dc.line_to(40, 5);
    EXPECT_EQ(at(39, 5), 0xFF0000u);
    EXPECT_EQ(at(40, 5), 0xFFFFFFu);
    EXPECT_EQ(touched, QRect(QPoint(10, 5), QPoint(40, 20)));
}

// Level and upright lines either way, running off the image too: exactly the pixels
// from the start up to the end point, and a copy of the picture taken before keeps its own.
TEST_F(device_context_test, level_and_upright_lines_draw_their_pixels_only)
{
    struct case_
    {
        QPoint from, to;
    };
    const case_ cases[] = {
        {{20, 30}, {60, 30}}, {{60, 40}, {20, 40}},    {{70, 10}, {70, 50}},
        {{80, 50}, {80, 10}}, {{-10, 60}, {15, 60}},   {{190, 70}, {230, 70}},
        {{90, -20}, {90, 5}}, {{100, 90}, {100, 130}}, {{-30, 200}, {30, 200}},
    };
    for (const case_& c : cases) {
        dc.fill_rect(QRect(0, 0, 200, 100), Qt::white);
        const QImage before = dc.image();
        dc.select_pen({QColor(0, 0, 255), 1});
        dc.move_to(c.from.x(), c.from.y());
        dc.line_to(c.to.x(), c.to.y());
        const QPoint step((c.to.x() > c.from.x()) - (c.to.x() < c.from.x()),
                          (c.to.y() > c.from.y()) - (c.to.y() < c.from.y()));
        QImage expected = before;
        for (QPoint p = c.from; p != c.to; p += step)
            if (expected.rect().contains(p)) expected.setPixel(p, 0xFF0000FF);
        EXPECT_EQ(dc.image(), expected)
            << c.from.x() << "," << c.from.y() << " to " << c.to.x() << "," << c.to.y();
        if (before.rect().contains(c.from)) {
            EXPECT_EQ(before.pixel(c.from) & 0xFFFFFF, 0xFFFFFFu);
        }
    }
}

TEST_F(device_context_test, a_newly_selected_font_measures_and_draws_at_its_own_size)
{
    dc.select_font(gdi::make_font(QFont("Liberation Sans", 8)));
    const QSize small = dc.text_extent("Grondwerk");
    dc.text_out(0, 0, "Grondwerk");
    dc.select_font(gdi::make_font(QFont("Liberation Sans", 20)));
    const QSize large = dc.text_extent("Grondwerk");
    EXPECT_GT(large.width(), small.width() * 2);
    EXPECT_GT(large.height(), small.height() * 2);
    touched = {};
    dc.text_out(0, 40, "Grondwerk");
    EXPECT_EQ(touched.size(), large);
}

TEST_F(device_context_test, pattern_invert_twice_restores_every_pixel)
{
    dc.fill_rect(QRect(0, 0, 50, 50), QColor(12, 34, 56));
    const QImage before = dc.image();
    dc.select_brush(QColor(255, 255, 187));
    for (int pass = 0; pass < 2; ++pass) {
        dc.pat_blt(0, 0, 100, 15, gdi::patinvert);
        dc.pat_blt(0, 0, 100, 15, gdi::dstinvert);
        if (pass == 0) {
            EXPECT_EQ(at(60, 5), QColor(255, 255, 187).rgb() & 0xFFFFFF);
        }
    }
    EXPECT_EQ(dc.image(), before);
}

TEST_F(device_context_test, copies_take_only_what_the_source_has)
{
    gdi::device_context memory;
    QImage bitmap(9, 9, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 128, 0));
    memory.select_bitmap(bitmap);
    dc.bit_blt(20, 20, 12, 12, memory, 0, 0);
    EXPECT_EQ(at(28, 28), 0x008000u);
    EXPECT_EQ(at(29, 29), 0xFFFFFFu);
    EXPECT_EQ(touched, QRect(20, 20, 9, 9));
}

TEST_F(device_context_test, copies_past_the_image_edges_keep_what_lands_on_it)
{
    // A green 9 x 9 source with one red pixel at (4, 3), to see which pixel lands where.
    gdi::device_context memory;
    QImage bitmap(9, 9, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 128, 0));
    bitmap.setPixel(4, 3, qRgb(255, 0, 0));
    memory.select_bitmap(bitmap);
    struct edge_case
    {
        const char* why;
        QPoint to, from;
        QRect landed;          // on the 200 x 100 image
        QPoint red = {-1, -1}; // where the red pixel lands, if it does
    };
    const edge_case cases[] = {
        {"inside", {20, 20}, {0, 0}, QRect(20, 20, 9, 9), {24, 23}},
        {"off the left and the top", {-4, -2}, {0, 0}, QRect(0, 0, 5, 7), {0, 1}},
        {"off the right", {195, 40}, {0, 0}, QRect(195, 40, 5, 9), {199, 43}},
        {"off the bottom", {50, 96}, {0, 0}, QRect(50, 96, 9, 4), {54, 99}},
        {"from inside the source", {20, 20}, {3, 2}, QRect(20, 20, 6, 7), {21, 21}},
        {"wholly outside", {300, 40}, {0, 0}, QRect()},
    };
    for (const edge_case& c : cases) {
        dc.fill_rect(QRect(0, 0, 200, 100), Qt::white);
        touched = QRect();
        dc.bit_blt(c.to.x(), c.to.y(), 12, 12, memory, c.from.x(), c.from.y());
        int wrong = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const QRgb want = QPoint(x, y) == c.red     ? 0xFF0000u
                                  : c.landed.contains(x, y) ? 0x008000u
                                                            : 0xFFFFFFu;
                if (at(x, y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.why;
        EXPECT_EQ(touched, c.landed) << c.why;
    }
}

TEST_F(device_context_test, scroll_moves_the_area_and_names_the_band_it_uncovers)
{
    struct scroll_case
    {
        const char* why;
        QRect area;
        int dx, dy;
        QRect band;
        QPoint moved_to, left_behind;
        QPoint outside = {-1, -1}; // black still: outside the area nothing moves
    };
    // A black row at y 30 and a black column at x 50, inside and outside each area.
    const scroll_case cases[] = {
        {"up", QRect(0, 20, 200, 40), 0, -5, QRect(0, 55, 200, 5), {3, 25}, {3, 30}},
        {"down", QRect(0, 20, 200, 40), 0, 5, QRect(0, 20, 200, 5), {3, 35}, {3, 30}},
        {"up, a strip of the width",
         QRect(10, 20, 30, 40),
         0,
         -5,
         QRect(10, 55, 30, 5),
         {12, 25},
         {12, 30},
         {45, 30}},
        {"left",
         QRect(20, 0, 100, 100),
         -5,
         0,
         QRect(115, 0, 5, 100),
         {45, 70},
         {50, 70},
         {150, 30}},
    };
    for (const scroll_case& c : cases) {
        SCOPED_TRACE(c.why);
        dc.fill_rect(QRect(0, 0, 200, 100), Qt::white);
        dc.fill_rect(QRect(0, 30, 200, 1), Qt::black);
        dc.fill_rect(QRect(50, 0, 1, 100), Qt::black);
        EXPECT_EQ(dc.scroll(c.area, c.dx, c.dy), c.band);
        EXPECT_EQ(at(c.moved_to.x(), c.moved_to.y()), 0x000000u);
        EXPECT_EQ(at(c.left_behind.x(), c.left_behind.y()), 0xFFFFFFu);
        if (c.outside.x() >= 0) {
            EXPECT_EQ(at(c.outside.x(), c.outside.y()), 0x000000u);
        }
    }
}

TEST_F(device_context_test, bitmaps_load_by_path_and_missing_files_give_nothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.bmp");
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file, "BMP"));
    const auto loaded = gdi::load_bitmap(file.toStdString());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), QSize(3, 2));
    EXPECT_FALSE(gdi::load_bitmap(dir.filePath("none.bmp").toStdString()));
    QFile text(dir.filePath("text.bmp"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a bitmap");
    text.close();
    EXPECT_FALSE(gdi::load_bitmap(text.fileName().toStdString()));
}

} // namespace
