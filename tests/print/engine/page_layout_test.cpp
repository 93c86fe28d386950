/*
 * Checks where the print engine puts titles, numbers, texts and marks on a page, and when it goes
 * on to a new one. A test builds a fresh fixture for each case, sets options or row fields, and
 * hands one row with a rawprint member function to print(). It then reads the drawn operations
 * back from the page and compares their text, font and position. Expected positions are worked out
 * from the margins, tab stops and measured text heights, so they move along when the fixture's
 * numbers change. The fixture's constructor starts the document, which has to happen before a row
 * is printed.
 */
#include "platform/printsurface/measure.h"
#include "tests/print/engine/job_fixture.h"
#include "tests/print/layouts/agreement_document.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

// Gives the job fixed margins, tab stops and a usable page length, so that tests can calculate
// coordinates from known numbers.
struct layout_fixture : job_fixture
{
    // Short name for the base class's job.raw. The base is constructed first, so there is an
    // object to bind to.
    rawprint& r = job.raw;

    layout_fixture()
    {
        // Margins are in twips, about 567 to the centimetre: 1 cm at the sides and 1.3 cm at the
        // top.
        s.marginleft(567);
        s.marginright(567);
        s.margintop(737);
        // Stops are centimetres from the left margin. In tabs30 the first four carry the levels of
        // a provision's number and the last, 2.5, is where its text begins.
        r.tabs10 = stops{0, 1.5};
        r.tabs30 = stops{0, 0.6, 1.2, 1.8, 2.5};
        // The currenty at which a page counts as full: a line at 13999 still goes on the page, a
        // line at 14000 goes to the next.
        r.paginalengte = 14000;
        s.startdoc();
    }
    // Print rows laid by hand: the print engine is the subject and prints whatever rows its print
    // table holds.
    void print(print_row row, void (rawprint::*printer)())
    {
        // The printers take no argument and work on the table's current row, so the new row is
        // appended and made current before the call. Rows a test pushed earlier stay in front of
        // it and act as the rows before.
        rows.open = true;
        rows.rows.push_back(std::move(row));
        rows.current = rows.rows.size() - 1;
        (r.*printer)();
    }
    // Returns the first text run that equals `text` exactly, or null when none was drawn. Pages
    // count from 1, and at() throws for a page that does not exist. The pointer refers into the
    // page's own list, so use it before printing more.
    const printsurface::text_run* find(int page, const std::string& text) const
    {
        for (const auto& op : s.vsprint.pages().pages().at(page - 1).operations)
            if (auto* t = std::get_if<printsurface::text_run>(&op); t && t->text == text) return t;
        return nullptr;
    }
    // The settings the window of a document of catalogue `year` hands its print job: a new
    // client's bestek of 2010, 2005 or 1995 (95) read in.
    void document_of(int year)
    {
        // Any year but 2010 and 2005 reads the 1995 records. The version read must equal the
        // argument, which is why the tables pass 95 and not 1995.
        host.v = year == 2010   ? received_2010_values(host.v)
                 : year == 2005 ? raw_text_values(bestek_2005_records(), host.v)
                                : raw_text_values(bestek_1995_records(), host.v);
        // A failed ASSERT leaves this helper only; the calling test is marked failed but runs on.
        ASSERT_EQ(host.v.s_versie, year);
    }
    // Line height in twips. The defaults match the 9-point body font, so a plain h() is one body
    // line; titles ask for 11 points bold.
    double h(double points = 9, bool bold = false) const
    {
        return printsurface::text_height({"Arial", points, bold});
    }
};

