// The page numbers of a bestek printed in the shipped program as a user prints it, judged
// from the screen and from the preview's PDF: the document opened through "Bestand" ›
// "Openen...", "Bestand" › "Afdrukvoorbeeld" › "Bestek...",
// the numbering set on the page "Kop- en voettekst", "Afdrukken"; with the preview made
// smaller, the main window's status bar shows "Pagina 1 van n" and, after "Volgende
// pagina", "Pagina 2 van n", n the pages of the PDF the preview's "PDF" writes, whose
// "Bladnr." lines follow the setting.

#include "label_ink.h"
#include "menu_open.h"
#include "price_check.h"
#include "print_road.h"

#include "../../platform/printsurface/pdf_tools.h"

#include <QImage>
#include <QProcess>

#include <fstream>
#include <optional>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

struct numbering
{
    std::string name;
    bool one_of;    // "Paginanummer tonen als 1 van ..."
    int first;      // "Eerste paginanummer:"
    int typed_last; // "Voor bestek:", 0 for "Berekend"
};

// The program on folders of its own (a copy of the sample data and of the settings
// table), so that what one case stores in the dialog is not the next one's start.
class print_numbers_road : public sample_document_road
{
protected:
    void SetUp() override
    {
        sample_document_road::SetUp();
        copy_sample_folders(root_ / "data", root_ / "settings");
        std::ofstream(ini_) << "[zoekpaden]\ndata=" << (root_ / "data").string()
                            << "\ndefault=" << (root_ / "settings").string() << "\n";
    }
    const fs::path ini_ = root_ / "tarnok.ini";
    void keep(const QImage& shot, const std::string& name)
    {
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            shot.save(QString("%1/numbers-%2.png").arg(folder, QString::fromStdString(name)));
    }
    void print_with(const numbering& n);
    // The program started on the sample document with the fixture's folders; its main
    // window, focused, or 0.
    // With `through_menu` the program starts empty and the document is opened through
    // "Bestand" › "Openen...".
    unsigned long start(real_program& p, bool through_menu = false)
    {
        QStringList args{QString::fromStdString("INI=" + ini_.string())};
        if (!through_menu) args.prepend("docs/voorbeeld.bst");
        if (!p.start(TARNOK_PROGRAM, args, work_)) return 0;
        if (!through_menu && !p.document_shown("voorbeeld")) return 0;
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
        if (main == 0) return 0;
        x_keyboard::focus(main);
        if (through_menu) {
            if (!open_through_menu(p, document_)) return 0;
            if (!p.document_shown("voorbeeld")) return 0;
            x_keyboard::focus(main);
        }
        return main;
    }
    // The preview's toolbar buttons as runs of ink, from "Sluiten" to "PDF".
    static std::vector<std::pair<int, int>> toolbar(const QRect& full)
    {
        return ink_runs(x_screen::settled(), full.top() + 4, full.top() + 26, full.left(),
                        full.left() + 700, 6);
    }
    // The preview's "PDF", found by its picture in the preview at `full`, onto a new name in
    // the work folder; the file written, empty when none came.
    fs::path save_pdf(real_program& p, const QRect& full, const std::string& name)
    {
        if (!click_preview_button(x_screen::settled(), full, "PDF")) return {};
        const fs::path asked = work_ / (name + ".pdf");
        if (!p.window_shown("Afdruk opslaan als pdf-bestand")) return {};
        p.answer_file_dialog("Afdruk opslaan als pdf-bestand", asked);
        return written_pdf(work_, asked.filename().string());
    }
    // The preview made smaller, as a user can, uncovers the main window's status bar.
    static QImage uncover_status(unsigned long preview, const QRect& full)
    {
        const QImage covered = x_screen::settled();
        x_screen::run("xdotool",
                      {"windowsize", QString::number(preview), QString::number(full.width()),
                       QString::number(full.height() - 60)});
        x_keyboard::focus(preview);
        return x_screen::changed_from(covered, status_of(covered), 0.01, 60000);
    }
    static QRect status_of(const QImage& screen)
    {
        return QRect(0, screen.height() - 24, screen.width(), 24);
    }
    // The check box at `box` (its square's middle) clicked when it does not show `on`: a
    // checked box has its mark's ink inside the square.
    static void set_box(const QPoint& box, bool on)
    {
        const QImage shot = x_screen::settled();
        int marked = 0;
        for (int y = box.y() - 3; y <= box.y() + 3; ++y)
            for (int x = box.x() - 3; x <= box.x() + 3; ++x)
                if (dark_ink(shot.pixel(x, y))) ++marked;
        if ((marked > 4) == on) return;
        x_screen::click(box.x(), box.y());
        x_screen::changed_from(shot, QRect(box.x() - 4, box.y() - 4, 9, 9), 0.05, 60000);
    }
    // The dialog's page "Kop- en voettekst" set as `n` says, by its boxes' places.
    void set_numbering(const QRect& at, const numbering& n)
    {
        const QImage before = x_screen::settled();
        x_screen::click(at.x() + 246, at.y() + 24);
        x_screen::changed_from(before, at.adjusted(0, 40, 0, -60), 0.05, 60000);
        const QPoint one_of(at.x() + 29, at.y() + 113), first(at.x() + 320, at.y() + 86),
            typed(at.x() + 275, at.y() + 166), last(at.x() + 425, at.y() + 167);
        set_box(one_of, n.one_of);
        x_screen::type_into(first, QString::number(n.first));
        if (n.typed_last != 0) {
            x_screen::click(typed.x(), typed.y());
            x_screen::type_into(last, QString::number(n.typed_last));
        }
    }
};

