/*
 * Prints page headers and footers with the engine's `kopregels` over a small document and checks
 * the drawn texts, rules and logos by position. `header_fixture` fills the document table with
 * header texts for several parts, sets up the margins and opens page 1; a test then sets its
 * options and calls `kopregels` once for each page. Logos take two steps: `kopregels` keeps room
 * for them and draws a text logo, while a picture is drawn later by `logo` as an overlay on a
 * finished page. Expected positions follow from the surface's margins and the measured height and
 * width of Arial text.
 */
#include "admin/report_foot.h"
#include "document/properties_lists.h"
#include "platform/printsurface/measure.h"
#include "platform/text/strings.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/print/engine/headed_document.h"
#include "tests/print/engine/job_fixture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <fstream>

namespace tarnok {
namespace {

using xbase::value;

// A job over a document with header texts for the whole document, the items, the tender
// schedule and the administration.
struct header_fixture : job_fixture
{
    // `host.session` points into this member, so the two have to live together for as long as the
    // job prints.
    headed_document doc;
    rawprint& r = job.raw;

    // The records are found by part and code: "2001" in part "00" serves the whole document,
    // "2051" the items and "2081" the tender schedule, and "2001" in part "03" the administration.
    // Passing false leaves the last one out, so that the fallback to the whole document's text can
    // be tested.
    explicit header_fixture(bool admi_header = true)
    {
        doc.header("00", "2001", "Kop van het hele bestek");
        doc.header("00", "2051", "Kop van de besteksposten");
        doc.header("00", "2081", "Kop van de inschrijvingsstaat");
        if (admi_header) doc.header("03", "2001", "Kop van de administratie");
        host.session = &doc.session;
        host.alias = "dijk";
        // A fixed date, so that the tests can look for "05-03-2024" whatever the day they run.
        options.printdatum = text::date::from_ymd(2024, 3, 5);
        options.dubbelzijdig = 0;
        r.settabs();
        s.startdoc();
    }
    // Defaults to the 9 points in which header texts are drawn; the vertical steps between header
    // lines are multiples of it.
    double th(double points = 9, bool bold = false) const
    {
        return printsurface::text_height({"Arial", points, bold});
    }
    double w(const std::string& t, double points = 9, bool bold = false) const
    {
        return printsurface::text_width({"Arial", points, bold}, t);
    }
    // Reads the margins as they stand now. A double-sided print changes them from page to page, so
    // this and `x_of` fit only the page printed last.
    double width() const { return s.pagewidth() - s.marginleft() - s.marginright(); }
    // Matches the whole text, blanks included, and gives null when page `page`, counted from 1,
    // does not hold it. The result points into the page's recorded operations, so look it up after
    // the drawing is done.
    const printsurface::text_run* find(int page, const std::string& t) const
    {
        for (const auto& op : s.vsprint.pages().pages().at(page - 1).operations)
            if (auto* run = std::get_if<printsurface::text_run>(&op); run && run->text == t)
                return run;
        return nullptr;
    }
    // The x of a text relative to the left margin of its page.
    double x_of(const printsurface::text_run& run) const { return run.x - s.marginleft(); }
};

TEST(page_header, a_bestek_shows_its_header_text_left_and_date_and_concept_mark_right)
{
    header_fixture f;
    f.options.isdatumafdrukken = 1;
    f.options.isconcept = 1;
    f.cells.open = true;
    f.rows.open = true;
    // `kopregels` gets no part in this test, so a current row of part "23" is laid first.
    f.row(print_row{"23", "01010000"});
    f.r.kopregels();
    const double top = f.s.margintop(), th = f.th();
    EXPECT_EQ(f.job.rtfkop.text(), "Kop van de besteksposten");
    const auto lines = f.rich_lines(1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].x, f.s.marginleft(), 1e-6);
    EXPECT_NEAR(lines[0].y, top, 1e-6);
    const auto* date = f.find(1, "05-03-2024");
    const auto* mark = f.find(1, "CONCEPT");
    ASSERT_TRUE(date && mark);
    // Right-aligned: the text's width is taken off the width between the margins.
    EXPECT_NEAR(f.x_of(*date), f.width() - f.w("05-03-2024"), 1e-6);
    // The date stands one text height below the top margin and the mark two, which puts the
    // position after the header at three.
    EXPECT_NEAR(date->y, top + th, 1e-6);
    EXPECT_NEAR(f.x_of(*mark), f.width() - f.w("CONCEPT"), 1e-6);
    EXPECT_NEAR(mark->y, top + 2 * th, 1e-6);
    EXPECT_TRUE(f.cells.rows.empty()) << "no header text is a report cell";
    EXPECT_NEAR(f.s.currenty(), top + 3 * th, 1e-6) << "one line below the lowest text";
    EXPECT_EQ(f.r.report2xmlpersistenttype, "");
}

TEST(page_header, the_header_text_is_the_parts_own_or_the_whole_documents_and_the_table_stays)
{
    struct row
    {
        // The name of the case, shown when it fails.
        const char* why;
        const char* part;
        bool tender_started;
        const char* mode;
        bool without_admi_header;
        const char* text;
    };
    const row rows[] = {
        {"items", "23", false, "", false, "Kop van de besteksposten"},
        {"tender schedule started", "23", true, "", false, "Kop van de inschrijvingsstaat"},
        {"tender schedule", "39", false, "", false, "Kop van de inschrijvingsstaat"},
        {"provisions without their own", "30", false, "", false, "Kop van het hele bestek"},
        {"administration", "23", false, "ADMI", false, "Kop van de administratie"},
        {"administration without its own", "23", false, "ADMI", true, "Kop van het hele bestek"},
    };
    for (const row& c : rows) {
        header_fixture f(!c.without_admi_header);
        xbase::table& t = *f.doc.t;
        // Opens the same file a second time under another alias, so that the job can be called
        // while a different work area is selected.
        f.doc.session.open(f.doc.dir.path().toStdString() + "/dijk.dbf", "ander", {.again = true});
        f.doc.session.select("dijk");
        t.go_top();
        // The second record is a place the header search would not leave the table on by chance,
        // so a pointer that is not put back shows up.
        t.skip();
        const long recno = t.recno();
        // No record has part "zz", so the filter hides them all; the header text must be found in
        // spite of it.
        t.set_filter([&t] { return t.get("bestekdeel").as_string() == "zz"; });
        f.doc.session.select("ander");
        // With the tender schedule started, part "23" takes the schedule's text instead of that of
        // the items. Mode "ADMI" likewise goes before the part.
        f.r.inschrijfstaat = c.tender_started;
        f.r.fold_mode = c.mode;
        f.r.kopregels(c.part);
        EXPECT_EQ(f.job.rtfkop.text(), c.text) << c.why;
        // Both the selected work area and the record pointer must be as the caller left them.
        EXPECT_EQ(f.doc.session.selected_alias(), "ander") << c.why;
        t.clear_filter();
        EXPECT_EQ(t.recno(), recno) << c.why;
    }
}

TEST(page_header, a_double_sided_even_page_moves_the_header_text_right_of_date_and_concept)
{
    header_fixture f;
    f.options.dubbelzijdig = 1;
    // Unequal margins are needed here: with equal ones, swapping them on an even page would not
    // show.
    f.options.margelinks = 2.5;
    f.options.margerechts = 1;
    f.options.isdatumafdrukken = 1;
    f.options.isconcept = 1;
    f.r.kopregels("23");
    f.s.newpage();
    f.r.kopregels("23");
    // The expected margin is the set one less half the difference between 21 cm and the surface's
    // page width.
    EXPECT_NEAR(f.s.marginleft(), f.r.calcx(1) - (21 * f.r.twipspercm - f.s.pagewidth()) / 2, 1e-6)
        << "page 2 takes the right margin as its left";
    const double top = f.s.margintop(), th = f.th();
    const auto* date = f.find(2, "05-03-2024");
    const auto* mark = f.find(2, "CONCEPT");
    ASSERT_TRUE(date && mark);
    EXPECT_NEAR(f.x_of(*date), 0, 1e-6);
    EXPECT_NEAR(date->y, top + th, 1e-6);
    EXPECT_NEAR(f.x_of(*mark), 0, 1e-6);
    EXPECT_NEAR(mark->y, top + 2 * th, 1e-6);
    const auto lines = f.rich_lines(2);
    ASSERT_EQ(lines.size(), 1u);
    // The header text makes way for the wider of a page number of three digits and the date, plus
    // the width of four capitals as a gap.
    const double moved = std::max(f.w("Bladnr. 999 van 999"), f.w("05-03-2024")) + f.w("XXXX");
    EXPECT_NEAR(lines[0].x - f.s.marginleft(), moved, 1e-6);
    // Page 3 is odd again: the left margin returns to 2.5 cm and the header text to that margin.
    f.s.newpage();
    f.r.kopregels("23");
    EXPECT_NEAR(f.s.marginleft(), f.r.calcx(2.5) - (21 * f.r.twipspercm - f.s.pagewidth()) / 2,
                1e-6);
    EXPECT_NEAR(f.rich_lines(3).at(0).x, f.s.marginleft(), 1e-6);
}

// A picture 1.5 cm high (100 dots per cm).
std::string bmp_logo(const QTemporaryDir& dir)
{
    // 150 dots at 10000 dots per metre are 1.5 cm, and 200 dots make it 2 cm wide. The density has
    // to be set before saving, since the height on paper is derived from it.
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    const std::string file = (dir.path() + "/LOGO.BMP").toStdString();
    EXPECT_TRUE(image.save(QString::fromStdString(file), "BMP"));
    return file;
}

TEST(page_header, a_picture_logo_keeps_its_height_or_logohoogte_above_the_header)
{
    for (double logohoogte : {0.0, 2.0}) {
        header_fixture f;
        f.options.printlogo = 1;
        f.options.logobestandnaam = bmp_logo(f.doc.dir);
        f.options.logohoogte = logohoogte;
        f.r.kopregels("23");
        // A `logohoogte` of 0 takes the picture's own height, 1.5 cm or about 850 twips; 2
        // replaces it with 2 cm, about 1134 twips. That room ends up in `ypagnr` and moves the
        // header text down.
        const double room = logohoogte == 0 ? 1.5 * 1440 / 2.54 : f.r.calcx(2);
        EXPECT_NEAR(f.options.ypagnr, room, 0.01) << logohoogte;
        EXPECT_NEAR(f.rich_lines(1).at(0).y, f.s.margintop() + room, 0.01) << logohoogte;
        bool picture = false;
        for (const auto& op : f.s.vsprint.pages().pages().at(0).operations)
            picture = picture || std::holds_alternative<printsurface::picture>(op);
        EXPECT_FALSE(picture) << "the numbering pass draws the picture";
    }
}

TEST(page_header, logo_draws_the_picture_at_logox_and_mirrored_on_even_double_sided_pages)
{
    header_fixture f;
    f.options.printlogo = 1;
    f.options.logobestandnaam = bmp_logo(f.doc.dir);
    f.options.logox = 1;
    f.options.dubbelzijdig = 1;
    // An overlay goes onto a page that exists already, so page 2 is made first.
    f.s.newpage();
    for (int page : {1, 2}) {
        f.s.startoverlay(page);
        f.r.logo(page);
        f.s.endoverlay();
    }
    std::vector<printsurface::picture> pictures;
    // The list of pages counts from 0, the overlays from 1.
    for (int page : {0, 1})
        for (const auto& op : f.s.vsprint.pages().pages().at(page).operations)
            if (auto* p = std::get_if<printsurface::picture>(&op)) pictures.push_back(*p);
    ASSERT_EQ(pictures.size(), 2u);
    const double cm = f.r.twipspercm;
    EXPECT_NEAR(pictures[0].x, f.s.marginleft() + cm, 0.01);
    EXPECT_NEAR(pictures[0].y, f.s.margintop(), 0.01);
    EXPECT_NEAR(pictures[0].height, 1.5 * 1440 / 2.54, 0.01);
    // On the even page `logox` is measured from the right: the picture's right edge lies 1 cm
    // inside the right margin.
    EXPECT_NEAR(pictures[1].x + pictures[1].width, f.s.pagewidth() - f.s.marginright() - cm, 0.01);

    f.options.logobestandnaam = (f.doc.dir.path() + "/LOGO.GBL").toStdString();
    std::ofstream(f.options.logobestandnaam) << "TEKST=Dijkstad\r\n";
    // `logo` draws pictures only; with a text logo the count of operations on the page must stay
    // the same.
    const auto before = f.s.vsprint.pages().pages().at(0).operations.size();
    f.r.logo(1);
    EXPECT_EQ(f.s.vsprint.pages().pages().at(0).operations.size(), before)
        << "a text logo is no picture";
}

TEST(page_header, a_text_logo_draws_its_words_in_its_font_at_logox_on_the_top_margin)
{
    struct row
    {
        const char* why;
        std::string lines;
        double logohoogte;
        double points; // of the word; 0: no word
        double room;   // cm; -1: the 20-point height, -2: the 9-point height
    };
    // A key may be followed by an equals sign, a colon or a blank. The last two cases differ only
    // in the room kept: an unreadable size still reserves a line of 9 points, while no size line
    // at all reserves nothing. A `logohoogte` of 2 goes before the height of the 20-point word.
    // Unknown keys are passed over.
    const row rows[] = {
        {"keys in capitals", "FONTNAME=Arial\r\nFONTSIZE=20\r\nTEKST=Dijkstad\r\n", 0, 20, -1},
        {"keys in any case", "fontName:Arial\r\nFontsize 20\r\ntekst=Dijkstad\r\n", 0, 20, -1},
        {"logohoogte wins", "FONTNAME=Arial\r\nFONTSIZE=20\r\nTEKST=Dijkstad\r\n", 2, 20, 2},
        {"a size that is no number keeps the size", "FONTSIZE=abc\r\nTEKST=Dijkstad\r\n", 0, 9,
         -2},
        {"no size line keeps no room", "TEKST=Dijkstad\r\nONBEKEND=1\r\n", 0, 9, 0},
    };
    for (const row& c : rows) {
        header_fixture f;
        const std::string file = (f.doc.dir.path() + "/logo.gbl").toStdString();
        // Binary mode keeps the line ends exactly as written in the case.
        std::ofstream(file, std::ios::binary) << c.lines;
        f.options.printlogo = 1;
        f.options.logobestandnaam = file;
        f.options.logox = 1.5;
        f.options.logohoogte = c.logohoogte;
        f.r.kopregels("23");
        const auto* word = f.find(1, "Dijkstad");
        ASSERT_NE(word, nullptr) << c.why;
        EXPECT_EQ(word->font.points, c.points) << c.why;
        EXPECT_EQ(word->font.name, "Arial") << c.why;
        EXPECT_NEAR(f.x_of(*word), f.r.calcx(1.5), 1e-6) << c.why;
        EXPECT_NEAR(word->y, f.s.margintop(), 1e-6) << c.why;
        const double room = c.room == -1 ? f.th(20) : c.room == -2 ? f.th(9) : f.r.calcx(c.room);
        EXPECT_NEAR(f.options.ypagnr, room, 1e-6) << c.why;
        // The logo's font size may not carry over into the texts that follow.
        EXPECT_EQ(f.s.fontsize(), 9) << c.why;
    }
}

TEST(page_header, a_text_logo_reads_windows_1252_lines_and_a_missing_one_keeps_no_room)
{
    header_fixture f;
    const std::string file = (f.doc.dir.path() + "/LOGO.GBL").toStdString();
    // The byte EB is ë in Windows-1252. The drawn text is UTF-8, so the search below finds it only
    // if the line was converted.
    std::ofstream(file, std::ios::binary) << "TEKST=Financi\xEBle\r\n";
    f.options.printlogo = 1;
    f.options.logobestandnaam = file;
    f.r.kopregels("23");
    EXPECT_NE(f.find(1, "Financiële"), nullptr);

    header_fixture g;
    g.options.printlogo = 1;
    g.options.logobestandnaam = (g.doc.dir.path() + "/WEG.GBL").toStdString();
    // The height is set to show that it does not count when the file is missing: no room is kept
    // and the header text starts at the top margin.
    g.options.logohoogte = 2;
    g.r.kopregels("23");
    EXPECT_EQ(g.options.ypagnr, 0);
    EXPECT_NEAR(g.rich_lines(1).at(0).y, g.s.margintop(), 1e-6);
}

TEST(page_header, administration_titles_carry_period_week_and_period_line)
{
    struct row
    {
        const char* kind;
        int ntermijn;
        text::date start, end;
        const char* title;
        // A null means that the period line is not checked for this case.
        const char* period;
    };
    // The first week starts in 2025 but is week 1 of 2026, as the year goes by the ISO week and
    // not by the start date. A risk period spans three terms, so period 2 runs from term 4 to term
    // 6. The search is exact, so the blank that closes that title is part of the expectation.
    const row rows[] = {
        {"week", 3, text::date::from_ymd(2025, 12, 29), text::date::from_ymd(2026, 1, 4),
         "Week 3 (2026-1)", "Van 29-12-2025  (Week 3 2026-1) t/m 04-01-2026  (Week 3 2026-1)"},
        {"week", 4, text::date::from_ymd(2026, 1, 5), text::date::from_ymd(2026, 1, 11),
         "Week 4 (2026-2)", nullptr},
        {"risicoregeling",
         2,
         {},
         {},
         "Verrekening risicoregeling periode 2 ",
         "Van termijn 4 t/m 6"},
        {"termijn", 4, {}, {}, "Termijn 4 (CONCEPT)", nullptr},
    };
    for (const row& c : rows) {
        header_fixture f;
        f.options.afdruk = c.kind;
        f.options.a_kop = "(CONCEPT)";
        // The trailing blanks are there to be dropped: "Termijn   ", 4 and "(CONCEPT)" make
        // "Termijn 4 (CONCEPT)".
        f.options.a_kop2 = "Termijn   ";
        f.job.context.ntermijn = c.ntermijn;
        f.job.context.startdatum = c.start;
        f.job.context.enddatum = c.end;
        f.job.context.startweek = " (Week 3 2026-1)";
        f.job.context.endweek = " (Week 3 2026-1)";
        f.r.kopregels("23");
        const auto* title = f.find(1, c.title);
        ASSERT_NE(title, nullptr) << c.kind << " " << c.title;
        EXPECT_TRUE(title->font.bold);
        EXPECT_EQ(title->font.points, 11);
        // The title starts 50 twips above the top margin, and the period line one 9-point text
        // height below that margin.
        EXPECT_NEAR(title->y, f.s.margintop() - 50, 1e-6);
        if (!c.period) continue;
        const auto* period = f.find(1, c.period);
        ASSERT_NE(period, nullptr) << c.kind;
        EXPECT_NEAR(period->y, f.s.margintop() + f.th(), 1e-6);
        EXPECT_NEAR(f.x_of(*period), 0, 1e-6);
    }
}

TEST(page_header, footer_lines_stand_six_text_heights_above_the_bottom_margin)
{
    header_fixture f;
    // Typed in the footer lines of the administration's report settings.
    write_footer_lines(*f.doc.t, {2,
                                  {text::padr("Directie: ", 100) + "regel 2102",
                                   text::padr("regel 2103", 100) + "regel 2104",
                                   text::padr("regel 2105", 100) + "regel 2106"}});
    // The properties' extra information follows the footer records in part "03".
    write_extra_info(*f.doc.t, {{1, "", "Aannemer", "niet meer", false}});
    // Reading the footer lines comes before the second `settabs`, because the bottom margin grows
    // with their number.
    f.r.leesvoetregels();
    // The first text of a line is its first 100 characters, blanks included.
    EXPECT_EQ(f.r.voet1, text::padr("Directie: ", 100) + "regel 2102");
    EXPECT_EQ(f.r.voet2, text::padr("regel 2103", 100) + "regel 2104");
    EXPECT_EQ(f.r.voet3, text::padr("regel 2105", 100) + "regel 2106");
    EXPECT_EQ(f.r.voetaantal, 3);
    EXPECT_FALSE(f.r.voetparafen);

    f.options.afdruk = "termijn";
    f.options.margeonder = 1.3;
    f.r.settabs();
    const double bottom = f.s.marginbottom();
    // 1.3 cm of margin plus one text height for each of the three footer lines.
    EXPECT_NEAR(bottom, f.r.calcx(1.3) + 3 * f.th(), 1e-6);
    f.r.kopregels("23");
    // The y of the third footer line; the first stands two text heights higher.
    const double th = f.th(), B = f.s.pageheight() - f.r.calcx(1.3) - 6 * th;
    const auto* v1 = f.find(1, f.r.voet1);
    const auto* v3 = f.find(1, f.r.voet3);
    ASSERT_TRUE(v1 && v3);
    EXPECT_NEAR(v3->y, B, 1e-6);
    EXPECT_NEAR(v1->y, B - 2 * th, 1e-6);
    EXPECT_NEAR(f.x_of(*v1), 0, 1e-6);
    // Drawing the footer may not leave the bottom margin changed, or the items after it would
    // break at another place.
    EXPECT_EQ(f.s.marginbottom(), bottom);
}

TEST(page_header, a_footer_line_whose_100th_character_is_a_blank_reads_back_whole)
{
    header_fixture f;
    // The blank is character 100, the last of the first text. If it were trimmed away on reading,
    // the b's would move one place to the left.
    const std::string line = std::string(99, 'a') + " " + std::string(50, 'b');
    write_footer_lines(*f.doc.t, {2, {line, "", ""}});
    f.r.leesvoetregels();
    EXPECT_EQ(f.r.voet1, line);
    EXPECT_EQ(f.r.voet2, "");
    // The count stays 3 although two of the lines are empty, so the room kept at the bottom does
    // not depend on what they hold.
    EXPECT_EQ(f.r.voetaantal, 3);
}

TEST(page_header, signature_code_5_initials_the_direction_and_the_client)
{
    header_fixture f;
    // With 1 here and signature code 5 the footer becomes a pair of initial boxes; the 2 in the
    // earlier tests gives typed lines.
    write_footer_lines(*f.doc.t, {1, {}});
    f.host.v.admi_ondertekeningafrekenstaat = 5;
    f.r.leesvoetregels();
    ASSERT_TRUE(f.r.voetparafen);
    f.options.afdruk = "afrekenbedrag";
    f.r.kopregels("23");
    const double th = f.th(), B = f.s.pageheight() - f.r.calcx(f.options.margeonder) - 6 * th;
    std::vector<std::pair<std::string, double>> seen;
    // Keeps only the texts from the first footer line down, with one unit of slack for rounding,
    // so header texts do not mix in.
    for (const auto& t : f.texts(1))
        if (t.y >= B - 2 * th - 1) seen.emplace_back(t.text, f.x_of(t));
    // The second pair starts at a third of the full page width, not of the width between the
    // margins.
    const double third = f.s.pagewidth() / 3;
    const std::vector<std::pair<std::string, double>> want = {
        {"Paraaf", 0}, {"Directie", 0}, {"Paraaf", third}, {"Opdrachtgever", third}};
    ASSERT_EQ(seen.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(seen[k].first, want[k].first);
        EXPECT_NEAR(seen[k].second, want[k].second, 1e-6) << want[k].first;
    }
}

TEST(page_header, registration_forms_draw_nothing_and_a_rule_only_where_the_kind_allows_it)
{
    header_fixture f;
    f.options.afdruk = "registratieformulieren";
    f.s.currenty(3000);
    // Neither the page nor the position may change, though the document does have header texts to
    // offer.
    f.r.kopregels("60");
    EXPECT_TRUE(f.s.vsprint.pages().pages().at(0).operations.empty());
    EXPECT_EQ(f.s.currenty(), 3000);

    for (const char* kind : {"calculatie", "termijn"}) {
        header_fixture g;
        g.options.afdruk = kind;
        g.options.streep = 1;
        g.r.kopregels("23");
        int rules = 0;
        for (const auto& op : g.s.vsprint.pages().pages().at(0).operations)
            if (auto* l = std::get_if<printsurface::line>(&op)) {
                ++rules;
                // The rule lies exactly where printing goes on after the header.
                EXPECT_NEAR(l->y1, g.s.currenty(), 1e-6);
            }
        EXPECT_EQ(rules, std::string(kind) == "calculatie" ? 1 : 0) << kind;
    }
}

TEST(page_header, a_double_sided_print_with_logo_reads_back_from_the_pdf)
{
    header_fixture f;
    f.options.dubbelzijdig = 1;
    f.options.margelinks = 2.5;
    f.options.isdatumafdrukken = 1;
    f.options.printlogo = 1;
    f.options.logobestandnaam = bmp_logo(f.doc.dir);
    f.r.kopregels("23");
    // Goes to page 2 and prints its header as well, which is why two header texts and two dates
    // are expected below.
    f.r.newpage("23");
    // The overlays are drawn once both pages are there, and before the file is saved.
    for (int page : {1, 2}) {
        f.s.startoverlay(page);
        f.r.logo(page);
        f.s.endoverlay();
    }
    const std::string file = (f.doc.dir.path() + "/kop.pdf").toStdString();
    ASSERT_EQ(f.s.savepdf(file, "Bestek", ""), "");
    const auto words = pdf_tools::words(file);
    const double pt = 1 / 20.0, logo = 1.5 * 1440 / 2.54, top = f.s.margintop();
    std::vector<const pdf_tools::word_box*> kop, dates;
    for (const auto& w : words) {
        if (w.text == "Kop") kop.push_back(&w);
        if (w.text == "05-03-2024") dates.push_back(&w);
    }
    ASSERT_EQ(kop.size(), 2u);
    ASSERT_EQ(dates.size(), 2u);
    // Page 1's margin is worked out by hand, since by now the surface holds that of page 2.
    const double left1 = f.r.calcx(2.5) - (21 * f.r.twipspercm - f.s.pagewidth()) / 2;
    EXPECT_NEAR(kop[0]->x_min, left1 * pt, 0.5);
    // The reader sizes the scaled text of a rich line by its unscaled font, so only its x
    // is compared; its y is checked on the surface above.
    const double right1 = f.r.calcx(1) - (21 * f.r.twipspercm - f.s.pagewidth()) / 2;
    // The test sets no right margin; the 1 cm used here is the one the options start with.
    EXPECT_NEAR(dates[0]->x_max, (f.s.pagewidth() - right1) * pt, 0.5);
    EXPECT_NEAR(dates[0]->y_min, (top + logo + f.th()) * pt, 1.5);
    EXPECT_EQ(dates[1]->page, 2);
    EXPECT_NEAR(dates[1]->x_min, f.s.marginleft() * pt, 0.5) << "page 2 at its left margin";
    // On the even page the date stands at the left and the header text begins beyond its end.
    EXPECT_GT(kop[1]->x_min, dates[1]->x_max);
}

} // namespace
} // namespace tarnok
