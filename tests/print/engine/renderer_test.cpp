#include "platform/text/strings.h"
#include "tests/print/engine/job_fixture.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

const char* const head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 ";

std::string rtf(const std::string& body)
{
    return head + body + "\\par}";
}

struct renderer_fixture : job_fixture
{
    rtfprint& r = job.rtfprint;

    renderer_fixture()
    {
        s.marginleft(567);
        s.marginright(567);
        job.raw.tabs10 = stops{0, 1.5};
        job.raw.tabs30 = stops{0, 0.6, 1.2, 1.8, 2.5};
        job.raw.tabs23 = stops{0, 2, 14, 16};
        job.raw.i23tekst = 2;
    }
    // Format of the first character of `word` in the loaded text.
    rtf::char_format format_of(const std::string& word)
    {
        const long at =
            long(QString::fromStdString(r.text()).indexOf(QString::fromStdString(word)));
        EXPECT_GE(at, 0) << word << " in " << r.text();
        return r.control.content().format_at(std::max(0L, at));
    }
};

TEST(renderer, instruction_text_is_cut_or_shown_in_italics)
{
    struct row
    {
        const char* body;
        int aanwijzingen;
        const char* printed;
        const char* italic_word; // empty: nothing in italics
    };
    const row rows[] = {
        {"Wel \\v verborgen \\v0 zichtbaar", 0, "Wel zichtbaar", ""},
        {"Wel \\v verborgen \\v0 zichtbaar", 1, "Wel verborgen zichtbaar", "verborgen"},
        {"Wel \\shad schaduw \\shad0 zichtbaar", 0, "Wel zichtbaar", ""},
        {"Wel \\shad schaduw \\shad0 zichtbaar", 1, "Wel schaduw zichtbaar", "schaduw"},
        // A run of its own group is cut without the text after the group.
        {"Wel {\\v verborgen} midden \\v weg\\v0 zichtbaar", 0, "Wel  midden zichtbaar", ""},
        // Nothing closes the switch: it prints as normal text.
        {"Wel \\v open einde", 0, "Wel open einde", ""},
        {"\\v alles open", 0, "alles open", ""},
        {"Wel \\v een\\v0  en \\v open", 0, "Wel  en open", ""},
        {"Wel {\\v zonder {\\b slot} }zichtbaar", 0, "Wel zonder slot zichtbaar", ""},
        // Closed right at the end of the text.
        {"Wel zichtbaar \\v verborgen\\v0", 0, "Wel zichtbaar ", ""},
    };
    for (const row& c : rows) {
        renderer_fixture f;
        f.options.b_aanwijzingen = c.aanwijzingen;
        f.r.zetrtf(rtf(c.body), "21", "01010000", 2);
        EXPECT_EQ(f.r.text(), c.printed) << c.body;
        for (long i = 0; i < f.r.control.length(); ++i) {
            const rtf::char_format& fmt = f.r.control.content().format_at(i);
            EXPECT_FALSE(fmt.hidden) << c.body;
            EXPECT_FALSE(fmt.shadow) << c.body;
        }
        if (*c.italic_word) {
            EXPECT_TRUE(f.format_of(c.italic_word).italic) << c.body;
            EXPECT_FALSE(f.format_of("zichtbaar").italic) << c.body;
        } else {
            EXPECT_FALSE(f.format_of(text::left(c.printed, 3)).italic) << c.body;
        }
    }
}

TEST(renderer, braces_take_room_but_print_white_in_the_fill_in_parts)
{
    struct row
    {
        const char* part;
        bool white;
    };
    const row rows[] = {{"23", true}, {"39", true}, {"40", true}, {"50", true}, {"21", false}};
    for (const row& c : rows) {
        renderer_fixture f;
        f.row(print_row{c.part, "220101  "});
        f.r.zetrtf("{Lengte {....} m", c.part, "220101  ", 1);
        EXPECT_EQ(f.r.text(), "Lengte {....} m") << "a first brace goes in part " << c.part;
        const auto brace = f.format_of("{");
        const auto word = f.format_of("Lengte");
        EXPECT_EQ(brace.colour == rtf::rgb::from_colorref(0xFFFFFF), c.white) << c.part;
        EXPECT_EQ(*word.colour, rtf::rgb::from_colorref(0)) << c.part;
        EXPECT_EQ(*word.background, rtf::rgb::from_colorref(0xFFFFFF));
    }
}

