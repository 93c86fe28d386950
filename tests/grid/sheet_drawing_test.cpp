// printex and the sheet's device state, drawn on the view control's image.
#include "grid/sheet.h"
#include "recording_window.h"
#include "viewctl/icons.h"

#include <QTemporaryDir>

#include <cstdlib>

namespace {

using tarnok::sheet;

// Gives each test a fresh window and sheet and reads the result back from the control's image. The
// sheet draws through the window, so the tests compare pixels and the device state left in the
// context. Pixels nothing has drawn on are white, which is what the 0xFFFFFF checks rely on.
class sheet_drawing : public ::testing::Test
{
protected:
    void SetUp() override { sh = std::make_unique<sheet>(window); }
    // Refers to the live image. A test that needs the state before a call copies it into a QImage
    // value, as a reference would follow the later drawing.
    const QImage& image() { return window.control().hdc()->image(); }
    // The mask drops the alpha byte, so colours compare as 0xRRGGBB; the numbers passed to printex
    // carry red in the low byte instead.
    QRgb at(int x, int y) { return image().pixel(x, y) & 0xFFFFFF; }
    // Pixels of the colour inside the rectangle.
    int count(const QRect& r, QRgb colour)
    {
        int n = 0;
        // QRect's bottom() and right() are the last row and column inside it, hence <=: QRect(10,
        // 10, 10, 5) counts at most 50 pixels. The rectangle must lie within the image.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += at(x, y) == colour;
        return n;
    }
    // Pixels that differ from `before` outside the rectangle.
    int changed_outside(const QImage& before, const QRect& r)
    {
        int n = 0;
        // Loops over the present image's size, so `before` must be a copy of the same image at
        // that size.
        for (int y = 0; y < image().height(); ++y)
            for (int x = 0; x < image().width(); ++x)
                if (!r.contains(x, y) && image().pixel(x, y) != before.pixel(x, y)) ++n;
        return n;
    }

