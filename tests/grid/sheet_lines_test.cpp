// Drawing a screen line: its default colour, the cells, and texts, bands and selections
// placed in a cell, checked on the control's pixels.
#include "../general_bestek_file.h"
#include "document/locals.h"
#include "exchange_document.h"
#include "grid/sheet.h"
#include "recording_window.h"
#include "window/selection/line_selection.h"
#include "written_part_rows.h"

#include <functional>

namespace {

using tarnok::sheet;

class sheet_lines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The document's column widths put the unit column past 540 pixels.
        window.parent_widget().resize(1300, 400);
        window.control().setGeometry(0, 0, 1200, 300);
        window.width = 1200;
        sh = std::make_unique<sheet>(window);
        write_item_row(window);
        sh->zethuidigeindeling();
        k = sh->getkolom("posteenheid");
        ASSERT_NE(k, nullptr);
        sh->kantlijn = 10;
        clear();
    }
    void clear() { window.control().hdc()->fill_rect(QRect(0, 0, 1200, 300), Qt::white); }
    // The columns x range of non-white pixels in the row band; -1, -1 for none.
    std::pair<int, int> drawn(int y = 40)
    {
        const QImage& img = window.control().hdc()->image();
        int lo = -1, hi = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int row = y; row < y + sh->ypixeltorow && row < img.height(); ++row)
                if ((img.pixel(x, row) & 0xFFFFFF) != 0xFFFFFF) {
                    if (lo < 0) lo = x;
                    hi = x;
                }
        return {lo, hi};
    }
    bool has_colour(QRgb colour, int y = 40)
    {
        const QImage& img = window.control().hdc()->image();
        for (int x = 0; x < img.width(); ++x)
            for (int row = y; row < y + sh->ypixeltorow; ++row)
                if ((img.pixel(x, row) & 0xFFFFFF) == colour) return true;
        return false;
    }

    QTemporaryDir dir;
    recording_window window{new_document_of{}};
    std::unique_ptr<sheet> sh;
    tarnok::kolom* k = nullptr;
};

TEST_F(sheet_lines, texts_that_do_not_fit_are_cut_inside_their_column)
{
    k->width = 60;
    const int left = int(sh->kantlijn + k->x - sh->margelinks);
    const int right = left + int(k->width);
    const std::string wide = "WWWWWWWWWWWWWWWWWWWW";

    sh->afdrukkenitem(wide, 40, *k, 1);
    auto [lo, hi] = drawn();
    EXPECT_GE(lo, left);
    EXPECT_LE(hi, right - 3);
    EXPECT_EQ(k->afdruk, wide);
    EXPECT_EQ(k->afdrukx, left);

    clear();
    sh->afdrukkenitem("12345678901234567890", 40, *k, 3);
    std::tie(lo, hi) = drawn();
    EXPECT_GE(lo, left);
    EXPECT_LE(hi, right - 5);
    EXPECT_GT(hi, right - 12); // it ends at the right edge less 5

    // Fitting and right-aligned: ends 5 pixels before the edge too.
    clear();
    sh->afdrukkenitem("12", 40, *k, 3);
    EXPECT_EQ(k->afdrukx, right - sh->textwidth("12") - 5);

    // Measuring only: position set, nothing drawn.
    clear();
    sh->noprint = true;
    sh->afdrukkenitem("abc", 40, *k, 1, 4);
    sh->noprint = false;
    EXPECT_EQ(k->afdrukx, left + 4);
    EXPECT_EQ(drawn().first, -1);
}

