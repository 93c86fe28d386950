// The screen manager over a new bestek: layout, line and page moves at the top, the end and
// inside a wrapped row, refreshing and reading a line from a pixel row.
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "screen_fixture.h"
#include "written_part_rows.h"

#include <algorithm>

namespace {

// A new bestek in order zp1: the template's free text and part titles, items of two,
// one (empty) and five display lines.
class written_screen : public screen_fixture
{
protected:
    written_screen() : screen_fixture(new_document_of{}) {}
    void SetUp() override
    {
        screen_fixture::SetUp();
        text1 = typed_item("010010", "een\r\ntwee");
        if (!tarnok::document::seek_row(window.document_table(), "2301001000"))
            throw std::logic_error("no head row");
        head1 = window.document_table().recno();
        empty = typed_item("010020", "");
        five = typed_item("010030", "1\r\n2\r\n3\r\n4\r\n5");
        xbase::table& t = window.document_table();
        t.set_order("zp1");
        go_to_template_row(window, "05");
        free_text = t.recno();
        go_to_template_row(window, "00");
        settings = t.recno();
        go_to_template_row(window, "23", 1);
        title = t.recno();
    }
    long typed_item(const std::string& number, const std::string& text)
    {
        write_item_row(window, number);
        const long row = window.document_table().recno();
        if (!text.empty()) tarnok::document::store_row_text(window.document_table(), row, text);
        return row;
    }
    // The screen line (from 1) of the record's display line `line`; 0 off screen.
    int line_of(long record, int line = 0) const
    {
        const auto all = lines();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].recno == record && all[i].regelnr == line) return int(i) + 1;
        return 0;
    }
    long settings = 0, free_text = 0, title = 0, head1 = 0, text1 = 0, empty = 0, five = 0;
};

TEST_F(written_screen, layout_splits_rich_rows_and_stops_at_the_bottom)
{
    go(settings);
    scm->startpagina();
    // Settings rows never start the screen.
    EXPECT_EQ(lines().front(), (line{free_text, 0, 1, 30}));
    EXPECT_EQ(scm->regelnummer(), 1);
    EXPECT_EQ(window.document_table().recno(), free_text);
    EXPECT_FALSE(scm->start);
    EXPECT_FALSE(scm->eof);

    // Each head row and each paragraph of an item's text a line, the empty text one; of
    // the five-line row only four fit.
    xbase::table& t = window.document_table();
    auto head_of = [&](long text_row) {
        t.go(text_row);
        t.skip(-1);
        return t.recno();
    };
    go(head1);
    scm->startpagina();
    const std::vector<line> expected = {
        {head1, 0, 1, 30},   {text1, 0, 2, 45}, {text1, 1, 2, 60},
        {head_of(empty), 0, 1, 75}, {empty, 0, 1, 90}, {head_of(five), 0, 1, 105},
        {five, 0, 5, 120},   {five, 1, 5, 135}, {five, 2, 5, 150},
        {five, 3, 5, 165},
    };
    EXPECT_EQ(lines(), expected);
    EXPECT_FALSE(scm->eof);

    // A row outside the rich-text parts takes one line, however many paragraphs: an
    // inspection-plan document whose text was typed with two paragraph breaks.
    write_inspection_plan(window);
    xbase::table& d = window.document_table(); // the generation opens the document anew
    d.set_order("zp1");
    go_to_row(window, [](const xbase::table& r) {
        return r.get("bestekdeel").as_string() == "68" && r.get("regelnr").as_number() >= 1 &&
               !text::rtrim(r.get("indicatief").as_string()).empty();
    });
    const long other = d.recno();
    tarnok::document::store_row_text(d, other, "x\r\ny\r\nz");
    d.go(other);
    d.skip();
    ASSERT_FALSE(d.eof());
    const long next = d.recno();
    go(other);
    scm->startpagina();
    EXPECT_EQ(lines()[0], (line{other, 0, 1, 30}));
    EXPECT_EQ(lines()[1].recno, next);
}

TEST_F(written_screen, a_pixel_row_reads_its_line)
{
    go(free_text);
    scm->startpagina();
    ASSERT_EQ(scm->regelaantal(), 10);
    struct
    {
        int y;
        int line;
    } cases[] = {{30, 1}, {44, 1}, {45, 2}, {179, 10}, {180, 0}, {29, 0}};
    for (const auto& c : cases) {
        go(settings);
        EXPECT_EQ(scm->leesregelpositie(c.y), c.line) << c.y;
        EXPECT_EQ(window.document_table().recno(),
                  c.line ? scm->regels[std::size_t(c.line)].recno : settings)
            << c.y;
    }
    EXPECT_EQ(scm->regelnummer(), 1);
    scm->leesregelpositie(150, true);
    EXPECT_EQ(scm->regelnummer(), 9);
}

