// The calculation reports in the shipped program as a user meets them: the sample
// document's estimate ("Beeld" › "Calculatie"), "Bestand" › "Afdrukvoorbeeld" ›
// "Controle op correctheid calculatie...", "Afdrukken": the preview shows a portrait page
// and its "PDF" writes the check under its title, numbered "Bladnr. 1 van n"; the coverage
// overview previews a landscape page.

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

} // namespace
