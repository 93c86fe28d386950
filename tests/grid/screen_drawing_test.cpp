// Drawing the screen: grid lines per run of a part with that part's columns, block
// lines, the ruling down to the bar, erasing only the cell insides, the separator of a
// marked row and the selection band.
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "screen_fixture.h"
#include "window/keys/key_routing.h"
#include "window/selection/line_selection.h"
#include "written_part_rows.h"

#include <cmath>

namespace {

constexpr QRgb red = 0xFF0000; // the grid lines
constexpr QRgb separator = 0xC0C0C0;

// The sheet's columns and their ruling.
class drawing : public screen_fixture
{
protected:
    explicit drawing(document_maker make = nullptr, document_start how = document_start::opened)
        : screen_fixture(make, how)
    {
    }
    explicit drawing(const new_document_of& templ) : screen_fixture(templ) {}
    void SetUp() override
    {
        screen_fixture::SetUp();
        sh->kleurlijnen = 255;
        sh->kantlijn = 8;
    }
    // Lays out from the record and draws everything.
    void show(long record)
    {
        go(record);
        scm->startpagina();
        scm->wissen();
        scm->afdrukken();
    }
    int x_of(const tarnok::kolom& k) const
    {
        return int(std::lround(sh->kantlijn + k.x - sh->margelinks)) - 3;
    }
    std::vector<tarnok::kolom*> columns_of(int part) const
    {
        std::vector<tarnok::kolom*> out;
        for (int i = 1; i <= 100 && sh->bestekdeelkolommen[std::size_t(part)][std::size_t(i)]; ++i)
            out.push_back(sh->bestekdeelkolommen[std::size_t(part)][std::size_t(i)]);
        return out;
    }
};

// A new bestek in order zp1: the template's free text and the part titles of its opening,
// three typed items (a page break on the second) and two extra claims.
class screen_drawing : public drawing
{
protected:
    screen_drawing() : drawing(new_document_of{}) {}
    void SetUp() override
    {
        drawing::SetUp();
        window.bestekbottom = 30 + 15 * 15; // the claims end the screen
        xbase::table& t = window.document_table();
        i1 = typed_item("010010", "eerste");
        h1 = i1 - 1;
        i2 = typed_item("010020", "tweede");
        h2 = i2 - 1;
        i3 = typed_item("010030", "derde");
        t.go(i2);
        bool skipped = false;
        if (!tarnok::keyrouting::page_break(t, window.getlocals(), skipped).empty())
            throw std::logic_error("no page break");
        write_claim(window);
        c1 = t.recno();
        write_claim(window);
        c2 = t.recno();
        t.set_order("zp1");
        go_to_template_row(window, "23", 1);
        title = t.recno();
    }
    long typed_item(const std::string& number, const std::string& text)
    {
        write_item_row(window, number);
        const long row = window.document_table().recno();
        tarnok::document::store_row_text(window.document_table(), row, text);
        return row;
    }
    // The top of the record's display line `line` on the screen.
    int y_of(long record, int line = 0)
    {
        for (const auto& l : lines())
            if (l.recno == record && l.regelnr == line) return l.y;
        throw std::logic_error("record not on screen");
    }
    long title, h1, i1, h2, i2, i3, c1, c2; // h: an item's head row
};

TEST_F(screen_drawing, each_part_is_ruled_with_its_own_columns_and_the_layout_is_marked)
{
    show(title);
    // Lines: part 23's title, three items, the tail items' heading the opening adds, the
    // title of part 27 and two claims.
    const int item_y = y_of(i2) + 10, claim_y = y_of(c1) + 10;
    EXPECT_EQ(sh->bestekdeel, "xx");
    const auto items = columns_of(23), claims = columns_of(27);
    ASSERT_GT(items.size(), 3u);
    ASSERT_GT(claims.size(), 3u);
    for (const tarnok::kolom* k : items) {
        if (x_of(*k) >= window.width) continue;
        EXPECT_EQ(at(x_of(*k), item_y), red) << k->id;
        bool shared = false;
        for (const tarnok::kolom* c : claims)
            shared = shared || std::abs(x_of(*c) - x_of(*k)) < 2;
        if (!shared) {
            EXPECT_NE(at(x_of(*k), claim_y), red) << k->id << " in the claims";
        }
    }
    for (const tarnok::kolom* k : claims)
        if (x_of(*k) < window.width) {
            EXPECT_EQ(at(x_of(*k), claim_y), red) << k->id;
        }
    // The deficode column is ruled into six positions.
    for (const tarnok::kolom* k : items)
        if (k->id == "postdeficode")
            for (int n = 1; n <= 5; ++n) {
                const int x = int(std::lround(sh->kantlijn + k->x + n * k->width / 6)) - 3;
                EXPECT_EQ(at(x, item_y), red) << n;
            }
    // No ruling over the title rows above the block.
    EXPECT_NE(at(x_of(*items[1]), y_of(title) + 5), red);
}

TEST_F(screen_drawing, block_lines_above_and_below_and_the_last_block_runs_to_the_bar)
{
    show(title);
    const tarnok::kolom& first = *columns_of(23)[0];
    const int x = x_of(first) + 10;
    EXPECT_EQ(at(x, y_of(h1)), red);      // above the first item: a title before it
    EXPECT_NE(at(x, y_of(h2)), red);      // between items
    // The claims end the screen: their ruling runs down to the horizontal bar.
    const tarnok::kolom& claim = *columns_of(27)[1];
    const int bottom = window.height - (window.hscroll.visible ? window.hscroll.height : 0);
    EXPECT_EQ(at(x_of(claim), bottom - 1), red);
    EXPECT_EQ(at(x_of(claim), window.bestekbottom + 20), red);

    // A block that continues from the screen before gets no line on top; below the claims
    // a title follows.
    show(i2);
    EXPECT_NE(at(x, y_of(i2)), red);
    EXPECT_EQ(at(x_of(*columns_of(27)[0]) + 10, y_of(c2) + 15), red);
}

// A block's edges lie at its row's first and last display lines, also when only a later
// line of the row is drawn again, as after a key.
// Hand-made: an item's text row right after the part title, without the head row every
// writer puts before it; only there does the rule show. The one row a writer puts right
// after a title, a tariff's in the tariff list, is cut to one line.
class headless_item : public drawing
{
protected:
    void SetUp() override
    {
        drawing::SetUp();
        row("00", "10", 0);
        free_text = row("05", "", 1, "Vrij");
        row("23", "", 0);
        row("23", "", 1, "Deel 2.2");
        i1 = row("23", "01001000", 1, "eerste\r\ntweede\r\nderde");
        row("23", "01002000", 1, "tweede");
    }
    long free_text = 0, i1 = 0;
};

TEST_F(headless_item, a_row_drawn_again_from_a_later_line_gets_no_block_line_on_top)
{
    show(free_text);
    const int x = x_of(*columns_of(23)[0]) + 10;
    int second = 0;
    for (int i = 1; i <= scm->regelaantal(); ++i)
        if (scm->regels[std::size_t(i)].recno == i1 && scm->regels[std::size_t(i)].regelnr == 1)
            second = i;
    ASSERT_GT(second, 0);
    const int top = scm->regels[std::size_t(second)].y;
    EXPECT_EQ(at(x, scm->regels[std::size_t(second - 1)].y), red) << "above the row's first line";
    EXPECT_NE(at(x, top), red);
    for (const int from : {second, second + 1}) {
        scm->afdrukken(from);
        EXPECT_NE(at(x, scm->regels[std::size_t(from)].y), red) << "line " << from;
    }
}

TEST_F(screen_drawing, erasing_the_columns_keeps_the_grid_lines)
{
    show(title);
    const tarnok::kolom& k = *columns_of(23)[3];
    ASSERT_GT(ink(QRect(x_of(k) + 4, y_of(i1) + 1, int(k.width) - 8, 13)), 0);
    scm->wissen(true, 23);
    EXPECT_EQ(ink(QRect(x_of(k) + 4, window.bestektop, int(k.width) - 8,
                             y_of(i3) + 15 - window.bestektop)), 0);
    EXPECT_EQ(at(x_of(k), y_of(i2) + 10), red);
}

TEST_F(screen_drawing, a_marked_row_gets_a_separator_and_a_selected_row_the_band)
{
    // i3 selected as a click in its row selects the item.
    go(i3);
    tarnok::line_selection selection;
    selection.myselect(window.document_table(), window.getlocals(), {}, false, false);
    show(title);
    const tarnok::kolom& first = *columns_of(23)[0];
    const int left = int(std::lround(sh->kantlijn + first.x));
    // i2 has the page break.
    EXPECT_EQ(at(left - 5, y_of(i2)), separator);
    EXPECT_NE(at(left - 5, y_of(i1)), separator);
    // i3: the background takes the highlight colour.
    EXPECT_EQ(at(left - 5, y_of(i3) + 5), 0xFFFFBBu);
    EXPECT_EQ(at(left - 5, y_of(i2) + 5), 0xFFFFFFu);
}

} // namespace

