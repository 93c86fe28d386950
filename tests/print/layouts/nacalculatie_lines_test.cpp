// The post-calculation totals and the supplier voucher drawn through a real job, read back
// from the saved PDF, and the lines of the sample data folder's own work table, which has
// no work kinds; the voucher letterhead through the engine's page header, with the customer's
// lines from an INI file. The lines of the work table the print fills: postcalc_table_test.

#include "print/layouts/nacalculatie_lines.h"

#include "app/procedures/amounts.h"
#include "app/settings/ini_file.h"
#include "platform/xbase/table.h"
#include "tests/print/layouts/postcalc_job.h"
#include "tests/shipped_tables.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarnok {
namespace {

// Adds nothing to postcalc_job but a shorter name and its constructors; the voucher fixture
// further down builds on it too.
struct postcalc : postcalc_job
{
    using postcalc_job::postcalc_job;
};

TEST(nacalculatie_lines, a_table_without_a_field_prints_it_empty)
{
    // The sample data folder's own work table, in the master layout: no `werksoort`.
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // The table is opened from a copy in a temporary folder, so the sample data itself stays as it
    // is.
    copy_shipped_tables(folder, {"ukraw"});
    auto t = xbase::table::open(folder / "ukraw.dbf");
    // The case only proves something while the shipped table lacks this field, so its absence is
    // asserted before anything is drawn.
    ASSERT_FALSE(t->has_field("werksoort"));
    t->go_top();
    ASSERT_FALSE(t->eof());
    const double vc = t->get("vc_bedrag").as_number(), nc = t->get("nc_bedrag").as_number();
    // With equal amounts the difference would be zero, and the check of the last column could not
    // tell a computed value from a default.
    ASSERT_NE(vc, nc);
    postcalc f(1);
    nacalculatieregel(f.job, *t);
    f.flush(maakgetal(vc), 7, "budgeted cost");
    f.flush(maakgetal(vc - nc), 11, "the difference");
    // A fresh job, so that the line with a caption is not mixed with the one drawn above.
    postcalc g(1);
    nacalculatieregel(g.job, *t, 1, "Zonder");
    EXPECT_TRUE(g.has_line_with("0 Zonder")) << g.all_lines(1);
}

TEST(nacalculatie_lines, totals_in_every_layout_with_a_caption_in_the_third)
{
    // One expected total line. Each pair in flush is an amount and the stop it ends against; rules
    // holds the columns with a rule above their amount. Column k runs from stop k to stop k + 1,
    // so in layout 1 the amount flush at stop 7 has its rule in column 6.
    struct c
    {
        int layout, action;
        int caption_stop; // of "Totaal"; 0 none
        std::vector<std::pair<std::string, int>> flush;
        std::vector<int> rules;
    };
    // The third amount is the first less the second: 1000 - 1250 gives -250,00. The action changes
    // only where the caption stands in layout 3, at stop 1 or stop 2.
    const c cases[] = {
        {1, 0, 0, {{"1.000,00", 7}, {"1.250,00", 10}, {"-250,00", 11}}, {6, 9, 10}},
        {1, 1, 0, {{"1.000,00", 7}, {"1.250,00", 10}, {"-250,00", 11}}, {6, 9, 10}},
        {2, 0, 0, {{"1.000,00", 8}, {"1.250,00", 9}, {"-250,00", 10}}, {7, 8, 9}},
        {2, 1, 0, {{"1.000,00", 8}, {"1.250,00", 9}, {"-250,00", 10}}, {7, 8, 9}},
        {3, 0, 1, {{"1.000,00", 8}, {"1.250,00", 11}, {"-250,00", 12}}, {7, 10, 11}},
        {3, 1, 2, {{"1.000,00", 8}, {"1.250,00", 11}, {"-250,00", 12}}, {7, 10, 11}},
    };
    for (const c& k : cases) {
        postcalc f(k.layout);
        // Taken before the call, because the rules are expected 0.2 line heights above the y at
        // which the total line starts.
        const double y = f.s.currenty();
        nacalculatieregeltotaal(f.job, 1000, 1250, k.action, "Totaal");
        const std::string why =
            "layout " + std::to_string(k.layout) + " action " + std::to_string(k.action);
        if (k.caption_stop)
            f.expect_at("Totaal", k.caption_stop, why);
        else
            EXPECT_FALSE(f.has_line_with("Totaal")) << why << ": " << f.all_lines(1);
        for (const auto& [t, stop] : k.flush)
            f.flush(t, stop, why);
        for (const auto& run : f.texts(1))
            EXPECT_TRUE(run.font.bold) << why << ": " << run.text;
        // The bold of the totals must not leak into whatever the job draws next.
        EXPECT_FALSE(f.s.fontbold());
        // The exact count catches a rule drawn in a column that should have none; the loop below
        // only finds the expected ones.
        EXPECT_EQ(f.lines(1).size(), k.rules.size()) << why;
        // The ends are taken 0.1 inside both stops, so the rules of neighbouring columns stay
        // apart.
        for (int col : k.rules)
            EXPECT_TRUE(f.has_rule(1, f.r.calcx(f.r.tabs23(col) + 0.1),
                                   f.r.calcx(f.r.tabs23(col + 1) - 0.1), y - 0.2 * f.th()))
                << why << " rule " << col;
    }
}

TEST(nacalculatie_lines, the_voucher_total_and_signature_box)
{
    postcalc f(1, true);
    // A currency other than EUR, so that the EUR found below cannot have come from the document.
    f.host.v.valuta_short = "GBP";
    // The voucher ignores this caption and prints its own: "Totaal" is expected and "Werksoort"
    // must be missing.
    nacalculatieregeltotaal(f.job, 100, 427.5, 1, "Werksoort");
    f.expect_at("Totaal", 2, "the voucher total's caption");
    f.expect_at("EUR", 6, "EUR whatever the document's currency");
    f.flush("427,50", 8, "the actual total");
    EXPECT_EQ(f.word("Werksoort"), nullptr);
    // The box hangs from the foot of the page, 2000 twips above the bottom margin, wherever the
    // total line ended. Positions count from the top margin, which is why both margins are
    // subtracted.
    const double y = f.s.pageheight() - f.s.margintop() - f.s.marginbottom() - 2000;
    const double th = f.th();
    EXPECT_NEAR(f.s.currenty(), y + 4 * th, 1e-6) << "y at the box's foot";
    const double x1 = f.r.calcx(f.r.tabs23(1)), x3 = f.r.calcx(f.r.tabs23(3));
    EXPECT_TRUE(f.has_rule(1, x1, x3, y - 0.2 * th)) << "the box's top";
    EXPECT_TRUE(f.has_rule(1, x1, x3, y + 4 * th)) << "its foot";
    // Counts the sides of the box: vertical lines running from its top, 0.2 line heights above y,
    // to its foot, 4 line heights below y.
    int verticals = 0;
    for (const auto& l : f.lines(1))
        if (l.x1 == l.x2 && std::abs(l.y1 - (y - 0.2 * th)) < 1 && std::abs(l.y2 - (y + 4 * th)) < 1)
            ++verticals;
    EXPECT_EQ(verticals, 2);
    const auto* sign = f.word("Handtekening");
    ASSERT_NE(sign, nullptr);
    EXPECT_NEAR(sign->x_min, f.pt(x1 + 100), 0.6);
    EXPECT_NEAR(sign->y_min, f.pt_y(y), 2);
}

// The voucher's page header as the engine draws it, with an INI file and, when asked, the
// logo in the program folder.
struct voucher : postcalc
{
    // Must stay declared before ini and printers: members are initialised in declaration order,
    // and both take their path from this folder.
    QTemporaryDir folder;
    std::filesystem::path ini = (folder.path() + "/tarnok.ini").toStdString();
    nacalculatie_printers printers;

