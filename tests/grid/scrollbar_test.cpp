// The scroll bars: positions of records, moves by one line and by a jump, the refusal
// while a cell is open, and the part-name tooltip.
#include "../plans/retyped_row.h"
#include "columns/column_window.h"
#include "document/locals.h"
#include "exchange_document.h"
#include "grid/scrollbar.h"
#include "screen_fixture.h"
#include "written_part_rows.h"

#include <QLabel>
#include <QWidget>

namespace {

using tarnok::scrollbarv;

class tooltip_window : public recording_window
{
public:
    explicit tooltip_window(const std::filesystem::path& document,
                            document_start how = document_start::opened)
        : recording_window(document, how)
    {
        show_box();
    }
    explicit tooltip_window(const new_document_of& templ) : recording_window(templ) { show_box(); }
    QWidget* tooltip_container() override { return &box; }
    void show_box()
    {
        parent.resize(640, 400);
        parent.show();
        box.hide();
    }
    QWidget parent;
    QWidget& box = *new QWidget(&parent);
};

class scroll_fixture : public screen_fixture
{
protected:
    explicit scroll_fixture(document_maker make = nullptr,
                            document_start how = document_start::opened)
        : screen_fixture(make, how)
    {
    }
    explicit scroll_fixture(const new_document_of& templ) : screen_fixture(templ) {}
    void SetUp() override
    {
        screen_fixture::SetUp();
        window.vscroll.largechange = 10;
        bar = std::make_unique<scrollbarv>(window, *sh, *scm);
        scm->scrollbar = bar.get();
    }
    void TearDown() override
    {
        scm->scrollbar = nullptr;
        screen_fixture::TearDown();
    }
    std::unique_ptr<scrollbarv> bar;
};

// A new bestek with 15 items typed (their head and text rows) and the provisions' chapter
// 01 down to its first clause; `rows` its rows from the first of part 05 on, in order zp1.
class written_scroll : public scroll_fixture
{
protected:
    written_scroll() : scroll_fixture(new_document_of{}) {}
    void SetUp() override
    {
        scroll_fixture::SetUp();
        for (int i = 0; i < 15; ++i)
            write_item_row(window, "0" + std::to_string(10010 + 10 * i));
        write_provision_clause(window);
        rows = rows_from_05("zp1");
        window.document_table().set_order("zp1");
    }
    // The rows from the first of part 05 on, in `order`.
    std::vector<long> rows_from_05(const std::string& order)
    {
        xbase::table& t = window.document_table();
        t.set_order(order);
        std::vector<long> out;
        for (t.go_top(); !t.eof(); t.skip(1))
            if (!out.empty() || t.get("bestekdeel").as_string() >= "05") out.push_back(t.recno());
        return out;
    }
    // The place in `rows` of the first row of `part`.
    int first_of(const std::string& part)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            go(rows[i]);
            if (window.document_table().get("bestekdeel").as_string() == part) return int(i);
        }
        return -1;
    }
    std::vector<long> rows;
};

TEST_F(written_scroll, the_position_of_a_record_counts_the_rows_from_part_05)
{
    // In record order (the typed rows stand behind the template's) and in order zp1.
    for (const std::string order : {"", "zp1"}) {
        const std::vector<long> in_order = rows_from_05(order);
        const long n = long(in_order.size());
        ASSERT_GT(n, 40);
        struct
        {
            const char* name;
            long record;
            int value;
        } cases[] = {{"the first row of the free part", in_order[0], 0},
                     {"a middle row", in_order[17], 17},
                     {"the last row", in_order.back(), int(n - 1)},
                     {"a settings row", 1, 0}};
        for (const auto& c : cases) {
            window.document_table().set_order(order);
            go(c.record);
            bar->zetpositie();
            EXPECT_EQ(bar->value(), c.value) << c.name << " in order '" << order << "'";
            EXPECT_EQ(bar->realmax, n) << c.name;
            EXPECT_EQ(bar->max(), n + 10 - 1) << c.name;
            EXPECT_EQ(bar->oldvalue, c.value) << c.name;
            EXPECT_EQ(window.document_table().recno(), c.record) << c.name;
            EXPECT_FALSE(bar->inchange);
        }
    }
    // Under a view filter only the rows it shows count (order zp1).
    xbase::table& t = window.document_table();
    t.set_order("zp1");
    t.set_filter([&t] { return t.recno() % 2 == 1; });
    std::vector<long> odd;
    for (long r : rows)
        if (r % 2 == 1) odd.push_back(r);
    ASSERT_GT(odd.size(), 10u);
    go(rows[17]);
    bar->zetpositie();
    go(odd[9]);
    bar->zetpositie();
    EXPECT_EQ(bar->realmax, long(odd.size()));
    EXPECT_EQ(bar->value(), 9);
}

