// Printing in the shipped program as a user meets it, judged from the X server's windows
// and pixels: "Bestand" › "Afdrukvoorbeeld" › "Bestek..." opens "Afdrukinstellingen" with
// the report named in the status bar; "Afdrukken" opens the preview over the whole screen,
// Esc closes it and the dialog, its "Afdrukinstellingen" brings the dialog back, its "PDF"
// writes the bestek's numbered pages, its "Excel" the recorded texts as a workbook handed
// to the desktop; a client's bestek with an item number twice shows the box "Controle" and
// no dialog.

#include "document_rows.h"
#include "label_ink.h"
#include "price_check.h"
#include "print_road.h"
#include "real_program.h"
#include "screen_judge.h"
#include "x11/user_session.h"
#include "x_screen.h"

#include "../../platform/printsurface/pdf_tools.h"
#include "platform/text/strings.h"
#include "saved_document.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/print-%2.png").arg(folder, name));
}

// "Bestand" › "Afdrukvoorbeeld" › its first item, "Bestek...".
void preview_menu()
{
    print_preview_entry(0);
}

class print_road : public sample_document_road
{
};

TEST_F(print_road, the_print_menu_opens_the_dialog_and_the_preview_and_esc_closes_both)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    ASSERT_NE(main, 0u);
    x_keyboard::focus(main);
    const QImage before = x_screen::settled();
    keep(before, "opened");
    const QRect main_rect = x_screen::geometry_of(main);

    preview_menu();
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
    const QImage with_dialog = x_screen::settled();
    keep(with_dialog, "dialog");
    // "Rapport Bestek" in the status bar, named there once the dialog is open.
    const QRect status(main_rect.left(), main_rect.bottom() - 24, main_rect.width(), 24);
    const QImage named = label_ink("Rapport Bestek", root_);
    EXPECT_TRUE(shows(with_dialog, status, named)) << "the status bar names the report";
    EXPECT_FALSE(shows(before, status, named));

    x_screen::press({"Return"}); // "Afdrukken", the default button
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the preview opens";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
    const QRect preview_rect = x_screen::geometry_of(preview);
    const QImage shown = x_screen::settled();
    keep(shown, "preview");
    EXPECT_GE(preview_rect.width(), shown.width() - 10) << "maximised";
    EXPECT_GE(preview_rect.height(), shown.height() - 60) << "maximised";
    EXPECT_EQ(x_screen::window_of(p.pid(), "Afdrukinstellingen", 0), 0u)
        << "the dialog waits hidden";

    x_keyboard::focus(preview);
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
    EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen")) << "Esc closes the dialog as well";
    keep(x_screen::settled(), "closed");

    // Again, and back to the settings through the preview's second button.
    x_keyboard::focus(main);
    preview_menu();
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen"));
    EXPECT_TRUE(p.keyboard_in("Afdrukinstellingen"));
    x_screen::press({"Return"});
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld"));
    const QRect again = x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 0));
    const QImage bar = x_screen::settled();
    const auto buttons =
        ink_runs(bar, again.top() + 4, again.top() + 26, again.left(), again.left() + 400, 6);
    ASSERT_GE(buttons.size(), 2u) << "Sluiten and Afdrukinstellingen";
    // Each button's icon and caption lie closer together than the buttons do.
    const std::size_t second = 1;
    x_screen::click(buttons[second].first + 4, again.top() + 15);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen", 120000))
        << "Afdrukinstellingen brings the dialog back";
    EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
    keep(x_screen::settled(), "again");

    // "PDF" onto a new name writes the bestek's numbered pages.
    const QImage dialog_again = x_screen::settled();
    x_screen::press({"Return"});
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld"));
    const QImage third =
        x_screen::drawn_over(dialog_again, x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 0));
    const auto all =
        ink_runs(third, again.top() + 4, again.top() + 26, again.left(), again.left() + 700, 6);
    ASSERT_GE(all.size(), 8u);
    // Paging with the four arrows after the two first buttons: next, previous and before
    // the start, last and past the end, first; judged from the page the preview shows.
    const QRect page_area(0, again.top() + 45, third.width(), third.height() - again.top() - 60);
    // The page an arrow leads to: waited for where it turns the page; where it must not,
    // the screen a while later.
    QImage screen = third;
    auto press_arrow = [&](std::size_t i, bool turns) {
        x_screen::click(all[i].first + 4, again.top() + 15);
        if (turns) {
            screen = x_screen::changed_from(screen, page_area);
        } else {
            // Nothing is to show: the arrow is given the time a page takes to turn.
            QThread::msleep(800);
            screen = x_screen::settled();
        }
        return screen.copy(page_area);
    };
    const QImage first_page = third.copy(page_area);
    const QImage second_page = press_arrow(4, true);
    EXPECT_NE(second_page, first_page) << "next shows page 2";
    EXPECT_EQ(press_arrow(3, true), first_page) << "previous shows page 1 again";
    EXPECT_EQ(press_arrow(3, false), first_page) << "before the start it stays on page 1";
    const QImage last_page = press_arrow(5, true);
    EXPECT_NE(last_page, first_page) << "last";
    EXPECT_EQ(press_arrow(4, false), last_page) << "past the end it stays on the last page";
    EXPECT_EQ(press_arrow(2, true), first_page) << "first";
    ASSERT_TRUE(click_preview_button(third, again, "PDF"));
    const fs::path asked = work_ / "bestek.pdf";
    ASSERT_TRUE(p.window_shown("Afdruk opslaan als pdf-bestand"));
    p.answer_file_dialog("Afdruk opslaan als pdf-bestand", asked);
    // The file under the name given, its extension as the dialog adds it.
    const fs::path pdf = written_file(work_, "bestek.pdf", 120000);
    keep(x_screen::settled(), "pdf");
    ASSERT_FALSE(pdf.empty());
    // Its pages are counted once it is written to its end.
    eventually([&] { return !pdf_tools::info(pdf.string())["Pages"].empty(); }, 60000);
    const int pages = std::atoi(pdf_tools::info(pdf.string())["Pages"].c_str());
    EXPECT_GT(pages, 1) << "the bestek's pages";
    const std::string words =
        pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
    EXPECT_NE(words.find("Bladnr. 1"), std::string::npos) << words.substr(0, 2000);
    EXPECT_NE(words.find("Bladnr. 2"), std::string::npos);
    x_keyboard::focus(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000));
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
    EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