// Part code, document year and width of indicatief together choose the wording: part 10 is chapter
// 1 in a document of 95 and chapter 0 in one of 2005.
TEST(page_layout, part_titles_stand_alone_at_a_quarter_page_or_run_on_in_a_notice)
{
    struct row
    {
        const char* part;
        int year;
        int width; // of indicatief; 9: a notice of information
        const char* title;
        const char* subtitle;
    };
    const row rows[] = {
        {"21", 2010, 8, "2.  BESCHRIJVING", "2.1  ALGEMENE GEGEVENS"},
        {"10", 95, 8, "1.  ALGEMEEN", ""},
        {"10", 2005, 8, "0.  TOTSTANDKOMING OVEREENKOMST", ""},
        {"11", 2010, 8, "1.  ALGEMEEN", ""},
        {"30", 2010, 8, "3.  BEPALINGEN", ""},
        {"22", 2010, 8, "", "2.2  NADERE BESCHRIJVING"},
        {"21", 2010, 9, "2.  BESCHRIJVING", "2.1  ALGEMENE GEGEVENS"},
        {"23", 2010, 9, "", "2.2  NADERE BESCHRIJVING"},
    };
    for (const row& c : rows) {
        layout_fixture f;
        // With the logo on, the same printer claims page 1 for it and for part 11 closes that
        // page, so no title would stand where this test looks.
        f.options.printrawlogo = 0;
        f.document_of(c.year);
        f.rows.indicatief_width = c.width;
        // A known starting height, from which the positions in a notice are counted.
        f.s.currenty(3000);
        f.print(print_row{c.part, ""}, &rawprint::emptyindicatief);
        const double h = f.h(11, true),
                     width = f.s.pagewidth() - f.s.marginleft() - f.s.marginright();
        const bool in_line = c.width == 9;
        // A case without a title looks up an empty text here, so the result is used only after a
        // check that the case has a title.
        const auto* title = f.find(1, c.title);
        const auto* subtitle = f.find(1, c.subtitle);
        if (*c.title) {
            ASSERT_NE(title, nullptr) << c.part;
            EXPECT_EQ(title->font.points, 11);
            EXPECT_TRUE(title->font.bold);
            // Alone on its page the title is centred between the margins; in a notice it starts at
            // the left margin.
            const double x =
                in_line ? 0 : (width - printsurface::text_width(title->font, c.title)) / 2;
            EXPECT_NEAR(title->x - f.s.marginleft(), x, 1e-6) << c.part;
            // In a notice one title line stays free below 3000. Otherwise the title sits one line
            // height above a quarter of the page.
            EXPECT_NEAR(title->y, in_line ? 3000 + h : f.s.pageheight() * 0.25 - h, 1e-6);
        }
        if (*c.subtitle) {
            ASSERT_NE(subtitle, nullptr) << c.part;
            // Under a title the subtitle shares the title's left edge. Without one it starts a
            // full width of "2.  BESCHRIJVING" left of half the page width. Reading `title` for
            // part 21 is possible because both its cases have a title, already asserted above.
            const double x = in_line ? 0
                             : std::string(c.part) == "21"
                                 ? title->x - f.s.marginleft()
                                 : f.s.pagewidth() / 2 - printsurface::text_width(
                                                             subtitle->font, "2.  BESCHRIJVING");
            EXPECT_NEAR(subtitle->x - f.s.marginleft(), x, 1e-6) << c.part;
            // The subtitle is two line heights below the title, or below the height the title is
            // counted from when there is none. In a notice that gives 3000 + 3h with a title and
            // 3000 + 2h without.
            const double above =
                *c.title ? title->y : (in_line ? 3000 : f.s.pageheight() * 0.25 - h);
            EXPECT_NEAR(subtitle->y, above + 2 * h, 1e-6) << c.part;
        }
        if (!*c.title && !*c.subtitle) {
            EXPECT_TRUE(f.texts(1).empty());
        }
        // Alone on its page: the next line breaks it; in a notice it runs on.
        EXPECT_EQ(f.s.currenty() > f.r.paginalengte, !in_line) << c.part;
        // The title font must not leak into the rows that follow, so size and weight are back at
        // the body font.
        EXPECT_EQ(f.s.fontsize(), 9);
        EXPECT_FALSE(f.s.fontbold());
    }
}

// The logo is claimed once per job: the first part that takes it records its page in rawlogopagina
// and clears printrawlogo.
TEST(page_layout, the_raw_logo_marks_the_first_page_of_part_05_and_part_05_goes_on_there)
{
    layout_fixture f;
    f.s.currenty(2000);
    f.print(print_row{"05", ""}, &rawprint::emptyindicatief);
    EXPECT_EQ(f.r.rawlogopagina, 1);
    EXPECT_EQ(f.options.printrawlogo, 0);
    EXPECT_EQ(f.s.currenty(), 2000) << "part 05 goes on on that page";
    EXPECT_TRUE(f.texts(1).empty());
    // Part 10 is printed on page 2, so a second logo would show as rawlogopagina 2.
    f.s.newpage();
    f.print(print_row{"10", ""}, &rawprint::emptyindicatief);
    EXPECT_EQ(f.r.rawlogopagina, 1) << "part 10 gets no logo";

    // A new fixture is needed because the first job has used up its logo.
    layout_fixture g;
    g.print(print_row{"11", ""}, &rawprint::emptyindicatief);
    EXPECT_EQ(g.r.rawlogopagina, 1);
    EXPECT_EQ(g.s.currenty(), g.s.pageheight()) << "the logo page of part 11 is closed";
}