TEST_F(written_screen, the_current_line_its_length_and_the_first_record)
{
    go(text1);
    scm->startpagina();
    scm->set_regelnummer(2);
    EXPECT_EQ(window.cursor.top, 45);
    EXPECT_EQ(scm->regellengte(), 4); // "twee"
    EXPECT_EQ(scm->record_eerste(), text1);
    go(empty);
    scm->zoekregel();
    ASSERT_GT(line_of(empty), 2);
    EXPECT_EQ(scm->regelnummer(), line_of(empty));
    go(settings);
    scm->zoekregel(); // not on screen: unchanged
    EXPECT_EQ(scm->regelnummer(), line_of(empty));
}

TEST_F(written_screen, line_down_at_the_end_of_the_table_changes_nothing_and_shows_the_caret)
{
    xbase::table& t = window.document_table();
    t.go_bottom();
    scm->startpagina();
    const auto before = lines();
    ASSERT_EQ(before.size(), 1u);
    window.calls.clear();
    scm->cursoromlaag();
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(scm->regelnummer(), 1);
    EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "zetcursor"),
              window.calls.end());
}

TEST_F(written_screen, keeping_the_top_starts_from_line_ones_display_line)
{
    xbase::table& t = window.document_table();
    t.go(five);
    t.skip();
    const long after_five = t.recno();
    go(five);
    scm->startpagina();
    scm->set_regelnummer(3);
    scm->cursoromlaag(); // stays on screen: line 4
    EXPECT_EQ(scm->regelnummer(), 4);
    scm->regels[1].regelnr = 3; // the screen began at the fourth display line
    scm->startpagina(true);
    EXPECT_EQ(lines()[0], (line{five, 3, 5, 30}));
    EXPECT_EQ(lines()[2].recno, after_five);
    EXPECT_EQ(scm->regelnummer(), 4); // not changed
}

TEST_F(written_screen, line_down_from_the_bottom_shows_the_next_display_line_and_scrolls)
{
    // From the first item's head row the screen ends on the five-line row's fourth line.
    go(head1);
    scm->startpagina();
    ASSERT_EQ(lines().back(), (line{five, 3, 5, 165}));
    scm->wissen();
    scm->afdrukken();
    scm->set_regelnummer(10);
    const QImage before = image().copy();
    std::vector<line> expected = lines();
    expected.erase(expected.begin());
    expected.push_back({five, 4, 5, 0});
    for (int i = 0; i < int(expected.size()); ++i)
        expected[std::size_t(i)].y = 30 + 15 * i;
    scm->cursoromlaag();
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(scm->regelnummer(), 10);
    EXPECT_EQ(window.document_table().recno(), five);
    // The picture moved up by one line; only the new line was drawn.
    const int left = sh->kantlijn, w = window.width - window.vscroll.width - left;
    EXPECT_EQ(image().copy(left, 30, w, 8 * 15), before.copy(left, 45, w, 8 * 15));
    EXPECT_FALSE(window.ignoreonpaint);

    // Inside the screen the current line just moves.
    scm->set_regelnummer(4);
    scm->cursoromlaag();
    EXPECT_EQ(scm->regelnummer(), 5);
    EXPECT_EQ(lines(), expected);
}

TEST_F(written_screen, verversen_keeps_the_top_or_lays_out_from_a_record_off_screen)
{
    go(title);
    scm->startpagina();
    go(text1);
    scm->verversen();
    EXPECT_EQ(lines().front().recno, title);
    ASSERT_GT(line_of(text1), 1);
    EXPECT_EQ(scm->regelnummer(), line_of(text1)); // the record's first display line
    EXPECT_EQ(window.document_table().recno(), text1);
    EXPECT_EQ(sh->bestekdeel, "23");

    // Off screen: laid out from the record, erased although asked not to.
    window.control().hdc()->fill_rect(QRect(100, 200, 20, 5), Qt::red);
    xbase::table& t = window.document_table();
    t.go_bottom();
    const long bottom = t.recno();
    ASSERT_EQ(line_of(bottom), 0);
    scm->verversen(true);
    EXPECT_EQ(lines().front().recno, bottom);
    EXPECT_EQ(scm->regelnummer(), 1);
    EXPECT_EQ(at(105, 202), 0xFFFFFFu);
}