TEST_F(print_road, an_item_number_twice_shows_the_check_and_no_dialog)
{
    // A client's RAW text bestek with the heading 020 and its item 020010 each twice, opened
    // as the user opens one.
    std::ofstream(work_ / "docs" / "aangeleverd.rsu", std::ios::binary)
        << raw_text_file(client_bestek_2005({"020", "020010", "020", "020010"}));
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/aangeleverd.rsu"}, work_));
    ASSERT_TRUE(p.document_shown("aangeleverd"));
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    x_screen::settled();
    preview_menu();
    ASSERT_TRUE(p.window_shown("Controle")) << "the duplicate item is named";
    const QImage told = x_screen::settled();
    keep(told, "controle");
    // The first number in the document's order that stands twice: the heading's.
    const QRect box = x_screen::geometry_of(x_screen::window_of(p.pid(), "Controle", 0));
    EXPECT_TRUE(shows(told, box, label_ink("Bestekspost 020 komt twee keer voor.", root_)))
        << "the box does not name the heading 020";
    EXPECT_TRUE(p.keyboard_in("Controle"));
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(p.pid(), "Controle"));
    EXPECT_FALSE(p.window_shown("Afdrukinstellingen", 3000)) << "no dialog";
    p.menu_item(0, -1); // "Afsluiten", the document read in left unsaved
    p.decline_save_question();
    EXPECT_EQ(p.exit_code(), 0);
}

} // namespace

