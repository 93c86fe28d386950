// The master-data lists in the shipped program as a user prints them: the window
// "Stamgegevens keuringsplan directievoerder" opened from the menu "Stamgegevens" prints
// its standard points through its toolbar's "Afdrukken" into a maximised "Afdrukvoorbeeld"
// numbered "Bladnr. 1 van 1"; once that preview closes, the next print from the window
// opens a new one. On a document, "Bestand" › "Repareren..." shows its log in the memo
// window, whose "Afdrukken" previews that text under its title. Judged from the X server's
// windows and pixels and the PDFs the previews write. The element window's print button
// previews the list of its level through the print dialog. A safety-and-health plan made
// from the risk library prints from "Afdrukvoorbeeld" › "Veiligheids- en
// gezondheidsplan..." on its first section's page.

#include "print_road.h"
#include "real_program.h"
#include "x_screen.h"

#include "../../platform/printsurface/pdf_tools.h"
#include "../sample_data_lock.h"
#include "free_table.h"
#include "saved_document.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Without a document the menu bar is Bestand, Stamgegevens, …
constexpr int stamgegevens_pad = 1, item_elementen = 0, item_directievoerder = 8;
// "Bestand" › "Repareren..." of the sample document; with a document "Invoegen" is the
// fourth pad.
constexpr int item_repareren = 8, insert_pad = 3;

class plan_print_road : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_sample_folders(data, settings);
        make_free_table(data / "plandir.dbf",
                        "volgnummer C(6); omschr C(100); actie C(1); tijdstip C(50); "
                        "opmerking C(100); bron C(100)",
                        {{"12", "Grondwerk"},
                         {"12.1", "Controle van de uitzetting", "D", "Vooraf"},
                         {"12.2", "Keuring van de fundering", "A", "Tijdens"}});
        make_free_table(data / "plandirh.dbf", "volgnummer C(6); hoofdcode C(6); tekst C(60)",
                        {{"12.1", "2201", "Ontgraven"}});
        std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                           << "\ndefault=" << settings.string()
                           << "\n[formulieren]\nstamgegevens=1\n";
        fs::create_directories(work);
    }

    void keep_shot(const QImage& img, const char* name)
    {
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            img.save(QString("%1/%2.png").arg(keep, name));
    }

    // The program started as a user starts it, on the sample document when asked, and
    // settled; its main window, focused (0 when none showed).
    unsigned long started(bool with_document = false)
    {
        QStringList args{QString::fromStdString("INI=" + ini.string())};
        if (with_document) {
            sample_data_lock lock;
            sample_document_in(work);
            args.prepend("docs/voorbeeld.bst");
        }
        if (!p.start(TARNOK_PROGRAM, args, work)) return 0;
        QThread::msleep(8000);
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 5000);
        if (main != 0) x_keyboard::focus(main);
        return main;
    }
    // The preview closed with Escape and the print dialog behind it gone; false when
    // either stays.
    bool preview_closed(unsigned long preview)
    {
        x_keyboard::focus(preview);
        x_screen::press({"Escape"});
        return gone(p.pid(), "Afdrukvoorbeeld") && gone(p.pid(), "Afdrukinstellingen");
    }
    // The program still running, ended from its main window.
    void end_from(unsigned long main)
    {
        x_keyboard::focus(main);
        EXPECT_TRUE(p.running());
        EXPECT_EQ(p.end(), 0);
    }

    // The preview's last button, "PDF", writes what it shows to `name` in the work folder;
    // the text of the file, empty when none came.
    std::string pdf_of_preview(unsigned long preview, const std::string& name)
    {
        const QRect at = x_screen::geometry_of(preview);
        const QImage shown = x_screen::settled();
        const auto buttons =
            ink_runs(shown, at.top() + 4, at.top() + 26, at.left(), at.left() + 700, 6);
        if (buttons.size() < 8) return {};
        x_screen::click(buttons.back().first + 4, at.top() + 15);
        if (!p.window_shown("Afdruk opslaan als pdf-bestand")) return {};
        p.answer_file_dialog("Afdruk opslaan als pdf-bestand", work / name);
        const fs::path pdf = written_file(work, name, 10000);
        if (pdf.empty()) return {};
        QThread::msleep(500);
        pages = std::atoi(pdf_tools::info(pdf.string())["Pages"].c_str());
        return pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
    }

    // The window's toolbar "Afdrukken" (its last picture) clicked; the preview's window.
    unsigned long print_from(unsigned long form, const char* shot)
    {
        const QRect w = x_screen::geometry_of(form);
        const QImage img = x_screen::settled();
        const auto buttons = ink_runs(img, w.top() + 4, w.top() + 26, w.left(), w.right(), 6);
        if (buttons.size() < 5) return 0;
        x_screen::click(buttons.back().first + 8, w.top() + 15);
        if (!p.window_shown("Afdrukvoorbeeld")) return 0;
        QThread::msleep(1000);
        keep_shot(x_screen::settled(), shot);
        return x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
    }

    QTemporaryDir dir_;
    const fs::path root = dir_.path().toStdString();
    const fs::path data = root / "data";
    const fs::path settings = root / "settings";
    const fs::path work = root / "work";
    const fs::path ini = root / "tarnok.ini";
    real_program p{root / "run"};
    int pages = 0;
};