namespace {

// A calculation engine that fails on every tariff, as the real one throws on a master
// table it cannot read: the failure itself is the case, which no document makes at will.
class failing_calc : public tarnok::no_calc
{
public:
    double gettariefbedrag2(const tarnok::tariff_query*, tarnok::tariff_results*) override
    {
        ++asked;
        throw std::runtime_error("tariff");
    }
    int asked = 0;
};

// A new bestek: two typed items, a tariff line dropped under the first.
class written_drawing : public screen_fixture
{
protected:
    written_drawing() : screen_fixture(new_document_of{}) {}
    // Item `number` typed with `text` in its first text row; answers that row.
    long typed_item(const std::string& number, const std::string& text)
    {
        write_item_row(window, number);
        const long row = window.document_table().recno();
        tarnok::document::store_row_text(window.document_table(), row, text);
        return row;
    }
    int y_of(long record)
    {
        for (const auto& l : lines())
            if (l.recno == record) return l.y;
        throw std::logic_error("record not on screen");
    }
};

TEST_F(written_drawing, a_line_that_fails_leaves_the_other_lines_drawn)
{
    const long first = typed_item("010010", "eerste post");
    const long line = write_calculation_line(window, folder, "010010");
    const long second = typed_item("010020", "tweede post");
    failing_calc calc;
    window.calc = &calc;
    go(first);
    scm->startpagina();
    scm->wissen();
    scm->afdrukken();
    window.calc = nullptr;
    ASSERT_GT(calc.asked, 0); // the tariff line did ask, and failed
    EXPECT_GT(ink(QRect(0, y_of(first) + 1, 580, 13)), 20);
    EXPECT_GT(y_of(second), y_of(line));
    EXPECT_GT(ink(QRect(0, y_of(second) + 1, 580, 13)), 20); // after the failing line
}

} // namespace

