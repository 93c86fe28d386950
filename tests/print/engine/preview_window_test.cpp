// Runs under Xvfb with the xcb platform: the preview of a bestek job is a real window.
// The screenshot is kept beside the test for review; nothing compares its pixels.

#include "platform/printsurface/preview.h"
#include "platform/printsurface/printing.h"
#include "print/engine/print_job.h"
#include "tests/platform/printsurface/pdf_tools.h"
#include "tests/print/engine/headed_document.h"
#include "tests/print/engine/host_double.h"
#include "tests/print/engine/job_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace tarnok {
namespace {

// Qt needs one application object before any widget exists and allows one per process, so both
// tests share this one. argc and argv are static because QApplication keeps referring to them, and
// the object is never deleted.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "print_engine_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TEST(preview_window, the_bestek_job_shows_its_header_heading_and_item_lines)
{
    application();
    // Under another platform plugin, such as offscreen, the window would not be a real one, so the
    // test stops here.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb")
        << "run on an X server (tests/x11/own_display.sh)";
    headed_document doc;
    // This text is what kopregels() must later find through the host's session and put in rtfkop.
    doc.header("00", "2051", "Bestek Dijkversterking Noord - besteksposten");
    QImage logo(300, 150, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // At 10000 dots per metre the 300 by 150 pixels measure 3 by 1.5 cm.
    logo.setDotsPerMeterX(10000);
    logo.setDotsPerMeterY(10000);
    const std::string logo_file = doc.dir.path().toStdString() + "/LOGO.BMP";
    // The job gets just a path, so the file has to be written before the logo is printed.
    ASSERT_TRUE(logo.save(QString::fromStdString(logo_file), "BMP"));

    settings options;
    options.afdruk = "bestek";
    options.dubbelzijdig = 0;
    options.isdatumafdrukken = 1;
    options.printlogo = 1;
    options.logobestandnaam = logo_file;
    host_double host;
    host.session = &doc.session;
    host.alias = "dijk";
    report_cells cells;
    // Rows pushed after the job is made are the ones it prints, so the table is declared before
    // the job and outlives it.
    print_rows rows;
    print_job job{options, &host, cells, rows};
    rawprint& r = job.raw;
    r.fold_all = 1;
    r.fold_mode = "BSTK";
    r.settabs();
    vsview& s = job.printcontrol;
    s.startdoc();
    s.currenty(0);
    r.kopregels("23");
    EXPECT_EQ(job.rtfkop.text(), "Bestek Dijkversterking Noord - besteksposten")
        << "the header text the page shows";
    r.lijnen("23");
    const char* texts[] = {"Ontgraven van grond", "Aanbrengen van zand", "Straatwerk"};
    // Each item is a heading row with quantity and unit, then its first text line. The keys run
    // 01021000, 01022000, 01023000.
    for (int k = 0; k < 3; ++k) {
        const std::string key = "0102" + std::to_string(k + 1) + "000";
        // Print rows laid by hand: the print engine is the subject and prints whatever rows its print
        // table holds.
        print_row head{"23", key};
        head.hoeveelhd = 100.0 * (k + 1);
        head.eenheid = "m3";
        head.code_hvh = "V";
        print_row first{"23", key, texts[k]};
        first.regelnr = 1;
        first.hoofdcode = "220101";
        rows.open = true;
        rows.rows.push_back(head);
        rows.rows.push_back(first);
        // The text line is made current, with its heading directly before it in the table.
        rows.current = rows.rows.size() - 1;
        r.werkbeschrijving();
    }
    // Logos are added as overlays once all items are laid and the page count is known, and before
    // the document is ended.
    for (int page = 1; page <= s.pagecount(); ++page) {
        s.startoverlay(page);
        r.logo(page);
        s.endoverlay();
    }
    s.enddoc();

    printsurface::preview preview;
    preview.resize(900, 1100);
    // The preview is handed a pointer to the pages the job owns. Being declared later, it is
    // destroyed first.
    preview.set_document(&s.vsprint.pages());
    preview.set_zoom(4, 100);
    preview.show();
    // Grabbing before the window is exposed could give an unpainted picture.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QApplication::processEvents();
    EXPECT_EQ(preview.page_count(), 1);
    EXPECT_EQ(preview.current_page(), 1);
    const QImage shot = preview.grab().toImage();
    ASSERT_TRUE(shot.save(QString(ARTEFACT_DIR) + "/specificatie_preview.png"));
    // Looks at every second pixel in both directions. The dark blue of the logo has a grey value
    // of 20, so it counts as dark too.
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(dark, 100) << "the page shows its logo, rules and texts";
}

TEST(preview_window, a_three_page_job_shows_the_page_asked_within_its_count_and_prints_a_range)
{
    application();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb")
        << "run on an X server (tests/x11/own_display.sh)";
    job_fixture f;
    vsview& s = f.s;
    s.marginleft(1134);
    s.startdoc();
    for (int n = 1; n <= 3; ++n) {
        if (n > 1) s.newpage();
        s.currentx(0);
        s.currenty(0);
        // No space before the number, so that the PDF check at the end finds one word per page.
        s.text("Pagina" + std::to_string(n));
    }
    s.enddoc();

    printsurface::preview preview;
    preview.resize(800, 600);
    // Links surface and preview both ways: the page set on one is expected on the other.
    printsurface::show_in(preview, s.vsprint);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QApplication::processEvents();
    EXPECT_EQ(preview.page_count(), 3);

    // A page past the end is held at the last one, and the status bar and toolbar texts follow.
    s.currentpage(50);
    EXPECT_EQ(preview.current_page(), 3);
    EXPECT_EQ(s.currentpage(), 3);
    EXPECT_EQ(f.job.statusbar, "Pagina 3 van 3");
    EXPECT_EQ(f.job.toolbarpagina, "3/3");
    // A move inside the preview is the surface's page too.
    preview.set_current_page(2);
    QApplication::processEvents();
    EXPECT_EQ(s.currentpage(), 2);
    EXPECT_EQ(f.job.statusbar, "Pagina 2 van 3");

    QTemporaryDir dir;
    const std::string file = (dir.path() + "/afdruk.pdf").toStdString();
    // Without a print request the call reports failure; the same call succeeds once print_on() has
    // supplied one.
    EXPECT_EQ(s.printpages2(2, 3), printsurface::print_outcome::failed) << "no printer given yet";
    printsurface::print_request to_file;
    // A dialog would wait for a user and hang the test.
    to_file.dialog = false;
    to_file.output_file = file;
    printsurface::print_on(s.vsprint, to_file);
    ASSERT_EQ(s.printpages2(2, 3), printsurface::print_outcome::printed);
    // The range includes both ends: pages 2 and 3 make two pages.
    EXPECT_EQ(pdf_tools::info(file)["Pages"], "2");
    const auto words = pdf_tools::words(file);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "Pagina2");
    EXPECT_EQ(words[1].text, "Pagina3");
}

} // namespace
} // namespace tarnok