    explicit voucher(bool with_logo, int nc_termijn = 1)
        : postcalc(1, true),
          printers(job, folder.path().toStdString(),
                   [this](const std::string& section, const std::string& key) {
                       return leesrawini(ini, section, key);
                   })
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a page header is drawn. No fax number is given, which lets the letterhead test see a
        // label without a value.
        std::ofstream(ini) << "[klant]\nbonfirma=Aannemersbedrijf Zand\nbonadres=Dijkweg 4\n"
                              "bonpostcodeplaats=1234 AB  Dorp\nbontelefoon=012-3456789\n";
        if (with_logo) {
            QImage image(40, 20, QImage::Format_RGB32);
            image.fill(Qt::blue);
            image.save(folder.path() + "/PelGrun.BMP", "BMP");
        }
        options.nc_termijn = nc_termijn;
        options.printdatum = text::date::from_ymd(2024, 3, 15);
        // The trailing blanks are deliberate: they must be gone before the voucher number is
        // joined on, giving "B-2024-07-17".
        host.v.besteknummer = "B-2024-07  ";
        printers.bon.nc_levnaam = "Leverancier BV";
        printers.bon.nc_levpersoon = "J. Jansen";
        printers.bon.nc_levfax = "098-7654321";
        printers.bon.nc_levbtw = "NL001";
        printers.bon.nc_projectnaam = "Dijkverzwaring";
        printers.bon.nc_contactpersoon = "P. Pieters ";
        printers.bon.termijn = 3;
        printers.bon.nc_bonnummer = "17";
        job.regelprinters = &printers;
    }
    // The top of a word in points, or -1 when it is not on the page, so comparing a missing word
    // with one that was found fails.
    double top_of(const std::string& text)
    {
        const auto* w = word(text);
        return w ? w->y_min : -1;
    }
};