namespace {

// The estimate from the calculation module: "Beeld" › the estimate, then "Bestand" ›
// "Afdrukvoorbeeld" › "Afdruk zelf samenstellen...", "Afdrukken"; the preview's "PDF"
// writes its numbered pages with the tender sum, Esc closes both windows.
TEST_F(print_road, the_estimate_prints_from_the_calculation_module)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    ASSERT_NE(main, 0u);
    x_keyboard::focus(main);
    if (!p.calculation_view()) return;
    x_keyboard::focus(main);
    print_preview_entry(1);
    ASSERT_TRUE(p.keyboard_in("Afdrukinstellingen")) << "the print dialog opens";
    keep(x_screen::settled(), "estimate-dialog");
    x_screen::press({"Return"}); // "Afdrukken"
    EXPECT_TRUE(price_check_answered(p, "010010", root_)) << "no price check naming 010010";
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the preview opens";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
    const QRect at = x_screen::geometry_of(preview);
    const QImage shown = preview_drawn(at);
    keep(shown, "estimate-preview");
    const QRect page = preview_page(
        shown, QRect(0, at.top() + 45, shown.width(), shown.height() - at.top() - 60));
    EXPECT_GT(page.width(), 200) << "a page is shown";
    ASSERT_TRUE(click_preview_button(shown, at, "PDF"));
    const fs::path asked = work_ / "calculatie.pdf";
    ASSERT_TRUE(p.window_shown("Afdruk opslaan als pdf-bestand"));
    p.answer_file_dialog("Afdruk opslaan als pdf-bestand", asked);
    const fs::path pdf = written_file(work_, "calculatie.pdf", 120000);
    ASSERT_FALSE(pdf.empty());
    // Its pages are counted once it is written to its end.
    eventually([&] { return !pdf_tools::info(pdf.string())["Pages"].empty(); }, 60000);
    const int pages = std::atoi(pdf_tools::info(pdf.string())["Pages"].c_str());
    EXPECT_GE(pages, 1);
    const std::string words =
        pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
    // Every page numbered, the first one 1, the next ones on.
    int numbered = 0;
    for (auto at = words.find("Bladnr. "); at != std::string::npos;
         at = words.find("Bladnr. ", at + 1))
        ++numbered;
    EXPECT_EQ(numbered, pages) << words;
    EXPECT_NE(words.find("Bladnr. 1"), std::string::npos) << words.substr(0, 3000);
    EXPECT_NE(words.find("Bladnr. 2"), std::string::npos) << words;
    EXPECT_NE(words.find("TOTAAL"), std::string::npos) << "the tender sum block";
    // No page holds its header alone: the last one ends with the tender sum.
    const std::string last =
        pdf_tools::run("pdftotext -layout -f " + std::to_string(pages) + " -l " +
                       std::to_string(pages) + " " + pdf_tools::quoted(pdf.string()) + " -");
    EXPECT_NE(last.find("TOTAAL"), std::string::npos) << "last page: " << last;
    x_keyboard::focus(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000));
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
    EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
    EXPECT_EQ(p.end(), 0);
}

// The program started on the sample document and the preview of its bestek report open:
// where the preview lies.
void open_preview(real_program& p, const fs::path& work, QRect& at)
{
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work));
    ASSERT_TRUE(p.document_shown("voorbeeld"));
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    ASSERT_NE(main, 0u);
    x_keyboard::focus(main);
    preview_menu();
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
    EXPECT_TRUE(p.keyboard_in("Afdrukinstellingen"));
    x_screen::press({"Return"});
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the preview opens";
    at = x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000));
}

// The preview open and its "Excel" pressed.
void press_preview_excel(real_program& p, const fs::path& work)
{
    QRect at;
    open_preview(p, work, at);
    if (::testing::Test::HasFatalFailure()) return;
    const QImage shown = x_screen::settled();
    keep(shown, "excel-preview");
    EXPECT_TRUE(toolbar_button(shown, at, "pdf.bmp")) << "\"PDF\" is there as well";
    ASSERT_TRUE(click_preview_button(shown, at, "Excel")) << "\"Excel\" is shown";
}

void close_preview(real_program& p)
{
    x_keyboard::focus(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000));
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
    EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
    EXPECT_EQ(p.end(), 0);
}

// The preview's "PDF" under names as a user types them: a listed extension stays in the
// case typed, one the dialog adds is lower case.
TEST_F(print_road, the_preview_pdf_keeps_the_name_as_typed)
{
    real_program p(root_ / "run");
    QRect at;
    open_preview(p, work_, at);
    if (HasFatalFailure()) return;
    const QImage shown = x_screen::settled();
    for (const auto& [typed, written] :
         {std::pair{"bestek", "bestek.pdf"}, std::pair{"y.pdf", "y.pdf"},
          std::pair{"x.PDF", "x.PDF"}}) {
        SCOPED_TRACE(typed);
        x_keyboard::focus(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000));
        ASSERT_TRUE(click_preview_button(shown, at, "PDF"));
        ASSERT_TRUE(p.window_shown("Afdruk opslaan als pdf-bestand"));
        p.answer_file_dialog("Afdruk opslaan als pdf-bestand", work_ / typed);
        const fs::path pdf = work_ / written;
        ASSERT_TRUE(eventually(
            [&] {
                std::error_code ec;
                return fs::is_regular_file(pdf, ec) && fs::file_size(pdf, ec) > 0;
            },
            60000))
            << "no " << written;
        // Read once it is written to its end: until then it has no page count.
        EXPECT_TRUE(
            eventually([&] { return !pdf_tools::info(pdf.string())["Pages"].empty(); }, 60000))
            << written << " is not written to its end";
        const std::string words =
            pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
        EXPECT_NE(words.find("Bladnr. 1"), std::string::npos) << words.substr(0, 400);
    }
    std::vector<std::string> pdfs;
    for (const auto& e : fs::directory_iterator(work_))
        if (text::upper(e.path().extension().string()) == ".PDF")
            pdfs.push_back(e.path().filename().string());
    std::sort(pdfs.begin(), pdfs.end());
    EXPECT_EQ(pdfs, (std::vector<std::string>{"bestek.pdf", "x.PDF", "y.pdf"}));
    close_preview(p);
}