// The indicatief is read in pairs of digits. In vgplan 07030200 becomes 7.3.2, without leading
// zeros or empty pairs, and 00030200 in part 48 becomes 3.2. In a bestek the pair keeps its zero
// and may get a chapter in front: 01000000 in part 11 becomes 1.01.
TEST(page_layout, heading_numbers_follow_the_report_kind)
{
    struct row
    {
        const char* afdruk;
        const char* part;
        const char* indicatief;
        int year;
        const char* number; // empty: nothing drawn
    };
    const row rows[] = {
        {"bestek", "11", "01000000", 2010, "1.01"},
        {"bestek", "10", "03000000", 2010, "0.03"},
        {"bestek", "10", "03000000", 95, "03"}, // part 1 of a document before 2005
        {"bestek", "21", "01000000", 2010, "01"},
        {"bestek", "40", "01000000", 2010, ""},
        {"bestek", "21", "00010000", 2010, ""},
        {"vgplan", "48", "00030200", 2010, "3.2"},
        {"vgplan", "44", "07000000", 2010, "7"},
        {"vgplan", "44", "07030200", 2010, "7.3.2"},
        {"keuringsplanbestek", "44", "07000200", 2010, "7"},
    };
    for (const row& c : rows) {
        layout_fixture f;
        f.options.afdruk = c.afdruk;
        f.document_of(c.year);
        f.print(print_row{c.part, c.indicatief}, &rawprint::titels);
        const auto texts = f.texts(1);
        if (!*c.number) {
            EXPECT_TRUE(texts.empty()) << c.part << " " << c.indicatief;
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << c.part << " " << c.indicatief;
        EXPECT_EQ(texts[0].text, c.number) << c.afdruk << " " << c.indicatief;
        EXPECT_TRUE(texts[0].font.bold);
        EXPECT_NEAR(texts[0].x, f.s.marginleft(), 1e-6);
        EXPECT_FALSE(f.s.fontbold());
    }
}

// Down to the third level a provision prints its whole path in bold, one pair per stop: 02030400
// gives 02, 03 and 04. At the fourth level it prints just its own pair, in plain type: 02030405
// gives 05 at 1.8 cm.
TEST(page_layout, provisions_print_their_numbers_at_their_stops)
{
    struct drawn
    {
        const char* text;
        double cm;
        bool bold;
    };
    struct row
    {
        const char* indicatief;
        double regelnr;
        std::vector<drawn> numbers;
    };
    const row rows[] = {
        {"02000000", 0, {{"02", 0, true}}},
        {"02030000", 1, {{"02", 0, true}, {"03", 0.6, true}}},
        {"02030400", 1, {{"02", 0, true}, {"03", 0.6, true}, {"04", 1.2, true}}},
        {"02030405", 1, {{"05", 1.8, false}}},
    };
    for (const row& c : rows) {
        layout_fixture f;
        // The third field is rich text, which is read back through rich_lines(), so texts() holds
        // nothing but the numbers.
        f.print(print_row{"30", c.indicatief, "tekst"}, &rawprint::bepalingen);
        std::vector<printsurface::text_run> numbers = f.texts(1);
        ASSERT_EQ(numbers.size(), c.numbers.size()) << c.indicatief;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(numbers[i].text, c.numbers[i].text) << c.indicatief;
            EXPECT_NEAR(numbers[i].x - f.s.marginleft(), f.r.calcx(c.numbers[i].cm), 1e-6);
            EXPECT_EQ(numbers[i].font.bold, c.numbers[i].bold) << c.indicatief;
        }
        const auto lines = f.rich_lines(1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].x, f.r.calcx(2.5) + f.s.marginleft(), 1e-6);
        EXPECT_EQ(lines[0].y, numbers[0].y) << "numbers on the first text line's y";
    }
}