TEST(nacalculatie_lines, the_voucher_letterhead_from_the_ini_file)
{
    voucher f(false);
    const settings before = f.options;
    f.r.kopregels("23");
    const auto* title = f.word("Facturering");
    ASSERT_NE(title, nullptr) << f.all_lines(1);
    const double right = f.s.pagewidth() - f.s.marginright();
    EXPECT_NEAR(title->x_max, right / 20, 1) << "the title ends at the right margin";
    for (const auto& run : f.texts(1))
        if (run.text == "Bon voor Facturering") {
            EXPECT_EQ(run.font.points, 26);
            EXPECT_TRUE(run.font.bold);
        }
    const auto lines = f.all_lines(1);
    EXPECT_TRUE(f.has_line_with("Aannemersbedrijf Zand Dijkweg 4 Telefoon : 012-3456789")) << lines;
    EXPECT_TRUE(f.has_line_with("1234 AB Dorp Telefax :")) << "no fax set: label and colon: " << lines;
    // The letterhead sets its colon apart, as in "Telefax :", while the supplier's label reads
    // "Telefax:", so the bare word finds the letterhead's.
    const auto* telefax = f.word("Telefax");
    ASSERT_NE(telefax, nullptr);
    EXPECT_NEAR(telefax->x_min, f.pt(8300), 0.6);
    for (const auto& run : f.texts(1))
        if (run.text == "Telefax") {
            EXPECT_EQ(run.font.name, "Century Gothic");
            EXPECT_EQ(run.font.points, 10);
        }
    EXPECT_TRUE(f.has_line_with("Leverancier BV Bonnummer: B-2024-07-17")) << lines;
    EXPECT_TRUE(f.has_line_with("t.a.v. J. Jansen Termijnnummer: 3")) << lines;
    EXPECT_TRUE(f.has_line_with("Datum: 15-03-2024")) << lines;
    EXPECT_TRUE(f.has_line_with("Contactpersoon: P. Pieters")) << lines;
    EXPECT_TRUE(f.has_line_with("Telefax: 098-7654321")) << lines;
    EXPECT_TRUE(f.has_line_with("BTW-nr.: NL001")) << lines;
    EXPECT_TRUE(f.has_line_with("Projectnaam: Dijkverzwaring")) << lines;
    EXPECT_TRUE(f.has_line_with("Projectnummer: B-2024-07")) << lines;
    const auto* naam = f.word("Projectnaam:");
    ASSERT_NE(naam, nullptr);
    EXPECT_NEAR(naam->x_min, f.pt(0), 0.6) << "labels at the left margin";
    const auto* value = f.word("Dijkverzwaring");
    ASSERT_NE(value, nullptr);
    EXPECT_NEAR(value->x_min, f.pt(1700), 0.6);
    EXPECT_EQ(f.s.fontname(), "Century Gothic") << "the letterhead font stays";
    EXPECT_FALSE(f.job.joblogo->logobestandnaam.size()) << "no logo file: none set";
    EXPECT_EQ(f.options.printlogo, before.printlogo);

    // The face of the letterhead is embedded.
    bool gothic = false;
    for (const auto& font : f.fonts()) {
        EXPECT_TRUE(font.embedded) << font.name;
        // The PDF names the face really embedded, which need not be called Century Gothic; either
        // of these two counts.
        if (font.name.find("URWGothic") != std::string::npos ||
            font.name.find("DejaVu") != std::string::npos)
            gothic = true;
    }
    EXPECT_TRUE(gothic);

    // Period by week and for the whole project: the second line changes or stays empty,
    // the lines after it keep their places.
    voucher week(false, 2), whole(false, 3);
    week.r.kopregels("23");
    whole.r.kopregels("23");
    EXPECT_TRUE(week.has_line_with("Weeknummer: 3")) << week.all_lines(1);
    EXPECT_EQ(whole.word("Termijnnummer:"), nullptr);
    EXPECT_EQ(whole.word("Weeknummer:"), nullptr);
    EXPECT_NEAR(whole.top_of("Datum:"), f.top_of("Datum:"), 0.1);
    EXPECT_NEAR(whole.top_of("Contactpersoon:"), f.top_of("Contactpersoon:"), 0.1);
    // A bar separates the lines in the joined text. When it directly follows the name, nothing
    // stands to the right, where the first voucher has "Termijnnummer: 3".
    EXPECT_TRUE(whole.has_line_with("t.a.v. J. Jansen |") ||
                whole.all_lines(1).find("t.a.v. J. Jansen | ") != std::string::npos)
        << whole.all_lines(1);
}