TEST(renderer, head_rows_print_bold_in_capitals_but_notes_keep_their_format)
{
    struct row
    {
        const char* part;
        const char* indicatief;
        double regelnr;
        const char* printed;
        bool bold;
    };
    const row rows[] = {
        {"30", "01000000", 0, "ALGEMENE BEPALINGEN", true},
        {"21", "01000000", 0, "ALGEMENE BEPALINGEN", true},
        {"21", "010000OB", 0, "Algemene bepalingen", false},
        {"21", "01000000", 1, "Algemene bepalingen", false},
        {"23", "01000000", 0, "Algemene bepalingen", false},
    };
    for (const row& c : rows) {
        renderer_fixture f;
        f.job.raw.tabs23 = stops{};
        f.r.zetrtf(rtf("Algemene bepalingen"), c.part, c.indicatief, c.regelnr);
        EXPECT_EQ(f.r.text(), c.printed) << c.part << " " << c.indicatief;
        EXPECT_EQ(f.format_of(text::left(c.printed, 4)).bold, c.bold) << c.part;
    }
}

TEST(renderer, item_headings_format_their_first_display_line_by_their_length)
{
    struct row
    {
        const char* indicatief;
        const char* first_word;
        bool bold, underline;
    };
    // Up to three characters bold in capitals, four or five underlined, notes as typed.
    const row rows[] = {
        {"22    00", "GRONDWERK", true, false},  {"221   00", "GRONDWERK", true, false},
        {"2201  00", "grondwerk", false, true},  {"22011 00", "grondwerk", false, true},
        {"22    OA", "grondwerk", false, false}, {"2201  OC", "grondwerk", false, false}};
    const std::string long_text =
        "grondwerk voor de aanleg van een weg met fietspad en de bijbehorende bermen, sloten "
        "en duikers over de gehele lengte van het werk";
    for (const row& c : rows) {
        SCOPED_TRACE(c.indicatief);
        renderer_fixture f;
        f.row(print_row{"23", c.indicatief});
        f.r.zetrtf(long_text, "23", c.indicatief, 1);
        ASSERT_GE(f.r.aantalregels(), 2) << "the heading wraps";
        EXPECT_EQ(text::left(f.r.regel(0), 9), c.first_word);
        const rtf::document& d = f.r.control.content();
        const long end_of_first = f.r.regelindex(0) + f.r.regellengte(0);
        // The whole first display line.
        for (const long at : {0L, end_of_first - 1}) {
            EXPECT_EQ(d.format_at(at).bold, c.bold) << at;
            EXPECT_EQ(d.format_at(at).underline, c.underline) << at;
        }
        // Bold capitals are wider: the look, given to the first line as it was laid out,
        // may reach into the second one; the end keeps its format.
        const auto last = d.format_at(f.r.control.length() - 1);
        EXPECT_FALSE(last.bold) << "further lines keep their format";
        EXPECT_FALSE(last.underline);
        EXPECT_EQ(f.r.regel(0), c.bold ? text::upper(f.r.regel(0))
                                       : text::left(long_text, text::len(f.r.regel(0))));
        EXPECT_TRUE(f.r.text().ends_with("lengte van het werk")) << "further lines as typed";
    }
}

TEST(renderer, item_texts_lose_trailing_dots_and_tail_items_their_currency)
{
    struct row
    {
        const char* indicatief;
        double regelnr;
        const char* text;
        const char* printed;
    };
    const row rows[] = {
        {"22010100", 1, "Ontgraven.....", "Ontgraven"},
        {"22010100", 1, "Ontgraven....", "Ontgraven...."},
        {"91010100", 1, "Algemene kosten EUR  ... per post", "Algemene kosten"},
        // The dots at the end go first; what stays of them is no longer "  ...".
        {"91010100", 0, "Algemene kosten EUR  ......", "Algemene kosten   ."},
        {"91010100", 2, "Algemene kosten EUR", "Algemene kosten EUR"},
    };
    for (const row& c : rows) {
        renderer_fixture f;
        f.row(print_row{"23", c.indicatief});
        f.r.zetrtf(c.text, "23", c.indicatief, c.regelnr);
        EXPECT_EQ(f.r.text(), c.printed) << c.text;
    }
}