TEST_F(plan_print_road, the_inspection_points_print_from_their_window_into_a_new_preview_each_time)
{
    const unsigned long main = started();
    ASSERT_NE(main, 0u);
    p.menu_item(stamgegevens_pad, item_directievoerder);
    const unsigned long form =
        x_screen::window_of(p.pid(), "Stamgegevens keuringsplan directievoerder", 20000);
    ASSERT_NE(form, 0u) << "the menu item opened no window";
    QThread::msleep(2000);
    keep_shot(x_screen::settled(), "plan_print_window");

    const unsigned long preview = print_from(form, "plan_print_preview");
    ASSERT_NE(preview, 0u) << "the print button opened no preview";
    // Maximised over the screen.
    const QRect at = x_screen::geometry_of(preview);
    const QImage shown = x_screen::settled();
    EXPECT_GE(at.width(), shown.width() - 20);
    EXPECT_GE(at.height(), shown.height() - 60);

    const std::string page = pdf_of_preview(preview, "punten.pdf");
    ASSERT_FALSE(page.empty()) << "no PDF written";
    EXPECT_EQ(pages, 1);
    EXPECT_NE(page.find("Bladnr. 1 van 1"), std::string::npos) << page;
    EXPECT_NE(page.find("Controle van de uitzetting"), std::string::npos) << page;
    EXPECT_NE(page.find("Keuring van de fundering"), std::string::npos) << page;
    EXPECT_NE(page.find("2201"), std::string::npos) << page;

    ASSERT_TRUE(preview_closed(preview));
    // The closed preview is released: the next print makes a new one.
    x_keyboard::focus(form);
    QThread::msleep(1000);
    const unsigned long again = print_from(form, "plan_print_again");
    ASSERT_NE(again, 0u) << "the second print opened no preview";
    ASSERT_TRUE(preview_closed(again));
    end_from(main);
}

TEST_F(plan_print_road, the_repair_log_prints_from_the_memo_window_under_its_title)
{
    const unsigned long main = started(true);
    ASSERT_NE(main, 0u);
    p.menu_item(0, item_repareren);
    ASSERT_TRUE(p.window_shown("Bestek repareren")) << "the repair dialog opens";
    const unsigned long dialog = x_screen::window_of(p.pid(), "Bestek repareren", 5000);
    QThread::msleep(500);
    keep_shot(x_screen::settled(), "repair_dialog");
    x_screen::press({"Return"}); // "OK" with the general repair ticked
    // The memo window takes the dialog's title.
    unsigned long memo = 0;
    ASSERT_TRUE(eventually(
        [&] {
            memo = x_screen::window_of(p.pid(), "Bestek repareren", 0);
            return memo != 0 && memo != dialog;
        },
        30000))
        << "no log shown";
    QThread::msleep(1500);
    const QRect w = x_screen::geometry_of(memo);
    const QImage log = x_screen::settled();
    keep_shot(log, "repair_log");
    // "Sluiten", "Opslaan", "Afdrukken".
    const auto buttons = ink_runs(log, w.top() + 4, w.top() + 26, w.left(), w.right(), 6);
    ASSERT_GE(buttons.size(), 3u);
    x_screen::click(buttons.back().first + 8, w.top() + 15);
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the memo's print opened no preview";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
    QThread::msleep(1000);
    keep_shot(x_screen::settled(), "repair_log_preview");
    const std::string printed = pdf_of_preview(preview, "log.pdf");
    ASSERT_FALSE(printed.empty()) << "no PDF written";
    // The title once, then the log's own lines.
    const std::size_t title = printed.find("Bestek repareren");
    ASSERT_NE(title, std::string::npos) << printed;
    EXPECT_EQ(printed.find("Bestek repareren", title + 1), std::string::npos) << printed;
    const std::string after = printed.substr(title + 16);
    EXPECT_NE(after.find("Algemene testen:"), std::string::npos) << "the log's text is missing";

    ASSERT_TRUE(preview_closed(preview));
    x_keyboard::focus(memo);
    x_screen::press({"Escape"});
    QThread::msleep(1000);
    end_from(main);
}