    // The sheet's drawing on the control: no row of a document is read.
    recording_window window;
    // Declared after the window, so it is destroyed first; the sheet is built on that window.
    std::unique_ptr<sheet> sh;
};

TEST_F(sheet_drawing, the_sheet_draws_into_the_controls_context_with_its_base_font)
{
    EXPECT_EQ(window.hdc, window.control().hdc());
    ASSERT_TRUE(sh->grid_font());
    EXPECT_EQ(sh->grid_font()->pixelSize(), 13); // 10 points at 96 dpi
    EXPECT_EQ(sh->grid_font()->weight(), QFont::Normal);
    EXPECT_EQ(window.hdc->selected_font(), sh->grid_font());
    EXPECT_EQ(sh->ypixeltorow, 15);
    // 96 dots per inch / 2.54 cm per inch = 37.795.
    EXPECT_NEAR(sh->pixelspercm, 37.795, 0.001);
}

TEST_F(sheet_drawing, bold_holds_for_the_next_text_only)
{
    window.hdc->set_bk_mode(gdi::transparent);
    sh->printex(1, std::string("WWWW"), 10, 10);
    const int normal = count(QRect(10, 10, 80, 20), 0);
    sh->printex(23, true);
    sh->printex(1, std::string("WWWW"), 10, 40);
    // The text clears the flag but its bold font stays selected; the next text, at y 70, brings
    // the normal weight back.
    EXPECT_GT(sh->grid_font()->weight(), QFont::Bold - 1);
    EXPECT_FALSE(sh->fontbold);
    const int bold = count(QRect(10, 40, 80, 20), 0);
    sh->printex(1, std::string("WWWW"), 10, 70);
    EXPECT_EQ(sh->grid_font()->weight(), QFont::Normal);
    EXPECT_GT(normal, 20);
    EXPECT_GT(bold, normal);
    EXPECT_EQ(count(QRect(10, 70, 80, 20), 0), normal);
}

TEST_F(sheet_drawing, an_empty_text_still_changes_the_font_and_clears_the_flags)
{
    const QImage before = image();
    // A weak pointer, because a handle held here would keep the old font alive and hide whether
    // the grid let go of it.
    const std::weak_ptr<const QFont> base = sh->grid_font();
    sh->printex(23, true);
    sh->printex(25, true);
    sh->printex(24, true);
    sh->printex(1, std::string(), 10, 10);
    EXPECT_NE(sh->grid_font(), base.lock());
    EXPECT_TRUE(base.expired()) << "the grid deletes the font it made before";
    EXPECT_TRUE(sh->grid_font()->bold());
    EXPECT_TRUE(sh->grid_font()->underline());
    EXPECT_TRUE(sh->grid_font()->italic());
    EXPECT_FALSE(sh->fontbold);
    EXPECT_FALSE(sh->fontunderline);
    EXPECT_TRUE(sh->fontitalic) << "italic stays until changed";
    EXPECT_EQ(image(), before);
}

TEST_F(sheet_drawing, the_grid_leaves_fonts_it_did_not_make_alone)
{
    const gdi::font_handle others = gdi::make_font(QFont("Liberation Mono", 30));
    window.hdc->select_font(others);
    // Selecting the grid's own font makes the context drop its share of this one, which leaves the
    // test's handle as the sole owner.
    sh->sethfont();
    sh->printex(1, std::string("x"), 0, 0);
    EXPECT_EQ(others.use_count(), 1) << "not kept, not released by the grid";
    EXPECT_EQ(others->family(), "Liberation Mono");
    EXPECT_EQ(others->pointSize(), 30);
}

TEST_F(sheet_drawing, text_sizes_come_from_the_document_font_size_and_action_22_sets_the_view)
{
    sh->printex(21, std::string("Courier New"));
    sh->printex(22, std::string("20"));
    EXPECT_EQ(window.fontname, "Courier New");
    EXPECT_DOUBLE_EQ(window.fontsize, 20);
    EXPECT_EQ(window.control().FontName(), "Courier New");
    EXPECT_FLOAT_EQ(window.control().FontSize(), 20);
    sh->printex(1, std::string("x"), 0, 0);
    // 20 / 15 is the same ratio as 96 / 72: 10 gives 13.33, so the 13 pixels the sheet starts
    // with, and sethfont(7) gives 9.33, so 9.
    EXPECT_EQ(sh->grid_font()->pixelSize(), 13) << "10 * 20 / 15, rounded";
    // The window and the control keep the name that was asked for; the text itself is drawn in
    // this substitute.
    EXPECT_EQ(sh->grid_font()->family(), "Liberation Mono");
    sh->sethfont(7);
    EXPECT_EQ(sh->grid_font()->pixelSize(), 9);
}

TEST_F(sheet_drawing, a_header_text_is_clipped_to_its_rectangle)
{
    window.hdc->set_bk_color(QColor(0, 0, 255));
    const QImage before = image();
    // The last argument 1 makes it a header text, painted on the context's own background colour,
    // here blue. The height is passed as 0 and the cell is one row, 15 pixels, high.
    sh->printex(2, std::string("a header much wider than its cell"), 20, 30, 40, 0, 1);
    const QRect cell(20, 30, 40, 15);
    EXPECT_EQ(changed_outside(before, cell), 0);
    EXPECT_GT(count(cell, 0x0000FF), 100) << "the cell painted opaque";
    EXPECT_GT(count(cell, 0), 10) << "the text inside it";
}

TEST_F(sheet_drawing, a_highlighted_text_is_never_bold_and_paints_as_far_as_it_reaches)
{
    sh->printex(23, true);
    // Without the final 1 the text is highlighted: it brings its own band colour and is not
    // clipped. Afterwards the background is white and opaque again, but the text colour stays
    // green.
    sh->printex(2, std::string("highlighted text that runs on"), 20, 30, 40);
    EXPECT_EQ(sh->grid_font()->weight(), QFont::Normal);
    EXPECT_TRUE(sh->fontbold) << "the flags are left for the next text";
    const QRgb band = 0xFFFFBB;
    EXPECT_EQ(at(20, 30), band);
    EXPECT_GT(count(QRect(61, 30, 60, 15), band), 50) << "beyond the rectangle";
    EXPECT_GT(count(QRect(20, 30, 150, 15), 0x008000), 10) << "in the editable-text colour";
    EXPECT_EQ(window.hdc->bk_color(), QColor(Qt::white));
    EXPECT_EQ(window.hdc->bk_mode(), gdi::opaque);
    EXPECT_EQ(window.hdc->text_color(), QColor(0, 128, 0));
}

TEST_F(sheet_drawing, fill_and_erase)
{
    window.hdc->set_bk_color(QColor(255, 0, 0));
    // Here 20 and 15 are the right and bottom edges, not a size: x 10 to 19 and y 10 to 14 are
    // filled. With the final 1 the colour is the context's background; without it,
    // window.background.
    sh->printex(3, std::string(), 10, 10, 20, 15, 1);
    EXPECT_EQ(count(QRect(10, 10, 10, 5), 0xFF0000), 50);
    EXPECT_EQ(at(20, 10), 0xFFFFFFu) << "right edge left out";
    EXPECT_EQ(at(10, 15), 0xFFFFFFu) << "bottom edge left out";
    window.background = 0x00FFFF; // yellow
    sh->printex(3, std::string(), 10, 10, 20, 15);
    EXPECT_EQ(count(QRect(10, 10, 10, 5), 0xFFFF00), 50);
    EXPECT_EQ(window.hdc->bk_color(), QColor(255, 255, 0)) << "the background stays";
}

TEST_F(sheet_drawing, a_line_covers_y1_up_to_y2_minus_one)
{
    struct line_case
    {
        int action;
        const char* why;
    };
    for (const line_case c : {line_case{4, "kept in hpen"}, line_case{7, "held for the call"}}) {
        // Each action gets its own column, 104 and 107, so the second line is not checked on the
        // pixels of the first.
        const int x = 100 + c.action;
        sh->printex(c.action, 255LL, x, 20, x, 30);
        EXPECT_EQ(at(x, 19), 0xFFFFFFu) << c.why;
        EXPECT_EQ(count(QRect(x, 20, 1, 10), 0xFF0000), 10) << c.why;
        EXPECT_EQ(at(x, 30), 0xFFFFFFu) << c.why;
        EXPECT_FALSE(sh->hpen) << c.why;
    }
    // The end point is left out on a horizontal line too: x 10 to 19 are drawn.
    sh->printex(7, 255LL, 10, 50, 20, 50);
    EXPECT_EQ(count(QRect(10, 50, 10, 1), 0xFF0000), 10);
    EXPECT_EQ(at(20, 50), 0xFFFFFFu);
}

TEST_F(sheet_drawing, a_band_inverts_black_text_and_drawn_twice_restores_every_pixel)
{
    window.hdc->set_bk_mode(gdi::transparent);
    sh->printex(1, std::string("Tekst"), 30, 60);
    const QImage before = image();
    const int black = count(QRect(30, 60, 60, 15), 0);
    ASSERT_GT(black, 10);
    // The colour 0xFFFFBB with red in the low byte. White turns into 0xFFFFBB and black into its
    // complement 0x000044; both amount to an exclusive or with 0x000044, which is why a second
    // pass restores the image.
    const long long band = 255 + 255 * 256 + 187 * 65536;
    sh->printex(6, std::string(), 20, 60, 200, 0, band);
    EXPECT_EQ(count(QRect(30, 60, 60, 15), 0x000044), black);
    EXPECT_EQ(at(20, 60), 0xFFFFBBu) << "on white the band shows its colour";
    EXPECT_EQ(at(19, 60), 0xFFFFFFu);
    EXPECT_EQ(at(20, 75), 0xFFFFFFu) << "one row high";
    sh->printex(6, std::string(), 20, 60, 200, 0, band);
    EXPECT_EQ(image(), before);
}

TEST_F(sheet_drawing, icons_come_from_the_temp_folder_12_by_12_at_most)
{
    QTemporaryDir temp;
    // Must be set before InitIcons, which puts the icons in the temp folder found through this
    // variable.
    setenv("XDG_CACHE_HOME", temp.path().toStdString().c_str(), 1); // holds the temp folder
    window.control().InitIcons();
    // On blue, the white and grey pixels of an icon would both show up as changes.
    window.hdc->fill_rect(QRect(0, 0, 600, 300), QColor(0, 0, 255));
    const QImage before = image();
    struct nothing_case
    {
        int action;
        const char* text;
        const char* why;
    };
    for (const nothing_case c : {nothing_case{5, "none.bmp", "missing file"},
                                 nothing_case{99, "plus.bmp", "unknown action"},
                                 nothing_case{0, "plus.bmp", "action 0"}}) {
        sh->printex(c.action, std::string(c.text), 50, 50);
        EXPECT_EQ(image(), before) << c.why;
    }
    sh->printex(5, std::string("plus.bmp"), 50, 50);
    EXPECT_EQ(at(50, 50), 0x808080u) << "the frame";
    EXPECT_EQ(at(54, 54), 0x000000u) << "the plus";
    EXPECT_EQ(at(58, 58), 0x808080u);
    // The copy starts at 50, so its last pixel is 58 and 59 is the first one left blue.
    EXPECT_EQ(at(59, 59), 0x0000FFu) << "a 9 x 9 bitmap copies 9 x 9 pixels";
    EXPECT_EQ(at(61, 50), 0x0000FFu);
    EXPECT_EQ(changed_outside(before, QRect(50, 50, 9, 9)), 0);
    // Later tests must not find the folder, which is removed with `temp`. The checks above are
    // EXPECTs, so a failing one still reaches this line; an ASSERT would return before it.
    unsetenv("XDG_CACHE_HOME");
}

TEST_F(sheet_drawing, text_colour_and_measuring_follow_the_selected_font)
{
    sh->printex(26, 255LL);
    EXPECT_EQ(window.hdc->text_color(), QColor(255, 0, 0));
    EXPECT_EQ(sh->textwidth(""), 0);
    const int base = sh->textwidth("WWWW");
    sh->sethfont(20);
    EXPECT_GT(sh->textwidth("WWWW"), base);
    // An empty text draws nothing but selects the base font again, which undoes the size 20 for
    // measuring.
    sh->printex(1, std::string(), 0, 0);
    EXPECT_EQ(sh->textwidth("WWWW"), base) << "measured in the last text's font";
}

TEST_F(sheet_drawing, translatecolor_gives_components_or_leaves_them)
{
    struct colour_case
    {
        long colour;
        int r, g, b;
        const char* why;
    };
    // The low byte is red: 16744448 is 0xFF8000, so red 0, green 128 and blue 255. With the top
    // bit set, the low byte is the number of a system colour.
    const colour_case cases[] = {
        {16744448, 0, 128, 255, "a plain colour"},
        {long(0x80000005), 255, 255, 255, "the system window colour"},
        {long(0x80000012), 0, 0, 0, "button text"},
        {long(0x800000FF), 1, 2, 3, "an unknown system colour: unchanged"},
        {long(0x40000000), 1, 2, 3, "not a colour: unchanged"},
    };
    for (const colour_case& c : cases) {
        // Set anew for each case; 1, 2, 3 coming back shows that translatecolor wrote nothing.
        int r = 1, g = 2, b = 3;
        sh->translatecolor(c.colour, r, g, b);
        EXPECT_EQ(std::tuple(r, g, b), std::tuple(c.r, c.g, c.b)) << c.why;
    }
}

} // namespace