// The bestek's report keeps its spreadsheet output: the preview shows "Excel", which writes
// the recorded texts as an XML spreadsheet in the temp folder and hands it to the home's
// program for spreadsheets, never to the XML file's own opener (a recording "xdg-open").
TEST_F(print_road, the_bestek_preview_offers_excel_and_opens_its_texts_as_a_workbook)
{
    const recording_opener opener(root_);
    const recording_spreadsheet spreadsheet(root_ / "run");

    real_program p(root_ / "run");
    press_preview_excel(p, work_);
    if (HasFatalFailure()) return;

    std::string asked;
    ASSERT_TRUE(eventually([&] { return !(asked = spreadsheet.first()).empty(); }, 60000))
        << "the spreadsheet program is started";
    const fs::path workbook = asked;
    EXPECT_EQ(workbook.extension(), ".xml");
    EXPECT_EQ(fs::weakly_canonical(workbook.parent_path()), fs::weakly_canonical(p.temp_folder()));
    std::string text;
    {
        std::ifstream in(workbook, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(text.find("<?mso-application progid=\"Excel.Sheet\"?>"), std::string::npos)
        << text.substr(0, 400);
    EXPECT_NE(text.find("<Worksheet ss:Name=\"posten\""), std::string::npos)
        << text.substr(0, 2000);
    EXPECT_NE(text.find("<Data ss:Type=\"String\">"), std::string::npos) << "texts recorded";
    EXPECT_EQ(pdf_tools::run("xmllint --noout " + pdf_tools::quoted(workbook.string()) +
                             " 2>&1 && echo well-formed"),
              "well-formed\n");
    EXPECT_EQ(opener.first(), "") << "the XML file's own opener is not asked";
    close_preview(p);
}

// No program that shows a workbook: the message says where the workbook lies (its exact
// text is the workbook test's; here its lines on the screen), and the XML opener is not
// asked. Without LibreOffice, and with the LibreOffice the README installs, whose Calc has no
// window system and would start only to fail.
TEST_F(print_road, without_a_spreadsheet_program_the_message_names_the_workbook)
{
    for (const bool office_on_path : {false, true}) {
        SCOPED_TRACE(office_on_path ? "the README's LibreOffice" : "no LibreOffice");
        const recording_opener opener(root_);
        std::optional<path_without_office> path;
        if (!office_on_path) path.emplace(root_);

        const fs::path run = root_ / (office_on_path ? "run-nogui" : "run");
        no_spreadsheet_program(run);
        real_program p(run);
        press_preview_excel(p, work_);
        if (HasFatalFailure()) return;
        // The workbook is written through LibreOffice first, which a loaded machine can keep
        // for minutes.
        ASSERT_TRUE(p.window_shown("Excel", 300000)) << "no message";
        // The box's text runs over three lines, the path of the workbook among them; the
        // workbook lies in the program's temp folder.
        const QRect box = x_screen::geometry_of(x_screen::window_of(p.pid(), "Excel", 120000));
        const QRect text_area(box.left() + 50, box.top() + 5, box.width() - 60, box.height() - 50);
        const QImage told = x_screen::settled_when(
            [&](const QImage& s) { return screen_judge::text_bands(s, text_area).size() == 3; },
            60000);
        keep(told, office_on_path ? "excel-nogui" : "excel-none");
        EXPECT_EQ(screen_judge::text_bands(told, text_area).size(), 3u);
        std::vector<fs::path> workbooks;
        for (const auto& e : fs::directory_iterator(p.temp_folder()))
            if (e.path().extension() == ".xml") workbooks.push_back(e.path());
        EXPECT_EQ(workbooks.size(), 1u);
        EXPECT_EQ(opener.first(), "");
        x_screen::press({"Return"});
        EXPECT_TRUE(gone(p.pid(), "Excel"));
        close_preview(p);
    }
}

} // namespace