// The row before decides whether a further line repeats its number. After another clause, or after
// a row of the same clause ending in 0, it does; after a row of the same clause ending in 1 it
// carries on at 5000 unnumbered.
TEST(page_layout, a_further_provision_row_of_another_clause_gets_a_blank_line_and_its_number)
{
    struct row
    {
        print_row before;
        bool numbered;
    };
    // Print rows laid by hand: the print engine is the subject and prints whatever rows its print
    // table holds.
    const row rows[] = {
        {print_row{"30", "02030404", "x", "", "", "", "", "", 1}, true},
        {print_row{"30", "02030405", "x", "", "", "", "", "", 0}, true},
        {print_row{"30", "02030405", "x", "", "", "", "", "", 1}, false},
    };
    for (const row& c : rows) {
        layout_fixture f;
        // This row is put in the table but not printed, so currenty stays at 5000 and the printer
        // learns of it from the table.
        f.rows.rows.push_back(c.before);
        f.s.currenty(5000);
        print_row further{"30", "02030405", "verder"};
        further.regelnr = 2;
        f.print(further, &rawprint::bepalingen);
        const auto numbers = f.texts(1);
        const auto lines = f.rich_lines(1);
        ASSERT_EQ(lines.size(), 1u);
        if (c.numbered) {
            ASSERT_EQ(numbers.size(), 1u);
            EXPECT_EQ(numbers[0].text, "05");
            EXPECT_FALSE(numbers[0].font.bold);
            // Number and text both move down by one body line, so they stay on the same height.
            EXPECT_NEAR(numbers[0].y, 5000 + f.h(), 1e-6);
            EXPECT_NEAR(lines[0].y, 5000 + f.h(), 1e-6);
        } else {
            EXPECT_TRUE(numbers.empty());
            EXPECT_EQ(lines[0].y, 5000);
        }
    }
}

TEST(page_layout, a_concept_print_marks_changed_provisions_at_the_right_margin)
{
    // The same row is printed with the option on and off; the star may appear only when it is on.
    for (int is_concept : {1, 0}) {
        layout_fixture f;
        f.options.isconcept = is_concept;
        print_row row{"30", "02030405", "tekst", "", "1"};
        row.regelnr = 2;
        f.print(row, &rawprint::bepalingen);
        const auto* mark = f.find(1, "*");
        EXPECT_EQ(mark != nullptr, is_concept == 1);
        if (!mark) continue;
        const double right = f.s.pagewidth() - f.s.marginright();
        // The star is right-aligned: its right edge, x plus its width, lies on the margin.
        EXPECT_NEAR(mark->x + printsurface::text_width(mark->font, "*"), right, 1e-6);
    }
}

// Two blanks count as an empty text. A paragraph then takes a line for line numbers 0 and 1 but
// none for 2; an instruction takes none even at 1, and a tender form row does take one.
TEST(page_layout, empty_texts_take_a_line_or_none)
{
    struct row
    {
        void (rawprint::*printer)();
        const char* part;
        double regelnr;
        bool takes_a_line;
    };
    const row rows[] = {
        {&rawprint::paragraaf, "21", 2, false},      {&rawprint::paragraaf, "21", 1, true},
        {&rawprint::paragraaf, "21", 0, true},       {&rawprint::aanwijzingen, "21", 1, false},
        {&rawprint::inschrijfbiljet, "40", 1, true},
    };
    for (const row& c : rows) {
        layout_fixture f;
        f.s.currenty(3000);
        print_row r{c.part, "01010000", "  "};
        r.regelnr = c.regelnr;
        f.print(r, c.printer);
        EXPECT_EQ(f.s.currenty() > 3000, c.takes_a_line) << c.part << " " << c.regelnr;
    }
}