TEST_F(plan_print_road, the_element_window_prints_the_list_of_its_level)
{
    const unsigned long main = started();
    ASSERT_NE(main, 0u);
    p.menu_item(stamgegevens_pad, item_elementen);
    const unsigned long form = x_screen::window_of(p.pid(), "Stamgegevens elementen", 20000);
    ASSERT_NE(form, 0u) << "the menu item opened no window";
    QThread::msleep(2000);
    const QRect w = x_screen::geometry_of(form);
    const QImage img = x_screen::settled();
    keep_shot(img, "elements_window");
    // … "Zoeken", "Afdrukken" | "Kopiëren".
    const auto buttons = ink_runs(img, w.top() + 4, w.top() + 26, w.left(), w.right(), 6);
    ASSERT_GE(buttons.size(), 7u);
    x_screen::click(buttons[buttons.size() - 2].first + 8, w.top() + 15);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
    QThread::msleep(800);
    keep_shot(x_screen::settled(), "elements_dialog");
    x_screen::press({"Return"}); // "Afdrukken"
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the preview opens";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
    QThread::msleep(1000);
    keep_shot(x_screen::settled(), "elements_preview");
    const std::string printed = pdf_of_preview(preview, "elementen.pdf");
    ASSERT_FALSE(printed.empty()) << "no PDF written";
    EXPECT_NE(printed.find("Bladnr. 1 van " + std::to_string(pages)), std::string::npos)
        << printed;
    // The level's elements of the sample data, under the list's title.
    EXPECT_NE(printed.find("Overzicht elementen"), std::string::npos) << printed;
    for (const char* element : {"T100", "Grondwerker", "T200", "T300"})
        EXPECT_NE(printed.find(element), std::string::npos) << element << "\n" << printed;

    ASSERT_TRUE(preview_closed(preview));
    end_from(main);
}

TEST_F(plan_print_road, the_safety_plan_prints_its_first_section_page_from_the_print_menu)
{
    make_free_table(data / "vgplan31.dbf",
                    "nummer C(16); knelpunt M; verantw M; maatregel M; overleggen M; "
                    "opmerking M; fase C(1); kop N(1)",
                    {{"1", "Instorten van de sleuf", "Aannemer", "Talud onder veilige helling",
                      "Directie", "", "O", 0.0}});
    make_free_table(data / "vgplan32.dbf", "nummer C(16); hoofdcode C(22); tekst C(50)",
                    {{"1", "22", "Grondwerk"}});
    const unsigned long main = started(true);
    ASSERT_NE(main, 0u);
    // "Invoegen" › "Veiligheids- en gezondheidsplan" › its generation: the plan module shows.
    p.menu_item(insert_pad, -2);
    QThread::msleep(300);
    x_screen::press({"Return"});
    QThread::msleep(4000);
    keep_shot(x_screen::settled(), "vg_plan_module");
    x_keyboard::focus(main);
    print_preview_entry(0);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
    QThread::msleep(800);
    keep_shot(x_screen::settled(), "vg_dialog");
    x_screen::press({"Return"}); // "Afdrukken"
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the preview opens";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
    QThread::msleep(1000);
    keep_shot(x_screen::settled(), "vg_preview");
    const std::string printed = pdf_of_preview(preview, "vgplan.pdf");
    ASSERT_FALSE(printed.empty()) << "no PDF written";
    // The sample document carries no plan parts: the first section's page of the design
    // phase, numbered, and no risk table without its part.
    EXPECT_EQ(pages, 1);
    EXPECT_NE(printed.find("(Ontwerpfase)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Bladnr. 1"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Instorten van de sleuf"), std::string::npos) << printed;

    ASSERT_TRUE(preview_closed(preview));
    end_from(main);
}

} // namespace