// Each case on a fresh work folder: the dialog starts from the stored defaults (the
// number alone, from 1, the count computed, the contents on).
void print_numbers_road::print_with(const numbering& n)
{
    real_program p(root_ / "run");
    const unsigned long main = start(p, true);
    ASSERT_NE(main, 0u) << p.main_title().toStdString();
    keep(x_screen::settled(), n.name + "-start");
    print_preview_entry(0);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen"));
    const QRect at = x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukinstellingen", 0));
    // "Inhoudsopgave" off, so that page 1 is the bestek's first.
    set_box(QPoint(at.x() + 29, at.y() + 341), false);
    set_numbering(at, n);
    keep(x_screen::settled(), n.name + "-dialog");
    x_screen::click(at.x() + 422, at.y() + 547); // "Afdrukken"
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld"));
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
    const QRect full = x_screen::geometry_of(preview);
    const auto buttons = toolbar(full);
    ASSERT_GE(buttons.size(), 8u);

    const fs::path pdf = save_pdf(p, full, n.name);
    ASSERT_FALSE(pdf.empty());
    const int pages = std::atoi(pdf_tools::info(pdf.string())["Pages"].c_str());
    ASSERT_GT(pages, 2);
    // The "Bladnr." line of every page, in page order.
    std::vector<std::pair<int, int>> numbers; // number, count (0: none)
    for (int page = 1; page <= pages; ++page) {
        const std::string words =
            pdf_tools::run("pdftotext -layout -f " + std::to_string(page) + " -l " +
                           std::to_string(page) + " " + pdf_tools::quoted(pdf.string()) + " -");
        std::smatch m;
        static const std::regex bladnr("Bladnr\\. ([0-9]+)( van ([0-9]+))?");
        ASSERT_TRUE(std::regex_search(words, m, bladnr)) << page << ": " << words;
        numbers.emplace_back(std::stoi(m[1]), m[3].matched ? std::stoi(m[3]) : 0);
        if (page == 1) {
            EXPECT_NE(words.find("INLEIDING"), std::string::npos) << words;
        }
    }
    // The bestek's own pages run on from the first number, each with the setting's count;
    // the pages after them start again at 1.
    std::size_t body = 0;
    while (body < numbers.size() && numbers[body].first == n.first + int(body))
        ++body;
    ASSERT_GT(body, 5u);
    ASSERT_LT(body, numbers.size());
    const int computed = n.first + int(body) - 1;
    for (std::size_t i = 0; i < body; ++i)
        EXPECT_EQ(numbers[i].second, !n.one_of ? 0 : n.typed_last ? n.typed_last : computed) << i;
    EXPECT_EQ(numbers[body].first, 1) << "the tender form numbers its own pages";

    const QImage first = uncover_status(preview, full);
    keep(first, n.name + "-page1");
    const QRect status = status_of(first);
    const QString count = QString::number(pages);
    EXPECT_TRUE(shows(first, status, label_ink("Pagina 1 van " + count, root_)));
    EXPECT_FALSE(shows(first, status, label_ink("Pagina 2 van " + count, root_)));
    // Page 1 shown: its number at the top right of the page, its first heading below it.
    QRect page = preview_page(
        first, QRect(0, full.top() + 45, first.width(), first.height() - full.top() - 130));
    ASSERT_GT(page.width(), 200);
    // Its top found along the left margin, where no text stands in the way.
    int top = page.center().y();
    while (top > full.top() + 45 && qGray(first.pixel(page.left() + 3, top - 1)) > 245)
        --top;
    page.setTop(top);
    const QRect number_corner(page.left() + page.width() * 3 / 4, page.top() + 10,
                              page.width() / 4 - 5, page.height() / 25);
    int inked = 0;
    for (int y = number_corner.top(); y <= number_corner.bottom(); ++y)
        for (int x = number_corner.left(); x <= number_corner.right(); ++x)
            if (qGray(first.pixel(x, y)) < 200) ++inked; // small print is grey
    EXPECT_GT(inked, 5) << "the page number";
    x_screen::click(buttons[4].first + 4, full.top() + 15); // "Volgende pagina"
    const QImage second = x_screen::settled_when(
        [&](const QImage& s) {
            return shows(s, status, label_ink("Pagina 2 van " + count, root_));
        },
        60000);
    keep(second, n.name + "-page2");
    EXPECT_TRUE(shows(second, status, label_ink("Pagina 2 van " + count, root_)));
    EXPECT_FALSE(shows(second, status, label_ink("Pagina 1 van " + count, root_)));
    EXPECT_NE(second.copy(page), first.copy(page)) << "the preview shows page 2";

    x_keyboard::focus(preview);
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
    EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
    EXPECT_EQ(p.end(), 0);
}

