// The off-screen copy, the splitter bar and the selection band.
#include "../plans/retyped_row.h"
#include "grid/zpwindow.h"
#include "screen_fixture.h"
#include "written_part_rows.h"

#include <algorithm>

namespace {

// The window's paint members go to the screen manager and the sheet, as the document
// window's do.
class painting_window : public recording_window
{
public:
    using recording_window::recording_window;
    void bitmapterugzetten() override
    {
        calls.push_back("bitmapterugzetten");
        if (scm) scm->bitmapterugzetten();
    }
    void afdrukken() override
    {
        calls.push_back("afdrukken");
        if (scm) scm->afdrukken();
    }
    void kopafdrukken() override
    {
        calls.push_back("kopafdrukken");
        if (sh) sh->kopafdrukken();
    }
    tarnok::schermmanager* scm = nullptr;
    tarnok::sheet* sh = nullptr;
};

class screen_copy : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.width = 600;
        window.height = 300;
        window.bestektop = 30;
        window.bestekbottom = 180;
        sh = std::make_unique<tarnok::sheet>(window);
        fe = std::make_unique<tarnok::rtfedit>(*sh);
        window.rtf = fe.get();
        scm = std::make_unique<tarnok::schermmanager>(window, *sh, *fe);
        window.scm = scm.get();
        window.sh = sh.get();
        // Two items typed into a new bestek, their texts typed in.
        xbase::table& t = window.document_table();
        write_item_row(window, "010010");
        write_item_row(window, "010020");
        ASSERT_TRUE(retype_row(t, "2301002000", "nog een post met tekst", 1));
        ASSERT_TRUE(retype_row(t, "2301001000", "aaaa\r\nbbbb\r\ncccc", 1));
        item = t.recno();
        scm->startpagina();
        scm->wissen();
        sh->kopafdrukken();
        scm->afdrukken();
    }
    void TearDown() override { window.rtf = nullptr; }
    const QImage& image() { return window.control().hdc()->image(); }
    bool called(const std::string& name) const
    {
        return std::find(window.calls.begin(), window.calls.end(), name) != window.calls.end();
    }
    int count(const QRect& r, QRgb colour)
    {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (image().pixel(x, y) & 0xFFFFFF) == colour;
        return n;
    }

    painting_window window{new_document_of{}};
    std::unique_ptr<tarnok::sheet> sh;
    std::unique_ptr<tarnok::rtfedit> fe;
    std::unique_ptr<tarnok::schermmanager> scm;
    long item = 0;
};

TEST_F(screen_copy, a_paint_while_the_copy_exists_shows_its_pixels_and_draws_no_line)
{
    const QImage drawn = image().copy();
    scm->bitmapmaken();
    ASSERT_TRUE(window.schermkopie);
    ASSERT_TRUE(scm->maskdc());
    EXPECT_EQ(scm->maskdc()->image(), drawn); // the grid as drawn
    // A dialog over the window leaves its marks; the paint puts the copy back.
    window.control().hdc()->fill_rect(QRect(50, 40, 300, 100), Qt::blue);
    tarnok::zpwindow host(window, window.control());
    window.calls.clear();
    host.Paint();
    EXPECT_EQ(image(), drawn);
    EXPECT_FALSE(called("afdrukken"));
    EXPECT_TRUE(called("zetcursor")); // the caret at its place
    EXPECT_FALSE(window.ignoreonpaint);

    // Dropping it puts it back a last time; a second drop only clears the flag.
    scm->bitmapweg();
    EXPECT_FALSE(window.schermkopie);
    EXPECT_EQ(scm->maskdc(), nullptr);
    window.schermkopie = true;
    scm->bitmapweg();
    EXPECT_FALSE(window.schermkopie);

    // Without the copy a paint draws the lines.
    window.calls.clear();
    host.Paint();
    EXPECT_TRUE(called("afdrukken"));
}

TEST_F(screen_copy, while_the_copy_exists_drawing_goes_through_it)
{
    scm->bitmapmaken();
    ASSERT_TRUE(window.schermkopie);
    ASSERT_TRUE(scm->maskdc());
    // The item's text typed over.
    ASSERT_TRUE(
        retype_row(window.document_table(), "2301001000", "zzzzzzzzzzzzzzzzzzzz\r\nb\r\nc", 1));
    fe->recno = 0;
    const QImage before = image().copy();
    scm->afdrukken();
    EXPECT_NE(image(), before);
    EXPECT_EQ(scm->maskdc()->image(), image());
    EXPECT_EQ(window.hdc, window.control().hdc());
}

TEST_F(screen_copy, with_ignorebitmap_no_copy_is_made)
{
    window.ignorebitmap = true;
    scm->bitmapmaken();
    EXPECT_FALSE(window.schermkopie);
    EXPECT_EQ(scm->maskdc(), nullptr);
}

TEST_F(screen_copy, a_splitter_drag_over_text_leaves_the_text_unchanged)
{
    const QImage before = image().copy();
    scm->splitter(120, 0);
    EXPECT_NE(image(), before);
    // The bar is the inverse of what lies under it.
    EXPECT_EQ(image().pixel(120, 60) & 0xFFFFFF, ~before.pixel(120, 60) & 0xFFFFFF);
    int previous = 120;
    for (int x : {140, 163, 190, 251}) {
        scm->splitter(x, previous);
        previous = x;
    }
    EXPECT_EQ(image().copy(0, 0, 240, 300), before.copy(0, 0, 240, 300));
    scm->splitterweg(previous);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(scm->maskdc(), nullptr);
}

TEST_F(screen_copy, the_selection_band_lies_behind_the_selected_characters_only)
{
    // The item's three display lines are screen lines 1 to 3; "bbbb" is the second.
    ASSERT_EQ(scm->regels[3].regelnr, 2);
    ASSERT_EQ(scm->regels[3].recno, item);
    window.cursor.selrecno = item;
    window.cursor.selstart = 6;
    window.cursor.sellength = 4;
    const QRgb band = 0xFFFFBB;
    scm->afdrukkenselectie();
    auto line_band = [&](int n) {
        return count(QRect(0, scm->regels[std::size_t(n)].y, 600, 15), band);
    };
    EXPECT_EQ(line_band(1), 0);
    EXPECT_GT(line_band(2), 20);
    EXPECT_EQ(line_band(3), 0);

    // Made backwards, the same range.
    window.cursor.selstart = 10;
    window.cursor.sellength = -4;
    const int forwards = line_band(2);
    scm->afdrukkenselectie();
    EXPECT_EQ(line_band(2), forwards);
    EXPECT_EQ(line_band(1) + line_band(3), 0);
}

} // namespace