namespace {

TEST_F(screen_drawing, the_screen_range_mode_rules_the_first_block_only)
{
    show(title);
    scm->wissen();
    sh->afdrukkenlijnen(0, 0, 2);
    const tarnok::kolom& k = *columns_of(23)[1];
    EXPECT_EQ(at(x_of(k), y_of(i2) + 10), red); // the items
    EXPECT_NE(at(x_of(k), y_of(title)), red); // not the title rows before them
    const tarnok::kolom& claim = *columns_of(27)[1];
    EXPECT_NE(at(x_of(claim), y_of(c1) + 10), red); // the claims are another block
    EXPECT_EQ(window.document_table().recno(), scm->regels[std::size_t(scm->regelnummer())].recno);
}

TEST_F(written_drawing, a_screen_without_ruled_parts_gets_no_ruling)
{
    // From the provisions' title: a chapter, the titles the opening gives the free parts after
    // the bestek and for the tender documents, the tender form's cover.
    write_provision_row(window);
    const long chapter = window.document_table().recno();
    window.document_table().set_order("zp1");
    go_to_template_row(window, "30", 1);
    const long first = window.document_table().recno();
    scm->startpagina();
    ASSERT_GT(y_of(chapter), y_of(first));
    scm->wissen();
    sh->kleurlijnen = 255;
    sh->afdrukkenlijnen(0, 0, 2);
    int red = 0;
    for (int y = 30; y < 300; ++y)
        for (int x = 0; x < 600; ++x)
            red += at(x, y) == 0xFF0000;
    EXPECT_EQ(red, 0);
}

} // namespace