TEST_F(print_numbers_road, the_number_alone_as_the_dialog_starts)
{
    print_with({"alone", false, 1, 0});
}

TEST_F(print_numbers_road, from_page_3_with_the_count)
{
    print_with({"from-3", true, 3, 0});
}

TEST_F(print_numbers_road, with_the_count_typed)
{
    print_with({"typed", true, 1, 40});
}

// The estimate from the calculation module ("Beeld" › the estimate, "Afdruk zelf
// samenstellen...") the same way: the status bar counts the PDF's pages.
TEST_F(print_numbers_road, the_estimate_from_the_calculation_module_counts_its_pages)
{
    real_program p(root_ / "run");
    const unsigned long main = start(p);
    ASSERT_NE(main, 0u);
    if (!p.calculation_view()) return;
    x_keyboard::focus(main);
    print_preview_entry(1);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen"));
    EXPECT_TRUE(p.keyboard_in("Afdrukinstellingen"));
    x_screen::press({"Return"}); // "Afdrukken"
    EXPECT_TRUE(price_check_answered(p, "010010", root_)) << "no price check naming 010010";
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld"));
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
    const QRect full = x_screen::geometry_of(preview);
    const auto buttons = toolbar(full);
    ASSERT_GE(buttons.size(), 8u);
    const fs::path pdf = save_pdf(p, full, "calculatie");
    ASSERT_FALSE(pdf.empty());
    const int pages = std::atoi(pdf_tools::info(pdf.string())["Pages"].c_str());
    ASSERT_GE(pages, 1);
    const QImage shown = uncover_status(preview, full);
    keep(shown, "estimate");
    const QString count = QString::number(pages);
    EXPECT_TRUE(shows(shown, status_of(shown), label_ink("Pagina 1 van " + count, root_)));
    EXPECT_FALSE(shows(shown, status_of(shown),
                       label_ink("Pagina 1 van " + QString::number(pages + 1), root_)));
    x_keyboard::focus(preview);
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
    EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
    EXPECT_EQ(p.end(), 0);
}

} // namespace
