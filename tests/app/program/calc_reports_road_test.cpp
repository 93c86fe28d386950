// The calculation reports in the shipped program as a user meets them: the sample
// document's estimate ("Beeld" › "Calculatie"), "Bestand" › "Afdrukvoorbeeld" ›
// "Controle op correctheid calculatie...", "Afdrukken": the preview shows a portrait page
// and its "PDF" writes the check under its title, numbered "Bladnr. 1 van n"; the coverage
// overview previews a landscape page; "Tarieven in bestek..." with the breakdown
// "Uitgesplitst naar bestekspost" previews its first page, and in the ERP mode
// "Kostenoverzicht..." its first business unit.

#include "print_road.h"
#include "real_program.h"
#include "x_screen.h"

#include "../../platform/printsurface/pdf_tools.h"
#include "../sample_data_lock.h"
#include "platform/text/strings.h"
#include "saved_document.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/calc-%2.png").arg(folder, name));
}

// What the calculation reports' roads share: the estimate of the sample document, the
// preview a print dialog's "Afdrukken" opens and the PDF its "PDF" button writes.
class calc_reports_road : public sample_document_road
{
protected:
    struct shown_preview
    {
        unsigned long window = 0;
        QRect at;
        QImage shot;
        QRect page;
    };

    // Started on the sample document, in its bestek: the main window, focused.
    unsigned long started(real_program& p)
    {
        if (!p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_)) return 0;
        QThread::msleep(3000);
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 5000);
        if (main) x_keyboard::focus(main);
        return main;
    }
    // Started on the sample document and shown in the calculation module.
    unsigned long estimate(real_program& p)
    {
        const unsigned long main = started(p);
        if (!main) return 0;
        p.menu_item(2, 1); // "Beeld" › "Calculatie"
        QThread::msleep(2000);
        x_keyboard::focus(main);
        return main;
    }
    // The print dialog's "Afdrukken" (its default button): the preview it opens, kept as
    // `name`, with the page it shows; no window when none opened.
    shown_preview printed(real_program& p, const char* name)
    {
        shown_preview v;
        x_screen::press({"Return"});
        if (!p.window_shown("Afdrukvoorbeeld")) return v;
        v.window = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
        v.at = x_screen::geometry_of(v.window);
        v.shot = x_screen::settled();
        keep(v.shot, name);
        const QRect page_area(v.at.left(), v.at.top() + 45, v.at.width(), v.at.height() - 70);
        v.page = preview_page(v.shot, page_area);
        return v;
    }
    // The preview's "PDF", saved as `name`: the file; empty when none came.
    fs::path saved(real_program& p, const shown_preview& v, const std::string& name)
    {
        if (!click_preview_button(v.shot, v.at, "PDF")) return {};
        if (!p.window_shown("Afdruk opslaan als pdf-bestand")) return {};
        p.answer_file_dialog("Afdruk opslaan als pdf-bestand", work_ / name);
        const fs::path pdf = written_file(work_, name, 10000);
        QThread::msleep(500);
        return pdf;
    }
    static std::string first_page(const fs::path& pdf)
    {
        if (pdf.empty()) return "(no pdf)";
        return pdf_tools::run("pdftotext -layout -f 1 -l 1 " + pdf_tools::quoted(pdf.string()) +
                              " -");
    }
    void close_preview(real_program& p, const shown_preview& v, unsigned long main)
    {
        x_keyboard::focus(v.window);
        x_screen::press({"Escape"});
        EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
        EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
        x_keyboard::focus(main);
    }
};

TEST_F(calc_reports_road, the_check_previews_numbered_and_the_coverage_in_landscape)
{
    real_program p(root_ / "run");
    const unsigned long main = estimate(p);
    ASSERT_NE(main, 0u);
    keep(x_screen::settled(), "estimate");

    print_preview_entry(-1);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
    keep(x_screen::settled(), "check-dialog");
    const shown_preview check = printed(p, "check-preview");
    ASSERT_NE(check.window, 0u) << "the preview opens";
    EXPECT_GT(check.page.height(), check.page.width()) << "a portrait page";
    EXPECT_GT(check.page.height(), 100) << "a page is shown";

    // Its "PDF" writes what the preview shows.
    const fs::path pdf = saved(p, check, "controle.pdf");
    ASSERT_FALSE(pdf.empty());
    const int pages = std::atoi(pdf_tools::info(pdf.string())["Pages"].c_str());
    const std::string first = first_page(pdf);
    EXPECT_NE(first.find("Controle op correctheid calculatie"), std::string::npos) << first;
    EXPECT_NE(first.find("Bladnr. 1 van " + std::to_string(pages)), std::string::npos) << first;
    EXPECT_NE(first.find("Posten die niet onderbouwd"), std::string::npos) << first;
    close_preview(p, check, main);

    // "Dekkingsoverzicht...", above "Bouwstoffen...", "Budgetten..." and the check.
    print_preview_entry(-4);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen"));
    keep(x_screen::settled(), "coverage-dialog");
    const shown_preview coverage = printed(p, "coverage-preview");
    ASSERT_NE(coverage.window, 0u);
    EXPECT_GT(coverage.page.width(), coverage.page.height()) << "a landscape page";
    close_preview(p, coverage, main);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

// In the bestek of the untouched sample, "Foutrapport..." ("Afdrukvoorbeeld", fourth
// entry) finds nothing to report on its items, and its PDF carries the report's title.
TEST_F(calc_reports_road, the_error_report_of_the_sample_lists_no_item)
{
    real_program p(root_ / "run");
    const unsigned long main = started(p);
    ASSERT_NE(main, 0u);
    print_preview_entry(3);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
    const shown_preview v = printed(p, "errors-preview");
    ASSERT_NE(v.window, 0u) << "the preview opens";
    const fs::path pdf = saved(p, v, "foutrapport.pdf");
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pdf_tools::info(pdf.string())["Title"], "Foutrapport");
    const std::string words =
        pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
    EXPECT_NE(words.find("Foutrapport"), std::string::npos) << words;
    for (const char* item : {"010010", "010020", "010030"})
        EXPECT_EQ(words.find(item), std::string::npos) << item << " reported: " << words;
    EXPECT_EQ(words.find("Hoeveelheid is niet ingevuld"), std::string::npos) << words;
    close_preview(p, v, main);
    EXPECT_EQ(p.end(), 0);
}