TEST_F(written_screen, line_up_grows_a_screen_that_is_not_full_and_stops_at_the_top)
{
    // The table's last four rows; the screen from the second shows three.
    xbase::table& t = window.document_table();
    std::vector<long> end;
    t.go_bottom();
    for (int i = 0; i < 4; ++i, t.skip(-1))
        end.insert(end.begin(), t.recno());
    go(end[1]);
    scm->startpagina();
    ASSERT_EQ(scm->regelaantal(), 3);
    scm->cursoromhoog();
    EXPECT_EQ(scm->regelaantal(), 4);
    EXPECT_EQ(lines().front(), (line{end[0], 0, 1, 30}));
    EXPECT_EQ(lines().back(), (line{end[3], 0, 1, 75}));
    EXPECT_EQ(scm->regelnummer(), 1);

    // The row before line 1 is a settings row: nothing moves.
    go(free_text);
    scm->startpagina();
    const auto top = lines();
    scm->cursoromhoog();
    EXPECT_EQ(lines(), top);
    EXPECT_EQ(scm->regelnummer(), 1);

    // Inside a wrapped row line 1 goes back one display line of the same row.
    go(five);
    scm->startpagina();
    scm->regels[1].regelnr = 2;
    scm->startpagina(true);
    scm->set_regelnummer(1);
    scm->cursoromhoog();
    EXPECT_EQ(lines().front(), (line{five, 1, 5, 30}));
}

TEST_F(written_screen, page_down_continues_a_wrapped_row_and_stops_on_the_last_page)
{
    xbase::table& t = window.document_table();
    t.go(five);
    t.skip();
    const long after_five = t.recno();
    t.go_bottom();
    const long bottom = t.recno();
    go(head1);
    scm->startpagina();
    scm->paginaomlaag();
    // The last line was display line 3 of five: the page goes on with line 4.
    EXPECT_EQ(lines().front(), (line{five, 4, 5, 30}));
    EXPECT_EQ(lines()[1].recno, after_five);
    EXPECT_EQ(scm->regelnummer(), 1);
    EXPECT_FALSE(scm->geenlijnen);
    // Page down until the page stays: the last one, ending with the table's last row. The
    // tender form's rows fill it exactly, so its layout stopped at the full screen before
    // reaching the table's end and `eof` stays unset.
    std::vector<line> last_page = lines();
    for (int i = 0; i < 20; ++i) {
        scm->paginaomlaag();
        if (lines() == last_page) break;
        last_page = lines();
    }
    EXPECT_EQ(last_page.back().recno, bottom);
    EXPECT_EQ(last_page.size(), 10u);
    EXPECT_FALSE(scm->eof);
    scm->paginaomlaag();
    EXPECT_EQ(lines(), last_page);
}

TEST_F(written_screen, page_up_that_reaches_the_top_lays_out_from_part_05)
{
    // Above part 21's title only the heads and titles the opening gives parts 10 and 11 and
    // part 05's free text, less than a page; the row before is a settings row. The page is
    // laid out from part 05 downward.
    go_to_template_row(window, "21", 1);
    scm->startpagina();
    scm->paginaomhoog();
    EXPECT_TRUE(scm->bof);
    EXPECT_EQ(lines().front(), (line{free_text, 0, 1, 30}));
    EXPECT_EQ(lines().size(), 10u);
    EXPECT_EQ(scm->regelnummer(), 1);

    // From a page seven rows after the five-line row, page up gives the lines that end
    // just above it, and so begins on that row's second display line.
    xbase::table& t = window.document_table();
    t.go(five);
    t.skip(7);
    const long start = t.recno();
    t.skip(-1);
    const long before = t.recno();
    go(start);
    scm->startpagina();
    scm->paginaomhoog();
    EXPECT_FALSE(scm->bof);
    EXPECT_EQ(int(lines().size()), 10);
    EXPECT_EQ(lines().back(), (line{before, 0, 1, 165}));
    EXPECT_EQ(lines().front(), (line{five, 1, 5, 30}));
}

TEST_F(written_screen, the_page_width_gives_the_text_column_width)
{
    EXPECT_NEAR(scm->paginabreedte, 18.997, 0.001);
    EXPECT_NEAR(window.getlocals().breedtetekstkolom, 9.119, 0.001);
}

} // namespace