TEST_F(scroll_fixture, a_document_without_rows_from_part_05_has_realmax_0)
{
    // The document table as it is made, without rows.
    window.document_table().go_top();
    bar->zetpositie();
    EXPECT_EQ(bar->realmax, 0);
    EXPECT_EQ(bar->max(), 9);
}

TEST_F(written_scroll, one_step_moves_a_line_a_jump_lays_out_and_past_the_end_is_the_last_row)
{
    const int provisions = first_of("30"), n = int(rows.size());
    ASSERT_GT(provisions, 20);
    go(rows[0]);
    scm->startpagina(); // sets the bar
    EXPECT_EQ(bar->value(), 0);
    scm->set_regelnummer(10);
    ASSERT_EQ(bar->value(), 9);

    bar->set_value(10); // the arrow below
    EXPECT_EQ(scm->regels[1].recno, rows[1]);
    EXPECT_EQ(scm->regels[10].recno, rows[10]);
    EXPECT_EQ(scm->regelnummer(), 10);
    EXPECT_EQ(bar->value(), 10);
    bar->set_value(9); // the arrow above: to line 1, then one up
    EXPECT_EQ(scm->regels[1].recno, rows[0]);
    EXPECT_EQ(scm->regelnummer(), 1);
    EXPECT_EQ(scm->regels[2].recno, rows[1]); // scrolled by one line, not laid out
    EXPECT_EQ(bar->oldvalue, 9);

    bar->set_value(20); // a jump: laid out from the row at that position
    EXPECT_EQ(scm->regels[1].recno, rows[20]);
    EXPECT_EQ(window.document_table().recno(), rows[20]);
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(sh->bestekdeel, "23");

    bar->set_value(provisions); // into the provisions: their layout
    EXPECT_EQ(window.document_table().recno(), rows[std::size_t(provisions)]);
    EXPECT_EQ(sh->bestekdeel, "30");

    bar->set_value(n + 9); // past the end: the last row
    EXPECT_EQ(window.document_table().recno(), rows.back());
    EXPECT_EQ(bar->value(), n - 1);
    EXPECT_EQ(bar->oldvalue, n - 1);
    EXPECT_FALSE(bar->inchange);
    EXPECT_FALSE(window.ignoreonpaint);
}

TEST_F(written_scroll, an_open_changed_quantity_cell_is_stored_and_the_position_stays)
{
    // On the first item's text row (after the part's title rows and the item's head row).
    const int at = first_of("23") + 3;
    const long item = rows[std::size_t(at)];
    go(item);
    scm->startpagina();
    sh->zethuidigeindeling();
    ASSERT_GT(sh->kolomaantal, 2);
    const int quantity = sh->tekstkolom == 1 ? 2 : 1;
    tarnok::kolom& k = *sh->kolom[std::size_t(quantity)];
    sh->invoerkolomnr = quantity;
    k.edit = true;
    k.gewijzigd = true;
    window.calls.clear();
    bar->set_value(at + 5);
    EXPECT_EQ(window.calls.front(), "keypress 13 0");
    EXPECT_EQ(bar->value(), at);
    EXPECT_EQ(scm->regels[1].recno, item);
}