TEST(renderer, item_text_wraps_at_the_screen_width_when_that_is_narrower_in_a_bestek)
{
    // Print column 12 cm: 12 * 566.93 / 15 = 453.5 units.
    const double p = 12 * 566.9291338583 / 15;
    struct row
    {
        bool printbestek;
        const char* widths;
        const char* indicatief;
        double wrap;
    };
    const row rows[] = {
        {true, "POSTNR=80;posttekst=300;EENHEID=40", "22010100", 298},
        {true, "POSTTEKST=600", "22010100", p - 2},
        {true, "POSTTEKST=300", "2201  00", p - 10}, // a heading of four characters
        {false, "POSTTEKST=300", "22010100", p - 10},
    };
    for (const row& c : rows) {
        renderer_fixture f;
        f.host.v.kolommenbstkbreedte = c.widths;
        f.job.raw.printbestek = c.printbestek;
        f.row(print_row{"23", c.indicatief});
        f.r.zetrtf("tekst", "23", c.indicatief, 1);
        EXPECT_NEAR(f.r.rightmargin, c.wrap, 1e-9) << c.widths << " " << c.indicatief;
        EXPECT_NEAR(f.r.control.wrap_width(), c.wrap, 1e-9);
    }
    // Without a width in the list the column width in cm counts, in the grid's pixels.
    renderer_fixture f;
    f.host.v.breedtetekstkolom = 5;
    f.host.v.pixelspercm = 40;
    f.job.raw.printbestek = true;
    f.row(print_row{"23", "22010100"});
    f.r.zetrtf("tekst", "23", "22010100", 1);
    EXPECT_NEAR(f.r.rightmargin, 198, 1e-9);
}

// In the body of a bestek the column's rule stands 30 twips (2 units) left of the next stop:
// no display line of an item text runs past it. Words of letters of many widths fill the
// lines to every width just short of the wrap width.
TEST(renderer, an_item_text_of_the_bestek_body_ends_before_the_rule_of_its_column)
{
    renderer_fixture f;
    f.host.v.kolommenbstkbreedte = "POSTTEKST=600";
    f.job.raw.printbestek = true;
    f.row(print_row{"23", "22010100"});
    std::string words;
    unsigned seed = 12345;
    for (int n = 0; n < 4000; ++n) {
        const int letters = 1 + int((seed = seed * 1103515245 + 12345) >> 16) % 8;
        for (int k = 0; k < letters; ++k)
            words += "ilmwe"[((seed = seed * 1103515245 + 12345) >> 16) % 5];
        words += "a ";
    }
    f.r.zetrtf(rtf(words), "23", "22010100", 1);
    const double p = 12 * 566.9291338583 / 15;
    ASSERT_GT(f.r.aantalregels(), 20);
    // Every word ends in "a": the width of the first one.
    const long a = long(f.r.regel(0).find('a'));
    const double letter = f.r.regelbreedte(0, a + 1) - f.r.regelbreedte(0, a);
    ASSERT_GT(letter, 0);
    for (int n = 0; n + 1 < f.r.aantalregels(); ++n) {
        const std::string line = text::rtrim(f.r.regel(n));
        const double end = f.r.regelbreedte(n, long(line.size()) - 1) + letter;
        EXPECT_LE(end, p - 2 + 1e-9) << "line " << n << " ends past the rule: " << line;
    }
}

TEST(renderer, a_drawn_line_stands_at_its_x_and_the_surface_y_and_is_recorded_5_twips_right)
{
    renderer_fixture f;
    f.cells.open = true;
    f.row(print_row{"21", "01010000", "", "", "", ""});
    // Stops just left and right of 1705 twips pin the x the recorder is handed.
    f.job.raw.tabs10 = stops{0, 1704 / 566.9291338583, 1707 / 566.9291338583};
    f.s.startdoc();
    f.s.currenty(3000);
    f.r.zetrtf(rtf("Eerste regel"), "21", "01010000", 2);
    f.r.afdrukken(0, 1700 + f.s.marginleft());
    EXPECT_EQ(f.s.currenty(), 3000) << "y does not move";
    const auto lines = f.rich_lines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x, 1700 + f.s.marginleft(), 1e-9);
    EXPECT_EQ(lines[0].y, 3000);
    std::string drawn;
    for (const auto& fr : lines[0].fragments)
        if (!fr.is_background) drawn += fr.text.toStdString();
    EXPECT_EQ(drawn, "Eerste regel");
    ASSERT_EQ(f.cells.rows.size(), 1u);
    EXPECT_EQ(f.cells.rows[0].value, "Eerste regel");
    EXPECT_EQ(f.cells.rows[0].xkolom, 2);
    EXPECT_EQ(f.cells.rows[0].tab_name, "deel 2.1");
    EXPECT_EQ(f.cells.rows[0].ypos, 3000);

    // A line in its own large bold face leaves the surface's font for the next text.
    f.r.zetrtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs32\\b Vet\\par}", "21",
               "01010000", 2);
    f.r.afdrukken(0, f.s.marginleft());
    const printsurface::font_style font = f.next_text_font(1);
    EXPECT_EQ(font.name, "Arial");
    EXPECT_EQ(font.points, 9);
    EXPECT_FALSE(font.bold);
}

TEST(renderer, lines_past_the_last_are_empty)
{
    renderer_fixture f;
    f.r.zetrtf("een", "", "", 1);
    EXPECT_EQ(f.r.aantalregels(), 1);
    EXPECT_EQ(f.r.regel(0), "een");
    EXPECT_EQ(f.r.regel(5), "");
    EXPECT_EQ(f.r.regelindex(5), 0);
    EXPECT_EQ(f.r.regellengte(5), 0);
}

