// The header band: background, separators, captions by size and module, and the
// document font size set back afterwards.
#include "document/locals.h"
#include "grid/sheet.h"
#include "recording_window.h"
#include "window/views/view_switch.h"
#include "written_part_rows.h"

#include <cmath>

namespace {

using tarnok::sheet;

// Paints the header band of a sheet into the recording window's image and judges it by single
// pixels. The fixture sets sizes and colours, makes an item row current and has its columns
// chosen; each test then changes one condition, calls kopafdrukken and samples places worked out
// from kantlijn, a column's x and margelinks.
class sheet_header : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.width = 600;
        window.bestektop = 30;
        window.fontsize = 10;
        window.getlocals().breedtetekstkolom = 6;
        sh = std::make_unique<sheet>(window);
        sh->kopachtergrond = 0xC0FFC0;
        // The colour has red in its low byte, while at() answers 0xRRGGBB: 255 here is read back
        // as 0xFF0000.
        sh->koplijnkleur = 255;
        sh->kantlijn = 10;
        write_item_row(window);
        sh->zethuidigeindeling(true);
    }
    QRgb at(int x, int y) { return window.control().hdc()->image().pixel(x, y) & 0xFFFFFF; }
    // Rows of the band holding caption ink (black) in the column.
    int ink_rows(const tarnok::kolom& k)
    {
        // A row counts once, at its first pure black pixel. The last 4 pixels of the column and
        // the band's bottom 2 rows stay out, where the lines run.
        int rows = 0;
        const int x0 = int(sh->kantlijn + k.x - sh->margelinks);
        for (int y = 0; y < window.bestektop - 2; ++y)
            for (int x = x0; x < x0 + int(k.width) - 4; ++x)
                if (at(x, y) == 0) {
                    ++rows;
                    break;
                }
        return rows;
    }

    recording_window window{new_document_of{}};
    std::unique_ptr<sheet> sh;
};

TEST_F(sheet_header, separators_captions_and_the_font_size_after)
{
    sh->kopafdrukken();
    const tarnok::kolom& postnr = *sh->kolom[1];
    const tarnok::kolom& second = *sh->kolom[2];
    // A separator stands 3 pixels left of its column's start.
    const int x2 = int(std::lround(sh->kantlijn + second.x)) - 3;
    EXPECT_EQ(at(x2, 5), 0xFF0000u);                                 // separator
    EXPECT_EQ(at(x2 + 2, window.bestektop - 2), 0xFF0000u);          // bottom line
    EXPECT_EQ(at(int(sh->kantlijn + postnr.x) + 40, 27), 0xC0FFC0u); // background
    EXPECT_GT(ink_rows(postnr), 10);                                 // two caption lines
    // The closing line of a ruled layout after the last column.
    const tarnok::kolom& last = *sh->kolom[sh->kolomaantal];
    const int closing = int(std::lround(sh->kantlijn + last.x + last.width)) - 3;
    // The columns may run past the 600-pixel window; the closing line is then not checked.
    if (closing < 600) {
        EXPECT_EQ(at(closing, 5), 0xFF0000u);
    }
    EXPECT_EQ(window.fontsize, 10);
    EXPECT_FALSE(window.ignoreonpaint);
}

TEST_F(sheet_header, taller_rows_get_smaller_captions)
{
    const tarnok::kolom& postnr = *sh->kolom[1];
    sh->kopafdrukken();
    const int at_15 = ink_rows(postnr);
    // One above the sheet's starting value of 15. The second paint goes over the first, so
    // captions left standing would keep the count from falling.
    sh->ypixeltorow = 16;
    sh->kopafdrukken();
    const int at_16 = ink_rows(postnr);
    EXPECT_LT(at_16, at_15);
}

TEST_F(sheet_header, a_column_scrolled_out_to_the_left_gets_no_separator)
{
    const tarnok::kolom& second = *sh->kolom[2];
    sh->margelinks = int(second.x + sh->kantlijn) - 1; // column 2 starts at x = 1 ... -2
    // With kantlijn + second.x at 100, margelinks goes from 99 to 102: column 2 starts at -2 and
    // its separator would fall at -5. The last check sees that none is drawn at the edge instead.
    sh->margelinks += 3;
    sh->kopafdrukken();
    const tarnok::kolom& third = *sh->kolom[3];
    const int x3 = int(std::lround(sh->kantlijn + third.x - sh->margelinks)) - 3;
    EXPECT_EQ(at(x3, 5), 0xFF0000u);
    EXPECT_NE(at(0, 5), 0xFF0000u);
}

TEST_F(sheet_header, the_administration_shows_its_own_captions)
{
    window.width = 1600;
    window.control().setGeometry(0, 0, 1600, 300);
    // The administration in the view of the tender prices, as the View menu shows it.
    tarnok::views::switch_module(window.getlocals(), "ADMI");
    tarnok::views::set_view_flags(window.getlocals(), "inschrijfprijzen");
    // The row is still of the same part, which alone makes no new choice; "xx" matches no part and
    // forces one for the new view.
    sh->bestekdeel = "xx";
    sh->zethuidigeindeling(true);
    tarnok::kolom& prijs = *sh->getkolom("postprijs");
    sh->kopafdrukken();
    // Copied because the next paint goes into the same image.
    const QImage admi = window.control().hdc()->image().copy();
    tarnok::views::switch_module(window.getlocals(), "CALC");
    sh->kopafdrukken();
    const int x0 = int(sh->kantlijn + prijs.x - sh->margelinks);
    const QRect band(x0, 0, int(prijs.width) - 4, window.bestektop - 2);
    EXPECT_NE(admi.copy(band), window.control().hdc()->image().copy(band));
}

} // namespace