TEST(tooltip, the_text_per_part)
{
    // A client's bestek of the 2010 catalogue read in (a new document, of 2015, has no part
    // 10): paragraphs 01 and 02 of the free part and of part 10, heading 010, items 010010
    // and 990010, the provisions' chapter 01 down to clause 01010101, the sample's
    // registration forms, a claim, a discount and tariff T100, their texts typed in.
    QTemporaryDir folder;
    tooltip_window window{read_exchange_document(folder, bestek_2010_file(), "rsx")};
    insert_forms(window); // opens the table anew
    xbase::table& t = window.document_table();
    write_paragraph(window, "05", "01");
    write_paragraph(window, "05", "02");
    write_paragraph(window, "10", "01");
    const long part10 = t.recno();
    write_heading(window, "010");
    write_item_row(window, "010010");
    const long item_text = t.recno();
    write_item_row(window, "990010");
    const long tail = t.recno();
    write_provision_clause(window);
    write_claim(window);
    const long claims = t.recno();
    write_claim(window, false);
    const long discount = t.recno();
    write_tariff_row(window);
    const long tariffs = t.recno();
    const struct
    {
        const char* key;
        const char* typed;
    } typed[] = {{"0502", "Algemeen deel"},
                 {"1001", "Aanbesteding"},
                 {"23010   ", "Grondwerk"},
                 {"23010010", "Ontgraven"},
                 {"23990010", "Stelpost f ... per stuk"},
                 {"3001000000", "Algemeen"},
                 {"3001010000", "Werkterrein"},
                 {"3001010100", "Toegang"},
                 {"3001010101", "Hekken"}};
    for (const auto& r : typed)
        ASSERT_TRUE(retype_row(t, r.key, r.typed)) << r.key;
    auto first_of = [&](const std::string& key, double line) {
        t.set_order("zp1");
        if (!tarnok::document::seek_row(t, key)) return 0L;
        while (!t.eof() && t.get("regelnr").as_number() < line)
            t.skip(1);
        return t.recno();
    };
    const long free_title = first_of("05  ", 1);

    const long free_row = first_of("0502000000", 1);
    const long heading = first_of("23010   00", 1);
    const long chapter = first_of("3001000000", 0) + 1;
    const long paragraph = first_of("3001010000", 0) + 1;
    const long article = first_of("3001010100", 0) + 1;
    const long full = first_of("3001010101", 1);
    const long form = first_of("6062", 0);
    const long form_other = first_of("60  ", 0);
    const long tender = first_of("4001", 1);
    const long other_part = first_of("3901", 1);
    struct
    {
        const char* name;
        long record;
        std::string text;
    } cases[] = {
        {"a part title: one line", free_title, "Vrije gedeelte voor bestek"},
        {"a row under a chapter", free_row, "Vrije gedeelte voor bestek\r 02 Algemeen deel"},
        {"part 10 from 2005", part10, "Deel 0. Totstandkoming overeenkomst\r 01 Aanbesteding"},
        {"a heading: upper case", heading, "Deel 2.2. Nadere beschrijving\r 010  GRONDWERK"},
        {"an item: its first row's text", item_text,
         "Deel 2.2. Nadere beschrijving\r 010010  Ontgraven"},
        {"a tail item: EUR for f ...", tail,
         "Deel 2.2. Nadere beschrijving\r 990010  Stelpost EUR . per stuk"},
        {"a chapter of provisions", chapter, "Deel 3. Bepalingen\r 01  Algemeen"},
        {"a paragraph", paragraph, "Deel 3. Bepalingen\r 01.01  Werkterrein"},
        {"an article", article, "Deel 3. Bepalingen\r 01.01.01  Toegang"},
        {"a sub-article", full, "Deel 3. Bepalingen\r 01.01.01.01  Hekken"},
        {"a form", form, "Registratieformulieren\rGrondwaterbelasting"},
        {"the forms' title", form_other, "Registratieformulieren"},
        {"claims", claims, "Extra declaraties"},
        {"discounts", discount, "Kortingen"},
        {"tariffs", tariffs, "Tarieven in dit bestek"},
        {"the tender form", tender, "Inschrijvingsbiljet"},
        {"another part", other_part, ""},
    };
    auto tip = [&](long record) {
        t.go(record);
        return scrollbarv::tooltiptekst(t, window.getlocals());
    };
    ASSERT_EQ(window.getlocals().s_versie, 2010);
    for (const auto& c : cases) {
        ASSERT_GT(c.record, 0) << c.name;
        EXPECT_EQ(tip(c.record), c.text) << c.name;
    }
}

TEST(tooltip, part_10_of_a_document_before_2005_is_part_1)
{
    // The client's bestek of the 1995 catalogue read in, paragraph 01 of part 1 added and its
    // title typed.
    QTemporaryDir folder;
    tooltip_window window{read_raw_text_document(folder, bestek_1995_records())};
    ASSERT_EQ(window.getlocals().s_versie, 95);
    write_paragraph(window, "10", "01");
    xbase::table& t = window.document_table();
    ASSERT_TRUE(retype_row(t, "1001", "Aanbesteding"));
    t.set_order("zp1");
    ASSERT_TRUE(tarnok::document::seek_row(t, "1001"));
    EXPECT_EQ(scrollbarv::tooltiptekst(t, window.getlocals()),
              "Deel 1. Algemeen\r 01 Aanbesteding");
}