// A table row of an item text prints its cells side by side at their widths, the wrapped
// rest of a cell on the line below in its own cell; the space before a paragraph makes
// its first line higher.
TEST(renderer, a_table_row_prints_its_cells_at_their_widths_and_spacing_adds_height)
{
    renderer_fixture f;
    f.row(print_row{"21", "01010000", "", "", "", ""});
    f.s.startdoc();
    f.r.zetrtf(rtf("\\trowd\\trgaph90\\cellx1800\\cellx4500\\pard\\intbl Omschrijving van "
                   "het werk\\cell 12,50\\cell\\row\\pard\\sb300 na de tabel"),
               "21", "01010000", 2);
    ASSERT_EQ(f.r.aantalregels(), 3);
    for (int n = 0; n < f.r.aantalregels(); ++n) {
        f.r.afdrukken(n, f.s.marginleft());
        f.s.currenty(f.s.currenty() + f.job.raw.regelhoogte(n));
    }
    const auto lines = f.rich_lines(1);
    ASSERT_EQ(lines.size(), 3u);
    auto x_of = [](const printsurface::rich_line& line, const QString& word) {
        for (const auto& fr : line.fragments)
            if (!fr.is_background && fr.text.contains(word)) return fr.baseline.x();
        return -1.0;
    };
    EXPECT_NEAR(x_of(lines[0], "Omschrijving"), 90 / 15.0, 0.5);
    EXPECT_NEAR(x_of(lines[0], "12,50"), (1800 + 90) / 15.0, 0.5);
    EXPECT_NEAR(x_of(lines[1], "werk"), 90 / 15.0, 0.5);
    EXPECT_EQ(x_of(lines[1], "12,50"), -1.0);
    EXPECT_NE(f.r.regel(1).find("werk\t"), std::string::npos);
    EXPECT_DOUBLE_EQ(f.job.raw.regelhoogte(2) - f.job.raw.regelhoogte(), 300);
    EXPECT_DOUBLE_EQ(lines[2].y - lines[1].y, f.job.raw.regelhoogte());
}

// A cell's shading prints under its text across the cell, its border over the cell's top
// in the border's colour and width; the cell without either prints neither.
TEST(renderer, a_cell_prints_its_shading_and_its_border)
{
    renderer_fixture f;
    f.row(print_row{"21", "01010000", "", "", "", ""});
    f.s.startdoc();
    f.r.zetrtf(rtf("{\\colortbl;\\red255\\green0\\blue0;\\red192\\green192\\blue192;}"
                   "\\trowd\\trgaph90\\cellx1800\\clbrdrt\\brdrs\\brdrw30\\brdrcf1\\clcbpat2"
                   "\\cellx4500\\pard\\intbl Omschrijving\\cell 12,50\\cell\\row"),
               "21", "01010000", 2);
    f.r.afdrukken(0, f.s.marginleft());
    const auto lines = f.rich_lines(1);
    ASSERT_EQ(lines.size(), 1u);
    const printsurface::colorref red = 0x0000FF, grey = 0xC0C0C0;
    std::vector<QRectF> shading, border;
    std::size_t text_at = 0;
    for (std::size_t i = 0; i < lines[0].fragments.size(); ++i) {
        const auto& fr = lines[0].fragments[i];
        const QRectF box(fr.baseline, QSizeF(fr.width, fr.height));
        if (fr.is_background && fr.colour == grey) shading.push_back(box);
        if (fr.is_background && fr.colour == red) border.push_back(box);
        if (!fr.is_background && fr.text.contains("12,50")) text_at = i;
    }
    ASSERT_EQ(shading.size(), 1u);
    ASSERT_EQ(border.size(), 1u);
    EXPECT_NEAR(shading[0].left(), 1800 / 15.0, 0.01);
    EXPECT_NEAR(shading[0].right(), 4500 / 15.0, 0.01);
    EXPECT_NEAR(border[0].left(), 1800 / 15.0, 0.01);
    EXPECT_NEAR(border[0].height(), 2, 0.01);
    EXPECT_DOUBLE_EQ(border[0].top(), shading[0].top());
    // Drawn in order: the shading first, then the text, then the border.
    const auto index_of = [&](printsurface::colorref c) {
        for (std::size_t i = 0; i < lines[0].fragments.size(); ++i)
            if (lines[0].fragments[i].is_background && lines[0].fragments[i].colour == c) return i;
        return lines[0].fragments.size();
    };
    EXPECT_LT(index_of(grey), text_at);
    EXPECT_GT(index_of(red), text_at);
}

} // namespace
} // namespace tarnok
