// A part's title row: the text and number columns draw its rich text across the line.
#include "../exchange_document.h"
#include "../screen_fixture.h"
#include "../written_part_rows.h"
#include "document/locals.h"
#include "document/row_editor_text.h"
#include "grid/columns/figure_columns.h"
#include "grid/columns/item_columns.h"
#include "grid/columns/kolomposttekst.h"
#include "grid/columns/text_columns.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

namespace {

// A new bestek: the template's title of part 23 and item 010010 typed in, each with its
// text typed in the text cell.
class part_titles : public screen_fixture
{
protected:
    part_titles() : screen_fixture(new_document_of{}) {}
    explicit part_titles(document_maker make, document_start how = document_start::opened)
        : screen_fixture(make, how)
    {
    }
    void SetUp() override
    {
        tarnok::register_grid_columns();
        tarnok::register_figure_columns();
        tarnok::register_item_columns();
        tarnok::register_text_columns();
        screen_fixture::SetUp();
        xbase::table& t = window.document_table();
        go_to_template_row(window, "23", 1);
        title = t.recno();
        typed(title, "Deel 2.2 Bestek");
        write_item_row(window);
        item = t.recno();
        typed(item, "eerste");
        scm->startpagina();
        scm->wissen();
        scm->afdrukken();
    }
    void typed(long record, const std::string& text)
    {
        tarnok::document::store_row_text(window.document_table(), record, text);
    }
    tarnok::kolom& column(const std::string& id)
    {
        for (int i = 1; i <= 100 && sh->bestekdeelkolommen[23][std::size_t(i)]; ++i)
            if (sh->bestekdeelkolommen[23][std::size_t(i)]->id == id)
                return *sh->bestekdeelkolommen[23][std::size_t(i)];
        throw std::logic_error("no column " + id);
    }
    // The ink a column draws for a record on a band erased before.
    // The ink a column draws for a record on a band erased before, up to x (the line's
    // end by default).
    int drawn(const std::string& id, long record, int up_to = 0)
    {
        constexpr int y = 120;
        const int right = int(sh->kantlijn + sh->rechterrand());
        sh->printex(3, std::string(), 0, y, right, y + sh->ypixeltorow);
        go(record);
        // The opening's paint left its text in the buffer; this draw must set its own.
        tarnok::kolom& k = column(id);
        k.afdruk = "(not drawn)";
        k.afdrukken(y);
        EXPECT_NE(k.afdruk, "(not drawn)") << id;
        const int end = up_to ? up_to : std::min(right, window.width - 1);
        return ink(QRect(0, y, end, sh->ypixeltorow));
    }
    // A title row keeps the wrap width of the row formatted before it; after the page-wide
    // row `above`, the title runs on under the cells after the text column. Those cells
    // are erased as the line is drawn, and the title must stand over them: the line drawn
    // shows what the title alone draws.
    void title_over_the_cells(long above, long title_row, const std::string& after_text)
    {
        constexpr int y = 120;
        const QRect band(0, y, window.width, sh->ypixeltorow);
        auto clear = [&] { sh->printex(3, std::string(), 0, y, window.width, band.bottom() + 1); };
        auto draw_line = [&] {
            go(title_row);
            sh->bestekdeel = "xx";
            sh->zethuidigeindeling(true);
            sh->afdrukken(y, 0, false, true);
        };
        fe->zetrtf(above); // the screen manager formats the rows in their order
        draw_line();
        tarnok::kolom* next = nullptr;
        for (int i = 1; i <= sh->kolomaantal; ++i)
            if (sh->kolom[std::size_t(i)]->id == after_text) next = sh->kolom[std::size_t(i)];
        ASSERT_NE(next, nullptr) << after_text;
        const QRect under(int(sh->kantlijn + next->x - sh->margelinks), y, int(next->width) - 3,
                          sh->ypixeltorow);
        ASSERT_LT(under.right(), window.width) << after_text;

        clear();
        go(title_row);
        sh->afdrukkentitel(y);
        const QImage title_alone = image().copy(band);
        ASSERT_GT(ink(under), 0) << "the title reaches under " << after_text;

        clear();
        draw_line();
        EXPECT_GT(ink(under), 0);
        EXPECT_EQ(image().copy(band), title_alone);
    }
    long title = 0, item = 0;
};

TEST_F(part_titles, the_title_text_is_drawn_across_the_line)
{
    for (const char* id : {"posttekst", "postnr"}) {
        EXPECT_GT(drawn(id, title), 0) << id;
        go(title);
        EXPECT_EQ(column(id).afdruk, "") << id; // a title leaves no buffer to edit
    }
    // The text column draws the title from the line's start, under the columns before it.
    const int text_left = int(sh->kantlijn + column("posttekst").x);
    ASSERT_GT(text_left, 10);
    EXPECT_GT(drawn("posttekst", title, text_left), 0);
    // An item row draws its number, not a title.
    EXPECT_GT(drawn("postnr", item), 0);
    EXPECT_EQ(column("postnr").afdruk, "010010");
    // A title whose text was emptied draws nothing.
    typed(title, "");
    for (const char* id : {"posttekst", "postnr"})
        EXPECT_EQ(drawn(id, title), 0) << id;
}

TEST_F(part_titles, a_long_title_is_drawn_after_the_cells_that_would_erase_it)
{
    // The free text of part 05, a paragraph added to it, runs across the page.
    write_paragraph(window, "05");
    xbase::table& t = window.document_table();
    t.skip();
    const long above = t.recno();
    typed(above, std::string(150, 'x'));
    typed(title, std::string(90, 'W'));
    title_over_the_cells(above, title, "posteenheid");
}

// The client's bestek of the 2010 catalogue read in, its declaration of part 22 one
// paragraph: only a RAW bestek read in brings part 22.
std::filesystem::path received_bestek(const QTemporaryDir& dir)
{
    return read_client_bestek(dir, declaration_only);
}

// The part titles of a bestek read in.
class received_part_titles : public part_titles
{
protected:
    received_part_titles() : part_titles(received_bestek) {}
};

TEST_F(received_part_titles, the_cells_after_the_text_column_do_not_erase_a_wide_title)
{
    struct wide_case
    {
        const char* part;
        const char* part_above;
        const char* after_text; // the first column after the text column
    };
    const std::vector<wide_case> cases{{"23", "22", "posteenheid"}, {"80", "68", "posteenheid"}};
    // The plan's generation opens the table anew (its columns added).
    auto first_row = [&](const std::string& part, bool title_row) {
        xbase::table& t = window.document_table();
        for (t.go_top(); !t.eof(); t.skip())
            if (t.get("bestekdeel").as_string() == part && t.get("regelnr").as_number() == 1 &&
                text::alltrim(t.get("indicatief").as_string()).empty() == title_row)
                return t.recno();
        throw std::logic_error("no row of part " + part);
    };
    // The tariff list's title comes with a tariff taken into it, the inspection plan's
    // documents (part 68) with the generated plan.
    write_tariff_row(window);
    write_inspection_plan(window);
    for (const auto& c : cases) {
        const long above = first_row(c.part_above, false);
        typed(above, std::string(150, 'x'));
        const long title = first_row(c.part, true);
        typed(title, std::string(90, 'W'));
        SCOPED_TRACE(c.part);
        title_over_the_cells(above, title, c.after_text);
    }
}

} // namespace