TEST(page_layout, a_line_at_the_usable_length_breaks_the_page_and_marks_the_first_line)
{
    struct row
    {
        void (rawprint::*printer)();
        const char* part;
        bool first_line_flag;
    };
    const row rows[] = {{&rawprint::paragraaf, "21", true},
                        {&rawprint::aanwijzingen, "21", true},
                        {&rawprint::inschrijfbiljet, "40", true},
                        {&rawprint::bepalingen, "30", false}};
    for (const row& c : rows) {
        // One twip before the limit and exactly on it, to pin down that reaching paginalengte
        // already breaks the page.
        for (double y : {13999.0, 14000.0}) {
            layout_fixture f;
            // The date gives the new page's header a visible text whose height can be checked.
            f.options.isdatumafdrukken = 1;
            f.s.currenty(y);
            print_row r{c.part, "01010105", "tekst"};
            r.regelnr = 2;
            f.print(r, c.printer);
            const bool broke = y >= 14000;
            EXPECT_EQ(f.s.pagecount(), broke ? 2 : 1) << c.part << " " << y;
            // The provision printer leaves eerstelijn false even after a break; the other three
            // set it.
            EXPECT_EQ(f.r.eerstelijn, broke && c.first_line_flag) << c.part;
            if (!broke) continue;
            // The fresh page's header: its (empty) header text on the top margin and the
            // date one line lower; below them the part's column heading (a paragraph or
            // provision heading of two 6-point lines, else one empty line), then the text.
            const double th = f.h(), top = f.s.margintop();
            const auto texts = f.texts(2);
            ASSERT_FALSE(texts.empty()) << c.part;
            EXPECT_EQ(texts[0].text, f.options.printdatum.dmy());
            EXPECT_NEAR(texts[0].y, top + th, 1e-6);
            const bool numbered = std::string(c.part) != "40";
            // The date is one of these texts: part 40 has nothing beside it, part 21 one more and
            // part 30 four more.
            EXPECT_EQ(texts.size(), numbered ? std::string(c.part) == "30" ? 5u : 2u : 1u);
            const auto lines = f.rich_lines(2);
            // The empty header text still counts as a rich line, so the row's own text is the
            // second.
            ASSERT_EQ(lines.size(), 2u) << c.part;
            EXPECT_NEAR(lines[0].y, top, 1e-6);
            EXPECT_NEAR(lines[1].y, top + 2 * th + (numbered ? 2 * f.h(6) : th), 1e-6) << c.part;
        }
    }
}

TEST(page_layout, a_tender_form_row_prints_its_unit_250_twips_before_the_right_margin_once)
{
    layout_fixture f;
    // Long enough to wrap, since the unit must appear beside the first line only and not again on
    // the next.
    print_row row{"40", "01010000",
                  "Een lange regel van het inschrijvingsbiljet die over meer "
                  "dan een regel doorloopt omdat zij zo lang is als deze, "
                  "met nog wat woorden om zeker te zijn van twee regels"};
    // The trailing blanks must be trimmed before drawing; the text read back is "m2".
    row.eenheid = "m2   ";
    row.regelnr = 1;
    f.print(row, &rawprint::inschrijfbiljet);
    const auto lines = f.rich_lines(1);
    ASSERT_GE(lines.size(), 2u);
    const auto texts = f.texts(1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "m2");
    EXPECT_NEAR(texts[0].x, f.s.pagewidth() - f.s.marginright() - 250, 1e-6);
    EXPECT_EQ(texts[0].y, lines[0].y);
    EXPECT_NEAR(lines[0].x, f.s.marginleft(), 1e-6);
}

TEST(page_layout, amounts_in_the_print_currency_and_printed_texts_by_language)
{
    struct row
    {
        const char* currency;
        bool switch_on;
        const char* indicatief;
        double printed;
    };
    // With a rate of 2, an amount of 100 in EUR is divided to 50 when the switch is off, and in
    // gld multiplied to 200 when it is on. The other two cases leave it at 100.
    const row rows[] = {{"EUR", false, "22010100", 50.0},
                        {"gld", true, "22010100", 200.0},
                        {"gld", false, "22010100", 100.0},
                        {"EUR", true, "95010100", 100.0}};
    for (const row& c : rows) {
        layout_fixture f;
        f.host.v.valuta_short = c.currency;
        f.host.v.valuta_koers = 2;
        f.host.v.isvaluta = c.switch_on;
        f.row(print_row{"23", c.indicatief});
        EXPECT_DOUBLE_EQ(f.r.getbedragvaluta(100), c.printed) << c.currency << c.indicatief;
    }
    layout_fixture f;
    // Knows a single text, key "kop" in language 49, and returns nothing for the rest, which makes
    // gettekst fall back on the Dutch text it was given.
    f.job.vertaal = [](const std::string& key, int taal) -> std::optional<std::string> {
        if (key == "kop" && taal == 49) return "Seite|von";
        return std::nullopt;
    };
    EXPECT_EQ(f.r.gettekst("Blad", "kop", 0), "Blad");
    EXPECT_EQ(f.r.gettekst("Blad", "kop", 49), "Seite|von");
    // The bar separates parts counted from 1. A part past the last gives an empty text, not the
    // fallback.
    EXPECT_EQ(f.r.gettekst("Blad", "kop", 49, 2), "von");
    EXPECT_EQ(f.r.gettekst("Blad", "kop", 49, 3), "");
    EXPECT_EQ(f.r.gettekst("Blad", "kop", 44), "Blad");
}

} // namespace
} // namespace tarnok
