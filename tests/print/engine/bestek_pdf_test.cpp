// A bestek drawn by the engine's printers, row by row as the report builder does,
// saved as a PDF file and read back by poppler's tools.

#include "platform/printsurface/measure.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/print/engine/job_fixture.h"
#include "tests/print/layouts/agreement_document.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tarnok {
namespace {

constexpr double tpc = 566.9291338583;

// Print rows laid by hand: the print engine is the subject and prints whatever rows its print
// table holds.
print_row row(const char* part, const char* indicatief, double regelnr, const char* text,
              const char* eenheid = "")
{
    print_row r;
    r.bestekdeel = part;
    r.indicatief = indicatief;
    // Outside parts 30 and 40, a 0 here makes print_bestek print titles before the paragraph.
    r.regelnr = regelnr;
    r.tekstrtf = text;
    r.eenheid = eenheid;
    return r;
}

// The rows stand in print order, because the loop neither sorts nor groups them. A row with an
// empty indicatief opens a part, and part 40 has none. The provisions of part 30 go from 01000000
// to 01010101, one pair of digits deeper each time, which gives the four number columns checked
// below. The RTF text holds a hidden run between \v and \v0 that must not reach the paper.
std::vector<print_row> bestek()
{
    return {
        row("10", "", 1, ""),
        row("10", "01000000", 0, "Aanbesteding"),
        row("10", "01000000", 1, "De aanbesteding geschiedt openbaar volgens de regels."),
        row("21", "", 1, ""),
        row("21", "01000000", 0, "Algemene gegevens van het werk"),
        row("21", "01000000", 1,
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs18 Het werk ligt in de gemeente "
            "Dijkstad.\\v  Aanwijzing voor de schrijver.\\v0\\par}"),
        row("22", "", 1, ""),
        row("22", "01000000", 1, "Verklaring van de nadere beschrijving."),
        row("30", "", 1, ""),
        row("30", "01000000", 0, "Algemeen"),
        row("30", "01010000", 1, "Begrippen"),
        row("30", "01010100", 1, "Definities"),
        row("30", "01010101", 1, "Onder werk wordt verstaan het werk van de aannemer."),
        row("40", "01000000", 1, "Inschrijvingssom {.........}", "EUR"),
        row("40", "02000000", 1, "Looptijd van het werk {....}", "dagen"),
    };
}

// The report builder's loop over the print rows.
void print_bestek(print_job& job)
{
    rawprint& r = job.raw;
    vsview& s = job.printcontrol;
    r.fold_all = 1;
    r.settabs();
    s.startdoc();
    for (std::size_t i = 0; i < job.rawtemp.rows.size(); ++i) {
        // The print methods take no row argument, so the current row has to be set before any of
        // them is called.
        job.rawtemp.current = i;
        const print_row& p = job.rawtemp.rows[i];
        // Tested before the part number, so that the opening row of part 30 goes to
        // emptyindicatief and not to bepalingen.
        if (p.indicatief.empty()) {
            // The height test avoids a blank page when nothing has been printed on the current one
            // yet. With a width other than 8 the loop asks for no new page, and the parts follow
            // on.
            if (s.currenty() > s.margintop() && job.rawtemp.indicatief_width == 8) r.newpage();
            r.emptyindicatief();
        } else if (p.bestekdeel == "30") {
            r.bepalingen();
        } else if (p.bestekdeel == "40") {
            r.inschrijfbiljet();
        } else {
            // A row with number 0 gets both calls, titles first; the other rows only get the
            // paragraph.
            if (p.regelnr == 0) r.titels();
            r.paragraaf();
        }
    }
    s.enddoc();
}

struct printed
{
    std::map<std::string, std::string> info;
    std::vector<pdf_tools::font_row> fonts;
    std::vector<pdf_tools::word_box> words;
};

// The constructor prints the whole document, so a test can save it straight away. Values changed
// afterwards come too late for the printed text.
struct bestek_job : job_fixture
{
    // A width of 8 gives a bestek with page breaks between its parts, 9 a notice of information
    // that runs on.
    explicit bestek_job(int indicatief_width = 8)
    {
        options.printrawlogo = 0;
        // What the window of a client's 2010 bestek read in hands its print job.
        host.v = received_2010_values(host.v);
        // Set after host.v has been replaced as a whole, which would otherwise overwrite the
        // number.
        host.v.besteknummer = "B-2010-042";
        rows.open = true;
        rows.indicatief_width = indicatief_width;
        rows.rows = bestek();
        // The PDF is expected to name the author as "jansen", without the leading ZPT.
        s.username = "ZPTjansen";
        print_bestek(job);
    }
};

// Gives the nth word with exactly this text, counted from 1 in the order of the list, or null when
// there are fewer. The pointer refers into the caller's vector, which must stay alive and
// unchanged while it is used.
const pdf_tools::word_box* word(const std::vector<pdf_tools::word_box>& words,
                                const std::string& text, int nth = 1)
{
    // nth goes down only on a matching text, because && skips the decrement for other words.
    for (const auto& w : words)
        if (w.text == text && --nth == 0) return &w;
    return nullptr;
}

TEST(bestek_pdf, a_fresh_job_prints_a_bestek_that_a_reader_accepts)
{
    // The directory and the PDF files in it are removed when this object goes out of scope, so all
    // reading happens within the test.
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/bestek.pdf").toStdString();
    bestek_job f;
    ASSERT_EQ(f.s.savepdf(file, "Bestek Dijkstad", f.host.v.besteknummer), "");

    auto info = pdf_tools::info(file);
    // The page count read from the file must agree with the engine's own.
    EXPECT_EQ(info["Pages"], std::to_string(f.s.pagecount()));
    EXPECT_EQ(f.s.pagecount(), 8) << "each of the four parts: its title page, then its text";
    EXPECT_EQ(info["Title"], "Bestek Dijkstad");
    EXPECT_EQ(info["Author"], "jansen");
    EXPECT_EQ(info["Subject"], "B-2010-042");
    const auto fonts = pdf_tools::fonts(file);
    ASSERT_FALSE(fonts.empty());
    for (const auto& font : fonts) {
        // An embedded font lets a reader show the text without having that font installed.
        EXPECT_TRUE(font.embedded) << font.name;
        EXPECT_TRUE(font.name.find("Liberation") != std::string::npos ||
                    font.name.find("DejaVu") != std::string::npos)
            << font.name;
    }

    const auto words = pdf_tools::words(file);
    const double pt = 1 / 20.0; // twips to points
    // Both edges are in twips, as the engine measures; they are multiplied by pt only when
    // compared with poppler's points.
    const double left = f.s.marginleft(), right = f.s.pagewidth() - f.s.marginright();
    const double h11 = printsurface::text_height({"Arial", 11, true});

    // The title of part 21 centred at a quarter page, its subtitle two heights lower.
    const auto* two = word(words, "2.");
    const auto* beschrijving = word(words, "BESCHRIJVING");
    const auto* sub = word(words, "2.1");
    const auto* gegevens = word(words, "GEGEVENS");
    ASSERT_TRUE(two && beschrijving && sub && gegevens);
    // The number and the title are centred as one line, so the middle is taken from the left of
    // "2." to the right of "BESCHRIJVING".
    EXPECT_NEAR((two->x_min + beschrijving->x_max) / 2, (left + right) / 2 * pt, 1);
    EXPECT_NEAR(two->y_min, (f.s.pageheight() * 0.25 - h11) * pt, 2);
    EXPECT_NEAR(sub->x_min, two->x_min, 0.2);
    EXPECT_NEAR(sub->y_min - two->y_min, 2 * h11 * pt, 0.5);
    // The heights compared above only mean something when both words are on the same page.
    EXPECT_EQ(sub->page, two->page);

    // Provision numbers at their stops; the text of the provisions at 2.5 cm.
    const auto* chapter = word(words, "01", 1);
    ASSERT_NE(chapter, nullptr);
    std::vector<double> xs;
    // Picks out the two-character words that start with a digit on the page where "01" first
    // occurs: the provision numbers.
    for (const auto& w : words)
        if (w.page == chapter->page && w.text.size() == 2 && std::isdigit(w.text[0]))
            xs.push_back(w.x_min);
    // std::unique only drops neighbours, so the positions must be sorted first. Numbers less than
    // half a point apart then count as one column.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(),
                         [](double a, double b) { return std::abs(a - b) < 0.5; }),
             xs.end());
    // Has to hold before the loop below indexes four entries. The stops are 0, 0.6, 1.2 and 1.8 cm
    // from the margin.
    ASSERT_EQ(xs.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(xs[k], (left + f.job.raw.calcx(0.6 * k)) * pt, 0.5) << k;
    const auto* onder = word(words, "Onder");
    ASSERT_NE(onder, nullptr);
    EXPECT_NEAR(onder->x_min, (left + f.job.raw.calcx(2.5)) * pt, 0.5);

    // Tender units 250 twips before the right margin.
    for (const char* unit : {"EUR", "dagen"}) {
        const auto* u = word(words, unit);
        ASSERT_NE(u, nullptr) << unit;
        // 250 twips are 12.5 points.
        EXPECT_NEAR(u->x_min, (right - 250) * pt, 0.5) << unit;
    }
    // Instruction text is cut, braces do not print.
    EXPECT_EQ(word(words, "Aanwijzing"), nullptr);
    // The braces of a tender line's blank are drawn in white: a reader still finds them.
    int braces = 0;
    // The colour is checked on the job's own rich text lines, not on the saved file.
    for (int page = 1; page <= f.s.pagecount(); ++page)
        for (const auto& line : f.rich_lines(page))
            for (const auto& piece : line.fragments)
                if (!piece.is_background && (piece.text == "{" || piece.text == "}")) {
                    ++braces;
                    EXPECT_EQ(piece.colour, 0xFFFFFFu);
                }
    // The two tender lines hold four braces between them. The lower bound keeps the colour check
    // from passing with no brace examined.
    EXPECT_GE(braces, 2);

    // The same job again gives the same text boxes.
    const std::string again = (dir.path() + "/opnieuw.pdf").toStdString();
    // A second job built from scratch, so nothing is carried over from the first.
    bestek_job g;
    ASSERT_EQ(g.s.savepdf(again, "Bestek Dijkstad", g.host.v.besteknummer), "");
    const auto second = pdf_tools::words(again);
    // Must be equal before the loop, which uses one index for both lists.
    ASSERT_EQ(second.size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(second[i].text, words[i].text);
        // Compared exactly, without a tolerance, unlike the positions above.
        EXPECT_EQ(second[i].x_min, words[i].x_min) << words[i].text;
        EXPECT_EQ(second[i].y_min, words[i].y_min) << words[i].text;
    }
}

TEST(bestek_pdf, a_notice_of_information_runs_its_titles_on_at_the_left_margin)
{
    QTemporaryDir dir;
    const std::string file = (dir.path() + "/nota.pdf").toStdString();
    // With a width of 9, print_bestek skips its page breaks, which is why a single page is
    // expected below.
    bestek_job f(9);
    ASSERT_EQ(f.s.savepdf(file, "Nota van inlichtingen", f.host.v.besteknummer), "");
    const auto words = pdf_tools::words(file);
    EXPECT_EQ(pdf_tools::info(file)["Pages"], "1");
    // Part titles and subtitles alike must start at the left margin, where the bestek centres
    // them. Dividing by 20 turns twips into points.
    for (const char* title : {"0.", "2.", "2.1", "2.2", "3."}) {
        const auto* w = word(words, title);
        ASSERT_NE(w, nullptr) << title;
        EXPECT_NEAR(w->x_min, f.s.marginleft() / 20, 0.5) << title;
    }
}

} // namespace
} // namespace tarnok