// The tariff overview and the ERP mode's cost overview, previewed and saved as PDF from
// the estimate; the menu entries are counted from the end of "Afdrukvoorbeeld".
using calc_tariff_road = calc_reports_road;

TEST_F(calc_tariff_road, the_tariff_overview_per_item_previews_its_first_page)
{
    real_program p(root_ / "run");
    const unsigned long main = estimate(p);
    ASSERT_NE(main, 0u);
    // "Tarieven in bestek...", above "Samenvatting...", "Tarievensamenvatting...",
    // "Dekkingsoverzicht...", "Bouwstoffen...", "Budgetten..." and the check.
    print_preview_entry(-7);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
    const unsigned long dialog = x_screen::window_of(p.pid(), "Afdrukinstellingen", 5000);
    keep(x_screen::settled(), "tariffs-dialog");
    // The list of breakdowns on the page "Tarieven", the row under "Calculatieset:",
    // opened with a click: its third entry, "Uitgesplitst naar bestekspost".
    const QRect box = x_screen::geometry_of(dialog);
    x_screen::click(box.left() + 60, box.top() + 84);
    QThread::msleep(500);
    keep(x_screen::settled(), "tariffs-list");
    for (const char* k : {"Down", "Down", "Return"}) {
        x_screen::press({k});
        QThread::msleep(300);
    }
    keep(x_screen::settled(), "tariffs-chosen");
    x_keyboard::focus(dialog);
    const shown_preview v = printed(p, "tariffs-preview");
    ASSERT_NE(v.window, 0u) << "the preview opens";
    EXPECT_GT(v.page.height(), v.page.width()) << "a portrait page";
    EXPECT_GT(v.page.height(), 100) << "a page is shown";
    const std::string first = first_page(saved(p, v, "tarieven.pdf"));
    EXPECT_NE(first.find("Overzicht tarieven uitgesplitst naar bestekspost"), std::string::npos)
        << first;
    EXPECT_NE(first.find("Bladnr. 1 van 1"), std::string::npos) << first;
    // The estimate's two tariff lines, under their item.
    EXPECT_NE(first.find("00010000T01"), std::string::npos) << first;
    EXPECT_NE(first.find("00020000T02"), std::string::npos) << first;
    EXPECT_NE(first.find("010010 Ontgraven"), std::string::npos) << first;
    close_preview(p, v, main);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

// In the ERP mode (`[klant] kramel=1` in the program's INI) the estimate's print menu
// offers "Kostenoverzicht...", whose preview opens on the first business unit of the data
// folder's "bedrijfson".
TEST_F(calc_tariff_road, the_cost_overview_of_the_erp_mode_shows_the_first_unit)
{
    const fs::path run = root_ / "erp";
    fs::create_directories(run);
    copy_sample_data(run / "data");
    std::ofstream(run / "tarnok.ini")
        << "[zoekpaden]\ndata=" << (run / "data").string() << "\n[klant]\nkramel=1\n";
    real_program p(run);
    const unsigned long main = estimate(p);
    ASSERT_NE(main, 0u);
    keep(x_screen::settled(), "erp-estimate");
    // "Kostenoverzicht...", just above "Tarieven in bestek..."; "Bestand" ›
    // "Afdrukvoorbeeld" lies one lower in the ERP mode, under "Tavrik-SAP-exportbestand
    // verzenden...".
    QStringList keys{"alt", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Right"};
    for (int i = 0; i < 8; ++i)
        keys << "Up";
    for (const QString& k : keys) {
        x_screen::press({k});
        QThread::msleep(250);
    }
    keep(x_screen::settled(), "costs-menu");
    x_screen::press({"Return"});
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
    keep(x_screen::settled(), "costs-dialog");
    const shown_preview v = printed(p, "costs-preview");
    ASSERT_NE(v.window, 0u) << "the preview opens";
    EXPECT_GT(v.page.height(), 100) << "a page is shown";
    const std::string first = first_page(saved(p, v, "kosten.pdf"));
    EXPECT_NE(first.find("Kostenoverzicht"), std::string::npos) << first;
    const std::size_t unit = first.find("Vestiging Noord");
    EXPECT_NE(unit, std::string::npos) << "the first unit\n" << first;
    EXPECT_LT(unit, first.find("Vestiging Zuid")) << first;
    close_preview(p, v, main);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

} // namespace