TEST_F(sheet_lines, a_tabbed_piece_is_cut_without_dots)
{
    k->width = 60;
    sh->afdrukkenitem("WWWWWWWWWWWWWWWWWWWW", 40, *k, 1, 0, true);
    const int with_tab = drawn().second;
    clear();
    sh->afdrukkenitem("WWWWWWWWWWWWWWWWWWWW", 40, *k, 1, 0, false);
    const int with_dots = drawn().second;
    // The dots take the room of the last characters; both stay in the column.
    EXPECT_LE(with_tab, int(sh->kantlijn + k->x + k->width - 3));
    EXPECT_LE(with_dots, int(sh->kantlijn + k->x + k->width - 3));
    EXPECT_NE(with_tab, with_dots);
}

TEST_F(sheet_lines, a_scrolled_grid_cuts_texts_at_its_left_edge)
{
    sh->kantlijn = 100;
    sh->margelinks = int(k->x) + 20; // the column starts 20 pixels left of the edge
    sh->afdrukkenitem("abcdefghij", 40, *k, 1);
    const auto [lo, hi] = drawn();
    EXPECT_GE(lo, 100);
    EXPECT_GT(hi, 100);
    // A column that ends left of the edge draws nothing.
    clear();
    sh->margelinks = int(k->x + k->width) + 10;
    sh->afdrukkenitem("abc", 40, *k, 1);
    EXPECT_EQ(drawn().first, -1);
}

TEST_F(sheet_lines, a_marked_record_draws_its_texts_in_black)
{
    // The item selected as a click in its row selects it.
    xbase::table& t = window.document_table();
    const long row = t.recno();
    tarnok::line_selection selection;
    selection.myselect(t, window.getlocals(), {}, false, false);
    t.go(row);
    ASSERT_TRUE(t.get("selected").as_logical());
    sh->printex(26, 255LL);
    sh->afdrukkenitem("Aaaa", 40, *k, 1);
    EXPECT_TRUE(has_colour(0x000000));
    EXPECT_FALSE(has_colour(0xFF0000));
}

TEST_F(sheet_lines, an_input_field_marked_twice_is_unmarked)
{
    const QImage before = window.control().hdc()->image().copy();
    sh->afdrukkeninvoerveld(*k, 2, 20, 40);
    EXPECT_NE(window.control().hdc()->image(), before);
    const auto [lo, hi] = drawn();
    EXPECT_EQ(lo, int(sh->kantlijn + k->x + 2));
    EXPECT_EQ(hi, int(sh->kantlijn + k->x + 20) - 1);
    sh->afdrukkeninvoerveld(*k, 2, 20, 40);
    EXPECT_EQ(window.control().hdc()->image(), before);
}

TEST_F(sheet_lines, a_selection_inside_a_cell_is_highlighted_within_the_column)
{
    k->width = 50;
    const std::string text = "123456789012345";
    sh->afdrukkenitem(text, 40, *k, 1);
    clear();
    tarnok::tekstcursor& c = window.cursor;
    c.seltop = c.selbottom = window.getkey();
    c.selleft = 1;
    c.selright = int(text.size()) + 1;
    sh->afdrukkenselectie(text, 40, *k);
    const auto [lo, hi] = drawn();
    EXPECT_EQ(lo, k->afdrukx);
    EXPECT_LE(hi - lo + 1, int(k->width) - 3);
    // Another row's key outside the range: nothing.
    clear();
    c.seltop = c.selbottom = "99";
    sh->afdrukkenselectie(text, 40, *k);
    EXPECT_EQ(drawn().first, -1);
}

