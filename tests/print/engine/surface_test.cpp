/*
 * Drives the print surface of a job_fixture through positions, page set-up, footers, pictures,
 * rich text and PDF output. Results are read from the surface's own getters, from the operations
 * stored on its pages and from the rows added to the report cells. Settings and drawn pages stay
 * with a fixture, so cases that would disturb each other build a new one inside the loop. Tests
 * that draw call startdoc first, and enddoc before they look at footers, the preview or a PDF.
 */
#include "platform/printsurface/measure.h"
#include "print/engine/print_job.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/print/engine/job_fixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace tarnok {
namespace {

using printsurface::a4_long;
using printsurface::a4_short;

TEST(surface, positions_count_x_from_the_left_margin_and_y_from_the_paper_or_top_margin)
{
    job_fixture f;
    f.s.marginleft(1134);
    f.s.margintop(737);
    struct row
    {
        const char* axis;
        double written, control, read;
    };
    // x is written and read from the left margin: 2500 lands at 1134 + 2500 = 3634 and reads 2500
    // again. y is not symmetrical: zero and below count from the top margin, so -200 lands at 737
    // - 200 = 537, while 3000 counts from the paper's edge. Reading y gives the paper position, so
    // a written 0 reads 737.
    const row rows[] = {
        {"x", 0, 1134, 0},  {"x", 1, 1135, 1},     {"x", 2500, 3634, 2500},
        {"y", 0, 737, 737}, {"y", -200, 537, 537}, {"y", 3000, 3000, 3000},
    };
    for (const row& r : rows) {
        if (r.axis[0] == 'x') {
            f.s.currentx(r.written);
            EXPECT_NEAR(f.s.vsprint.current_x, r.control, 1e-6) << r.written;
            EXPECT_DOUBLE_EQ(f.s.currentx(), r.read) << r.written;
        } else {
            f.s.currenty(r.written);
            EXPECT_DOUBLE_EQ(f.s.vsprint.current_y, r.control) << r.written;
            EXPECT_DOUBLE_EQ(f.s.currenty(), r.read) << r.written;
        }
    }
}

TEST(surface, page_size_and_margins_follow_the_orientation_of_a4)
{
    struct row
    {
        int orientation;
        double width, height, left_for_1134;
    };
    // The margin loses half the difference between the nominal width (21 cm, landscape
    // 29.6 cm) and the paper's.
    const row rows[] = {
        {0, a4_short, a4_long, 1134 - (21 * 566.9291338583 - a4_short) / 2},
        {1, a4_long, a4_short, 1134 - (29.6 * 566.9291338583 - a4_long) / 2},
    };
    for (const row& r : rows) {
        job_fixture f;
        f.s.orientation(r.orientation);
        f.s.margintop(737);
        f.s.marginleft(1134);
        f.s.marginright(1134);
        EXPECT_DOUBLE_EQ(f.s.pagewidth(), r.width);
        EXPECT_DOUBLE_EQ(f.s.pageheight(), r.height + 737) << "the paper plus the top margin";
        EXPECT_NEAR(f.s.marginleft(), r.left_for_1134, 1e-6) << r.orientation;
        EXPECT_NEAR(f.s.marginright(), r.left_for_1134, 1e-6) << r.orientation;
    }
    // Worked out for landscape: the nominal 29.6 cm is 16781.1 twips, 56.7 less than the long side
    // of the paper. The margin therefore grows by half of that: 1134 + 28.35 = 1162.35.
    job_fixture f;
    f.s.orientation(1);
    f.s.marginleft(1134);
    EXPECT_NEAR(f.s.marginleft(), 1162.35, 0.01);
}

TEST(surface, the_footer_shows_only_under_a_saved_document)
{
    struct row
    {
        const char* file;
        int bestandsnaam, zondermap;
        const char* voetregel;
        std::vector<std::string> footer;
    };
    // bestandsnaam puts the file name in the footer, and zondermap drops its folder, with
    // backslashes as well as slashes. zondermap alone prints nothing. The voetregel comes before
    // the file name and also prints without it. Under the last name, which has no saved file
    // behind it, even the voetregel stays away.
    const row rows[] = {
        {"D:\\werk\\dijk.bst", 1, 1, "", {"dijk.bst"}},
        {"D:\\werk\\dijk.bst", 1, 0, "", {"D:\\werk\\dijk.bst"}},
        {"/home/jan/werk/dijk.bst", 1, 1, "* begroot", {"* begroot", "dijk.bst"}},
        {"D:\\werk\\dijk.bst", 0, 0, "* begroot", {"* begroot"}},
        {"D:\\werk\\dijk.bst", 0, 1, "", {}},
        {"NIEUW: Bestek1", 1, 0, "* begroot", {}},
    };
    for (const row& r : rows) {
        job_fixture f;
        f.host.file = r.file;
        f.options.printbestandsnaam = r.bestandsnaam;
        f.options.printbestandsnaamzondermap = r.zondermap;
        f.options.voetregel = r.voetregel;
        f.s.margintop(737);
        // Size 11 and bold differ from the footer's plain 7 points, so the checks after newpage
        // show that the footer gives the font back.
        f.s.fontsize(11);
        f.s.fontbold(true);
        f.s.startdoc();
        f.s.currenty(5000);
        f.s.text("romp");
        f.s.newpage();
        EXPECT_DOUBLE_EQ(f.s.currenty(), 737);
        EXPECT_EQ(f.s.fontsize(), 11);
        EXPECT_TRUE(f.s.fontbold());
        f.s.enddoc();
        // Page 1 is ended by newpage and page 2 by enddoc; both must carry the same footer.
        for (int page : {1, 2}) {
            std::vector<std::string> footer;
            const auto texts = f.texts(page);
            for (const auto& t : texts) {
                // The body text stands on page 1 only and is no part of the footer.
                if (t.text == "romp") continue;
                footer.push_back(t.text);
                EXPECT_EQ(t.font.points, 7);
                EXPECT_FALSE(t.font.bold);
                // The voetregel keeps its place two line heights above a4_long - 737 and the file
                // name one, also when the other is not printed.
                const double lines = t.text == r.voetregel ? 2 : 1;
                EXPECT_NEAR(t.y, a4_long - 737 - lines * printsurface::text_height({"Arial", 7}),
                            1e-6);
            }
            EXPECT_EQ(footer, r.footer) << r.file << " page " << page;
        }
        EXPECT_DOUBLE_EQ(f.s.currenty(), 737) << "y comes back after the footer";
    }
    // A job without a document window has no footer.
    job_fixture f;
    // The null pointer stands for the absent document window. This job draws no text of its own,
    // so its page must hold no operation at all.
    print_job alone{f.options, nullptr, f.cells, f.rows};
    f.options.voetregel = "x";
    alone.printcontrol.startdoc();
    alone.printcontrol.enddoc();
    EXPECT_TRUE(alone.printcontrol.vsprint.pages().pages()[0].operations.empty());
}

TEST(surface, plain_texts_are_recorded_only_while_the_cells_are_open_for_a_print_table_or_report)
{
    struct row
    {
        bool cells_open, table_open;
        const char* reportdeel;
        const char* persistent;
        bool recorded;
    };
    // Three conditions work together. The cells must be open and no persistent type such as
    // heading may be set. Then either the print table is open and no reportdeel is named, or the
    // reportdeel is one that is recorded by itself: tarieven is, even with the table closed, but
    // posten is not, nor is Inhoud with the table open.
    const row rows[] = {
        {false, true, "", "", false},
        {true, true, "", "", true},
        {true, false, "", "", false},
        {true, false, "tarieven", "", true},
        {true, false, "Overzicht betalingen", "", true},
        {true, false, "posten", "", false},
        {true, true, "", "heading", false},
        {true, true, "Inhoud", "", false},
    };
    for (const row& r : rows) {
        job_fixture f;
        f.cells.open = r.cells_open;
        f.rows.open = r.table_open;
        // Print rows laid by hand: the print engine is the subject and prints whatever rows its print
        // table holds.
        f.rows.rows.push_back(print_row{"30", "01020300"});
        // The print row is of part 30, so these stops decide the column: 1.2 is the third, hence
        // xkolom 3. The stops of part 23 differ, so a mix-up of the two would show.
        f.job.raw.tabs30 = stops{0, 0.6, 1.2, 1.8, 2.5};
        f.job.raw.tabs23 = stops{0, 1.5, 12};
        f.job.raw.reportdeel = r.reportdeel;
        f.job.raw.report2xmlpersistenttype = r.persistent;
        f.s.marginleft(1134);
        f.s.startdoc();
        f.s.currentx(f.job.raw.calcx(1.2));
        f.s.text("Artikel {a}");
        EXPECT_EQ(f.texts(1).size(), 1u) << "always drawn";
        EXPECT_EQ(f.cells.rows.size(), r.recorded ? 1u : 0u) << r.reportdeel << r.persistent;
        // The second condition keeps rows[0] from being read when the count check above has
        // failed, because EXPECT does not stop the test.
        if (!r.recorded || f.cells.rows.empty()) continue;
        const report_cell& c = f.cells.rows[0];
        // In the recorded value each brace has become a space, so the text keeps its length.
        EXPECT_EQ(c.value, "Artikel  a ");
        EXPECT_EQ(c.page, 1);
        if (*r.reportdeel == 0) {
            EXPECT_EQ(c.tab_name, "bepalingen");
            EXPECT_EQ(c.xkolom, 3) << "x one twip right of the stop at 1.2 cm";
            // 1.2 cm * 566.93 = 680.3 twips, kept as 680.
            EXPECT_EQ(c.xpos, 680) << "the stop in whole twips";
        } else {
            EXPECT_EQ(c.tab_name, r.reportdeel);
        }
    }
}

TEST(surface, a_sheet_marker_starts_each_new_page_that_has_a_sheet_name)
{
    job_fixture f;
    f.cells.open = true;
    f.s.startdoc();
    // No sheet name is set yet, so this page adds no row. Only the page begun after tabname is
    // filled does, which makes one row in all.
    f.s.newpage();
    f.s.tabname = "posten";
    f.s.newpage();
    ASSERT_EQ(f.cells.rows.size(), 1u);
    EXPECT_EQ(f.cells.rows[0].tab_name, "posten");
    EXPECT_EQ(f.cells.rows[0].value, "");
}

TEST(surface, pictures_stand_from_the_margins_at_their_own_or_the_given_size)
{
    job_fixture f;
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/logo.bmp").toStdString();
    // At 96 dots per inch the image is 1 by 0.5 inch, which is 1440 by 720 twips. 3780 dots per
    // metre is slightly more than 96 dpi, hence the tolerance of 1 twip below.
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    ASSERT_TRUE(image.save(QString::fromStdString(file)));
    f.s.marginleft(1134);
    f.s.margintop(737);
    f.s.startdoc();
    f.s.drawpicture(file, 100, 200);
    f.s.drawpicture(file, 0, 0, 500, 300);
    // This file does not exist: the call must add no operation, so the page keeps two pictures.
    f.s.drawpicture(dir.path().toStdString() + "/weg.bmp", 0, 0);
    const auto& ops = f.s.vsprint.pages().pages()[0].operations;
    ASSERT_EQ(ops.size(), 2u);
    const auto& own = std::get<printsurface::picture>(ops[0]);
    const auto& scaled = std::get<printsurface::picture>(ops[1]);
    EXPECT_NEAR(own.x, f.s.marginleft() + 100, 1e-9);
    // The y given counts from the top margin: 737 + 200 = 937.
    EXPECT_NEAR(own.y, 937, 1e-9);
    EXPECT_NEAR(own.width, 1440, 1);
    EXPECT_NEAR(own.height, 720, 1);
    EXPECT_NEAR(scaled.x, f.s.marginleft(), 1e-9);
    EXPECT_EQ(scaled.width, 500);
    EXPECT_EQ(scaled.height, 300);
    EXPECT_NEAR(f.s.picturewidth(file), 1440, 1);
    EXPECT_EQ(f.s.pictureheight(dir.path().toStdString() + "/weg.bmp"), 0);
}

TEST(surface, the_preview_shows_at_most_the_last_page_and_reports_it)
{
    job_fixture f;
    f.s.startdoc();
    f.s.newpage();
    f.s.newpage();
    f.s.currentpage(1);
    EXPECT_EQ(f.s.currentpage(), 3) << "ignored while drawing";
    f.s.enddoc();
    // A page past the end is brought back to the last one, and the toolbar and status bar name the
    // page reached, not the 50 asked for.
    f.s.currentpage(50);
    EXPECT_EQ(f.s.currentpage(), 3);
    EXPECT_EQ(f.job.toolbarpagina, "3/3");
    EXPECT_EQ(f.job.statusbar, "Pagina 3 van 3");
}

TEST(surface, rich_text_flows_from_the_position_over_pages_unrecorded_and_leaves_the_font)
{
    job_fixture f;
    f.cells.open = true;
    f.rows.open = true; // a plain text would be recorded now
    f.s.marginleft(1134);
    f.s.marginright(1134);
    f.s.margintop(1000);
    f.s.marginbottom(1000);
    f.s.startdoc();
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs28\\b ";
    // 80 lines of 14 points, 280 twips each, need at least 22400 twips. Page 1 has under 14000
    // between y 2000 and the bottom margin, so the text must run on.
    for (int n = 1; n <= 80; ++n)
        rtf += "Regel " + std::to_string(n) + "\\par ";
    rtf += "}";
    f.s.currentx(500);
    f.s.currenty(2000);
    f.s.textrtf(rtf);

    ASSERT_EQ(f.s.pagecount(), 2) << "80 lines of 14 points do not fit one page";
    const double bottom = a4_long - 1000;
    double y = 2000;
    int lines = 0;
    for (int page = 1; page <= 2; ++page) {
        const auto on_page = f.rich_lines(page);
        ASSERT_FALSE(on_page.empty()) << page;
        // The first page starts at the position set, the second at the top margin.
        EXPECT_NEAR(on_page.front().y, page == 1 ? 2000 : 1000, 1e-6) << page;
        for (const auto& l : on_page) {
            EXPECT_NEAR(l.x, 1134 + 500, 1) << "from the position, not the margin";
            EXPECT_GE(l.y, y - 1e-6) << "downwards";
            EXPECT_LT(l.y, bottom);
            y = l.y;
        }
        lines += int(on_page.size());
        // Positions start again at the top of the next page, so the downward check must forget the
        // last y of this one.
        y = 0;
    }
    EXPECT_EQ(lines, 80) << "one line a paragraph";
    EXPECT_GT(f.s.currenty(), 1000);
    EXPECT_NEAR(f.s.currentx(), 500, 1);
    EXPECT_TRUE(f.cells.rows.empty()) << "rich text is not a report cell";

    // The rich text's own bold 14-point face is not left as the surface's font.
    const printsurface::font_style font = f.next_text_font(2);
    EXPECT_EQ(font.name, "Arial");
    EXPECT_EQ(font.points, 9);
    EXPECT_FALSE(font.bold);
}

TEST(surface, rich_text_wraps_between_the_position_and_the_right_margin)
{
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int n = 0; n < 60; ++n)
        rtf += "woord ";
    rtf += "}";
    auto lines_from = [&](double x) {
        // A new fixture for each call keeps the lines of the first text out of the second count.
        job_fixture f;
        f.s.marginleft(1134);
        f.s.marginright(1134);
        f.s.startdoc();
        f.s.currentx(x);
        f.s.currenty(0);
        f.s.textrtf(rtf);
        return f.rich_lines(1).size();
    };
    // From 0 a line has about 9640 twips between the margins, from 5000 about 4640, so the same 60
    // words need more lines.
    const std::size_t wide = lines_from(0), narrow = lines_from(5000);
    EXPECT_GE(wide, 2u);
    EXPECT_GT(narrow, wide);
}

TEST(surface, savepdf_writes_the_author_without_the_login_prefix)
{
    struct row
    {
        const char* username;
        const char* author;
    };
    // The prefix goes in capitals or small letters, and the rest keeps its case. A name that is
    // only part of the prefix, or that does not begin with it, stays whole.
    const row rows[] = {{"ZPTjansen", "jansen"},
                        {"zptJansen", "Jansen"},
                        {"jansen", "jansen"},
                        {"ZP", "ZP"},
                        {"common", "common"}};
    QTemporaryDir dir;
    for (const row& r : rows) {
        job_fixture f;
        f.s.username = r.username;
        f.s.startdoc();
        f.s.text("x");
        f.s.enddoc();
        const std::string file = (dir.path() + "/a.pdf").toStdString();
        // Every round writes the same file name. ASSERT stops the test when saving fails, before
        // info could read the PDF of an earlier round.
        ASSERT_EQ(f.s.savepdf(file, "Bestek", "B-12"), "");
        auto info = pdf_tools::info(file);
        EXPECT_EQ(info["Author"], r.author) << r.username;
        EXPECT_EQ(info["Subject"], "B-12");
    }
}

} // namespace
} // namespace tarnok
