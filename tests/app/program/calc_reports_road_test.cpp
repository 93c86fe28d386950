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

class calc_reports_road : public sample_document_road
{
};

TEST_F(calc_reports_road, the_check_previews_numbered_and_the_coverage_in_landscape)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    QThread::msleep(3000);
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 5000);
    ASSERT_NE(main, 0u);
    x_keyboard::focus(main);
    p.menu_item(2, 1); // "Beeld" › "Calculatie"
    QThread::msleep(2000);
    x_keyboard::focus(main);
    keep(x_screen::settled(), "estimate");

    print_preview_entry(-1);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
    keep(x_screen::settled(), "check-dialog");
    x_screen::press({"Return"}); // "Afdrukken"
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the preview opens";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
    const QRect at = x_screen::geometry_of(preview);
    const QImage shown = x_screen::settled();
    keep(shown, "check-preview");
    const QRect page_area(at.left(), at.top() + 45, at.width(), at.height() - 70);
    const QSize portrait = preview_page(shown, page_area).size();
    EXPECT_GT(portrait.height(), portrait.width()) << "a portrait page";
    EXPECT_GT(portrait.height(), 100) << "a page is shown";

    // Its last button, "PDF", writes what the preview shows.
    const auto buttons =
        ink_runs(shown, at.top() + 4, at.top() + 26, at.left(), at.left() + 700, 6);
    ASSERT_GE(buttons.size(), 8u);
    x_screen::click(buttons.back().first + 4, at.top() + 15);
    const fs::path asked = work_ / "controle.pdf";
    ASSERT_TRUE(p.window_shown("Afdruk opslaan als pdf-bestand"));
    p.answer_file_dialog("Afdruk opslaan als pdf-bestand", asked);
    fs::path pdf;
    ASSERT_TRUE(eventually(
        [&] {
            for (const auto& e : fs::directory_iterator(work_))
                if (text::upper(e.path().filename().string()).starts_with("CONTROLE.PDF") &&
                    fs::file_size(e.path()) > 0)
                    pdf = e.path();
            return !pdf.empty();
        },
        10000));
    QThread::msleep(500);
    const int pages = std::atoi(pdf_tools::info(pdf.string())["Pages"].c_str());
    const std::string first =
        pdf_tools::run("pdftotext -layout -f 1 -l 1 " + pdf_tools::quoted(pdf.string()) + " -");
    EXPECT_NE(first.find("Controle op correctheid calculatie"), std::string::npos) << first;
    EXPECT_NE(first.find("Bladnr. 1 van " + std::to_string(pages)), std::string::npos) << first;
    EXPECT_NE(first.find("Posten die niet onderbouwd"), std::string::npos) << first;

    x_keyboard::focus(preview);
    x_screen::press({"Escape"});
    ASSERT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
    ASSERT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
    x_keyboard::focus(main);

    // "Dekkingsoverzicht...", above "Bouwstoffen...", "Budgetten..." and the check.
    print_preview_entry(-4);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen"));
    keep(x_screen::settled(), "coverage-dialog");
    x_screen::press({"Return"});
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld"));
    const unsigned long second = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
    const QImage coverage = x_screen::settled();
    keep(coverage, "coverage-preview");
    const QSize landscape = preview_page(coverage, page_area).size();
    EXPECT_GT(landscape.width(), landscape.height()) << "a landscape page";
    x_keyboard::focus(second);
    x_screen::press({"Escape"});
    ASSERT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
    ASSERT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
    x_keyboard::focus(main);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

// The tariff overview and the ERP mode's cost overview, previewed and saved as PDF from
// the estimate; the menu entries are counted from the end of "Afdrukvoorbeeld".
class calc_tariff_road : public sample_document_road
{
protected:
    // Started on the sample document and shown in the calculation module.
    unsigned long estimate(real_program& p)
    {
        if (!p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_)) return 0;
        QThread::msleep(3000);
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 5000);
        if (!main) return 0;
        x_keyboard::focus(main);
        p.menu_item(2, 1); // "Beeld" › "Calculatie"
        QThread::msleep(2000);
        x_keyboard::focus(main);
        return main;
    }
    // The preview's "PDF" saved as `name`; the text of its first page.
    std::string saved_first_page(real_program& p, unsigned long preview, const QImage& shown,
                                 const std::string& name)
    {
        const QRect at = x_screen::geometry_of(preview);
        const auto buttons =
            ink_runs(shown, at.top() + 4, at.top() + 26, at.left(), at.left() + 700, 6);
        if (buttons.size() < 8u) return "(no toolbar)";
        x_screen::click(buttons.back().first + 4, at.top() + 15);
        if (!p.window_shown("Afdruk opslaan als pdf-bestand")) return "(no file dialog)";
        p.answer_file_dialog("Afdruk opslaan als pdf-bestand", work_ / name);
        const fs::path pdf = written_file(work_, name, 10000);
        if (pdf.empty()) return "(no pdf)";
        QThread::msleep(500);
        return pdf_tools::run("pdftotext -layout -f 1 -l 1 " + pdf_tools::quoted(pdf.string()) +
                              " -");
    }
    void close_preview(real_program& p, unsigned long preview, unsigned long main)
    {
        x_keyboard::focus(preview);
        x_screen::press({"Escape"});
        EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
        EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
        x_keyboard::focus(main);
    }
};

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
    x_screen::press({"Return"}); // "Afdrukken"
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the preview opens";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
    const QRect at = x_screen::geometry_of(preview);
    const QImage shown = x_screen::settled();
    keep(shown, "tariffs-preview");
    const QRect page_area(at.left(), at.top() + 45, at.width(), at.height() - 70);
    const QSize page = preview_page(shown, page_area).size();
    EXPECT_GT(page.height(), page.width()) << "a portrait page";
    EXPECT_GT(page.height(), 100) << "a page is shown";
    const std::string first = saved_first_page(p, preview, shown, "tarieven.pdf");
    EXPECT_NE(first.find("Overzicht tarieven uitgesplitst naar bestekspost"), std::string::npos)
        << first;
    EXPECT_NE(first.find("Bladnr. 1 van 1"), std::string::npos) << first;
    // The estimate's one counted build-up line, under its item.
    EXPECT_NE(first.find("00010000T01"), std::string::npos) << first;
    EXPECT_NE(first.find("010010 Ontgraven"), std::string::npos) << first;
    close_preview(p, preview, main);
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
    fs::copy(SAMPLE_DATA_DIR, run / "data", fs::copy_options::recursive);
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
    x_screen::press({"Return"}); // "Afdrukken"
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the preview opens";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
    const QRect at = x_screen::geometry_of(preview);
    const QImage shown = x_screen::settled();
    keep(shown, "costs-preview");
    const QRect page_area(at.left(), at.top() + 45, at.width(), at.height() - 70);
    EXPECT_GT(preview_page(shown, page_area).height(), 100) << "a page is shown";
    const std::string first = saved_first_page(p, preview, shown, "kosten.pdf");
    EXPECT_NE(first.find("Kostenoverzicht"), std::string::npos) << first;
    const std::size_t unit = first.find("Vestiging Noord");
    EXPECT_NE(unit, std::string::npos) << "the first unit\n" << first;
    EXPECT_LT(unit, first.find("Vestiging Zuid")) << first;
    close_preview(p, preview, main);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

} // namespace