TEST_F(sheet_lines, the_line_colour_by_kind_and_level)
{
    sh->kleuredit = 1;
    sh->kleurlocked = 2;
    sh->kleurwerkpakket = 3;
    sh->kleurtariefedit = 4;
    sh->kleurtariefgeenedit = 5;
    sh->kleurkeuringsplan = 6;
    // The row a writer left current, its layout chosen.
    auto colour_of = [&](const std::function<void()>& write) {
        write();
        sh->bestekdeel = "xx";
        sh->zethuidigeindeling(true);
        return sh->regelkleur();
    };
    // A row laid by hand: a form an older version locked, or a layered line of an older
    // document without the layer fields, its depth in "nivo".
    auto laid = [&](const std::vector<std::pair<std::string, xbase::value>>& row) {
        return [this, row] { window.add_row(row); };
    };
    const long red = 255, rose = 255 + 128 * 65536, orange = 255 + 128 * 256,
               blue = 128 * 256 + 255 * 65536;
    tarnok::locals& l = window.getlocals();
    EXPECT_EQ(colour_of([&] { write_item_row(window, "010020"); }), 1);
    EXPECT_EQ(colour_of([&] { write_cost_split_row(window); }), 6);
    EXPECT_EQ(colour_of([&] { write_inspection_plan(window); }), 6);
    EXPECT_EQ(colour_of([&] { write_calculation_line(window, dir, "010010", 2, true); }), 3);
    EXPECT_EQ(colour_of([&] { write_calculation_line(window, dir); }), 4);
    EXPECT_EQ(colour_of(laid({{"bestekdeel", "60"}, {"indicatief", "10"}, {"versie_rb", "1"}})),
              2);
    sh->tariefafprijzen = false;
    EXPECT_EQ(colour_of([&] { write_tariff_row(window); }), 5);
    // Level mode as such an older document keeps it: the properties that switch it on here
    // add the layer fields.
    l.level = true;
    const std::vector<long> levels = {3,   4,    red,  rose, orange, 3, 4,
                                      red, blue, rose, 4,    orange, 4};
    for (int level = 0; level <= 12; ++level)
        EXPECT_EQ(colour_of(laid({{"bestekdeel", "23"},
                                  {"indicatief", "010010CC"},
                                  {"nivo", std::to_string(level)}})),
                  levels[std::size_t(level)])
            << level;
    QTemporaryDir general;
    ASSERT_TRUE(opened_from_folder(l, window.document_table(), general.path().toStdString()));
    EXPECT_EQ(colour_of([&] { write_item_row(window, "010030"); }), 2);
}

TEST(sheet_line_colour, a_declaration_row_is_locked)
{
    // Bestek part 22 comes only with a RAW bestek read in: the client's bestek with its
    // declaration.
    QTemporaryDir read;
    recording_window window{read_client_bestek(read, declaration_only)};
    sheet sh(window);
    sh.kleuredit = 1;
    sh.kleurlocked = 2;
    go_to_row(window, [](const xbase::table& t) {
        return t.get("bestekdeel").as_string() == "22" && t.get("regelnr").as_number() == 1 &&
               !text::alltrim(t.get("indicatief").as_string()).empty();
    });
    sh.bestekdeel = "xx";
    sh.zethuidigeindeling(true);
    EXPECT_EQ(sh.regelkleur(), 2);
}

TEST_F(sheet_lines, a_line_draws_the_columns_in_the_window_and_keeps_the_others)
{
    window.width = int(sh->getkolom("posteenheid")->x) + 5;
    for (int i = 1; i <= sh->kolomaantal; ++i)
        sh->kolom[i]->afdruk = "oud";
    sh->afdrukken(40);
    EXPECT_EQ(sh->getkolom("postnr")->afdruk, "");
    EXPECT_EQ(sh->getkolom("postnr")->afdruky, 40);
    EXPECT_EQ(sh->getkolom("posteenheid")->afdruk, "");
    EXPECT_EQ(sh->getkolom("posthoeveelheid")->afdruk, "oud");
    EXPECT_FALSE(sh->noprint);

    // After a store the cell being edited stays so, at its row.
    sh->invoerkolomnr = 2;
    sh->kolom[2]->afdruky = 55;
    sh->postafdrukken();
    EXPECT_EQ(window.calls.back(), "mypaint");
    EXPECT_EQ(sh->invoerkolomnr, 2);
    EXPECT_EQ(sh->kolomnr, 2);
    EXPECT_EQ(sh->kolom[2]->afdruky, 55);
}

} // namespace