TEST(nacalculatie_lines, the_voucher_logo_belongs_to_the_job_alone)
{
    for (bool with_logo : {true, false}) {
        voucher f(with_logo);
        // The user's own logo settings all differ from what the voucher needs: printing off,
        // another file and another offset. If the voucher used or overwrote them, the checks below
        // would show it.
        f.options.printlogo = 0;
        f.options.logobestandnaam = "/gebruiker/eigen.bmp";
        f.options.logox = 4.5;
        f.r.kopregels("23");
        f.s.newpage();
        f.r.kopregels("23");
        f.s.newpage();
        f.r.kopregels("23");
        // The document is ended first; the logos are then laid over the finished pages one by one.
        f.s.enddoc();
        ASSERT_EQ(f.s.pagecount(), 3);
        for (int page = 1; page <= 3; ++page) {
            f.s.startoverlay(page);
            f.r.logo(page);
            f.s.endoverlay();
        }
        for (int page = 1; page <= 3; ++page) {
            std::vector<printsurface::picture> pictures;
            for (const auto& op : f.s.vsprint.pages().pages().at(page - 1).operations)
                if (auto* p = std::get_if<printsurface::picture>(&op)) pictures.push_back(*p);
            ASSERT_EQ(pictures.size(), with_logo ? 1u : 0u) << page;
            if (!with_logo) continue;
            // Odd pages have the logo 1 cm from the left margin. Even pages mirror it: the width
            // between the margins, less 1 cm and the picture's own width, gives its left edge.
            const double x = page % 2 == 0 ? f.s.pagewidth() - f.s.marginleft() -
                                                 f.s.marginright() - f.r.calcx(1) -
                                                 pictures[0].width
                                           : f.r.calcx(1);
            // The recorded picture position counts from the paper's edge, so the left margin is
            // taken off before comparing.
            EXPECT_NEAR(pictures[0].x - f.s.marginleft(), x, 0.5) << page << ": 1 cm in";
        }
        EXPECT_EQ(f.options.printlogo, 0) << "the dialog's options stay as they were";
        EXPECT_EQ(f.options.logobestandnaam, "/gebruiker/eigen.bmp");
        EXPECT_EQ(f.options.logox, 4.5);
        EXPECT_TRUE(f.has_line_with("Bon voor Facturering", 3)) << "every page has the letterhead";
    }
}

} // namespace
} // namespace tarnok