TEST(tooltip, a_chapter_the_window_completes_is_keyed_with_blanks)
{
    // Paragraph 02.01 added to a new bestek that has no chapter 02: the window puts the
    // chapter's title above it, keyed "02  0000" (the chapter command keys its own
    // "01000000"), its text the placeholder where no general bestek file gives one.
    column_window window{new_document_of{}};
    window_plan_operations plans(window.session(), window.host, window.getlocals());
    plans.plan_view.provision = "0201";
    plans.plan.addbepaling();
    xbase::table& t = window.document_table();
    long chapter = 0;
    for (t.go_top(); !t.eof() && !chapter; t.skip())
        if (t.get("bestekdeel").as_string() == "30" &&
            t.get("indicatief").as_string() == "02  0000" &&
            text::rtrim(t.get("opmaakcode").as_string()).empty())
            chapter = t.recno();
    ASSERT_GT(chapter, 0) << "no chapter 02 keyed with blanks";
    t.go(chapter);
    EXPECT_EQ(scrollbarv::tooltiptekst(t, window.getlocals()),
              "Deel 3. Bepalingen\r 02  NIEUW HOOFDSTUK");
}

TEST(tooltip, a_thumb_drag_shows_the_row_at_the_thumb_and_its_end_hides_it)
{
    // Heading 010 typed in a new bestek, its text "Grondwerk", and a claim added.
    tooltip_window window{new_document_of{}};
    xbase::table& t = window.document_table();
    write_heading(window, "010");
    ASSERT_TRUE(retype_row(t, "23010   ", "Grondwerk"));
    write_claim(window);
    // The thumb's positions count the rows from the first of part 05 on; the last row of
    // each is taken, the row after it being of another part or heading.
    auto last_position_of = [&](const std::string& key) {
        t.set_order("zp1");
        int n = 0, last = -1;
        for (tarnok::document::seek_row(t, "05"); !t.eof(); t.skip(1), ++n)
            if ((t.get("bestekdeel").as_string() + t.get("indicatief").as_string())
                    .starts_with(key))
                last = n;
        return last;
    };
    const int heading = last_position_of("23010   "), claim = last_position_of("27");
    ASSERT_GT(heading, 0);
    ASSERT_GT(claim, heading);
    window.width = 600;
    window.height = 300;
    window.bestektop = 30;
    window.bestekbottom = 180;
    tarnok::sheet sh(window);
    tarnok::rtfedit fe(sh);
    tarnok::schermmanager scm(window, sh, fe);
    scrollbarv bar(window, sh, scm);
    bar.wmreflectcommand(1000007, 5, heading);
    auto* label = window.box.findChild<QLabel*>("tooltipLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(window.box.isVisible());
    EXPECT_EQ(label->text().toStdString(), " Deel 2.2. Nadere beschrijving\n 010  GRONDWERK ");
    EXPECT_EQ(window.box.height(), 28);
    EXPECT_EQ(window.box.geometry().right() + 1, 600 - 17 - 2);
    EXPECT_TRUE(window.ignoreonpaint);
    bar.wmreflectcommand(1000007, 5, claim);
    EXPECT_EQ(label->text().toStdString(), " Extra declaraties ");
    EXPECT_EQ(window.box.height(), 17);
    // Other notifications and a continuous bar show nothing new.
    bar.wmreflectcommand(1000007, 4, 0);
    EXPECT_EQ(label->text().toStdString(), " Extra declaraties ");
    bar.thumb_released();
    EXPECT_FALSE(window.box.isVisible());
    EXPECT_FALSE(window.ignoreonpaint);
}

} // namespace

namespace {

TEST_F(written_scroll, the_horizontal_bar_shifts_the_grid_unless_the_grid_assigns_it)
{
    go(rows[0]);
    scm->startpagina();
    tarnok::scrollbarh h(window, *sh, *scm);
    window.ignoreevent = true;
    h.set_value(40);
    EXPECT_EQ(sh->margelinks, 0);
    window.ignoreevent = false;
    window.calls.clear();
    h.set_value(80);
    EXPECT_EQ(sh->margelinks, 80);
    EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "mypaint"), window.calls.end());
    EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "zetcursor"),
              window.calls.end());
}

} // namespace

namespace {

TEST_F(written_scroll, positions_in_a_long_document_in_order_zp1)
{
    // 2500 items more typed into the item-number column.
    xbase::table& t = window.document_table();
    for (int i = 0; i < 2500; ++i)
        tarnok::document::write_new_item(t, std::to_string(200000 + 10 * i), "");
    rows = rows_from_05("zp1");
    ASSERT_GT(rows.size(), 5000u);
    const std::size_t place = rows.size() - 1500;
    go(rows[place]);
    bar->zetpositie();
    EXPECT_EQ(bar->value(), int(place));
    EXPECT_EQ(bar->realmax, long(rows.size()));
    EXPECT_EQ(t.recno(), rows[place]);
}

} // namespace
