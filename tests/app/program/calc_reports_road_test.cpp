// The calculation reports in the shipped program as a user meets them: the sample
// document's estimate ("Beeld" › "Calculatie"), "Bestand" › "Afdrukvoorbeeld" ›
// "Controle op correctheid calculatie...", "Afdrukken": the preview shows a portrait page
// and its "PDF" writes the check under its title, numbered "Bladnr. 1 van n"; the coverage
// overview previews a landscape page; "Tarieven in bestek..." with the breakdown
// "Uitgesplitst naar bestekspost" previews its first page, and in the ERP mode
// "Kostenoverzicht..." its first business unit. The sample's error report lists no item
// until 0 is typed as the quantity of one; with the budget export of the ERP system on,
// the budgets, materials, ERP budget and both summaries print from one start; an
// inspection plan made from the master data prints its lines.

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

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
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

    // A program folder `name` of its own with a copy of the sample data and `options` in
    // its INI.
    fs::path run_folder(const char* name, const std::string& options)
    {
        const fs::path run = root_ / name;
        fs::create_directories(run);
        copy_sample_data(run / "data");
        std::ofstream(run / "tarnok.ini")
            << "[zoekpaden]\ndata=" << (run / "data").string() << "\n"
            << options;
        return run;
    }
    // Started on the sample document, in its bestek: the main window, focused.
    unsigned long started(real_program& p)
    {
        if (!p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_)) return 0;
        if (!p.document_shown("voorbeeld")) return 0;
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
        if (main) x_keyboard::focus(main);
        return main;
    }
    // Started on the sample document and shown in the calculation module.
    unsigned long estimate(real_program& p)
    {
        const unsigned long main = started(p);
        if (!main) return 0;
        if (!p.calculation_view()) return 0;
        x_keyboard::focus(main);
        return main;
    }
    // The print dialog's "Afdrukken" (its default button): the preview it opens, kept as
    // `name`, with the page it shows; no window when none opened.
    // With `warned`, a message titled "Tarnok" comes before the preview: it must come, and
    // OK goes on.
    shown_preview printed(real_program& p, const char* name, bool warned = false)
    {
        shown_preview v;
        if (!p.keyboard_in("Afdrukinstellingen")) return v;
        x_screen::press({"Return"});
        if (warned) {
            EXPECT_TRUE(p.keyboard_in("Tarnok")) << "no warning before the preview";
            x_screen::press({"Return"});
        }
        if (!p.window_shown("Afdrukvoorbeeld")) return v;
        v.window = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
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
        return written_pdf(work_, name);
    }
    // "Foutrapport..." ("Afdrukvoorbeeld", fourth entry) previewed, saved as `name`.pdf
    // and the preview closed: the PDF; empty when none came.
    fs::path error_report(real_program& p, unsigned long main, const std::string& name)
    {
        print_preview_entry(3);
        if (!p.window_shown("Afdrukinstellingen")) return {};
        const shown_preview v = printed(p, name.c_str());
        if (!v.window) return {};
        const fs::path pdf = saved(p, v, name + ".pdf");
        close_preview(p, v, main);
        return pdf;
    }
    static std::string all_words(const fs::path& pdf)
    {
        return pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
    }
    static std::string first_page(const fs::path& pdf)
    {
        if (pdf.empty()) return "(no pdf)";
        return pdf_tools::run("pdftotext -layout -f 1 -l 1 " + pdf_tools::quoted(pdf.string()) +
                              " -");
    }
    // "Bewerken" › "Ga naar..." (Ctrl+G) on the item `number`, then `quantity` typed into
    // the quantity cell of its first line (Tab from its text) and Enter; false when the
    // dialog or the item's line did not show.
    bool typed_quantity(real_program& p, unsigned long main, const char* number,
                        const char* quantity)
    {
        const QImage jumped = gone_to_item(p, main, number);
        if (jumped.isNull()) return false;
        keep(jumped, "goto-shown");
        // The jump leaves the caret at the start of the item's first text line, wherever the
        // grid then shows it: a thin upright black bar right of the code columns, below the
        // bars. An item's own text is drawn green, a catalogue text maroon: the caret is the
        // one mark the line has whatever its text. It blinks: looked for on a few screens.
        const QRect m = x_screen::geometry_of(main);
        for (int attempt = 0; attempt < 10; ++attempt) {
            const QImage shot = attempt == 0 ? jumped : x_screen::settled();
            auto black = [&](int x, int y) {
                const QRgb c = shot.pixel(x, y);
                return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
            };
            for (int x = m.left() + 400; x < std::min(m.right() - 100, shot.width() - 3); ++x)
                for (int y = m.top() + 110, run = 0; y < std::min(m.bottom(), shot.height());
                     ++y) {
                    run = black(x, y) && !black(x - 2, y) && !black(x + 2, y) ? run + 1 : 0;
                    if (run < 8) continue;
                    x_screen::click(x + 1, y - 4);
                    x_screen::press({"Tab"});
                    x_screen::type(quantity);
                    // Enter goes on to the quantity code's list; Enter again keeps its code.
                    // The box opens in the cell, in the same window: the keys go to it in
                    // order.
                    x_screen::press({"Return"});
                    x_screen::press({"Return"});
                    keep(x_screen::settled(), "quantity-typed");
                    return true;
                }
            QThread::msleep(250);
        }
        return false;
    }
    void close_preview(real_program& p, const shown_preview& v, unsigned long main)
    {
        x_keyboard::focus(v.window);
        EXPECT_TRUE(x_screen::has_keyboard(v.window, 60000)) << "the preview took no keys";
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
// entry) finds nothing to report on its items, and its PDF carries the report's title;
// once 0 is typed as an item's quantity, the report lists that item with its remark.
TEST_F(calc_reports_road, the_error_report_lists_an_item_of_the_sample_once_its_quantity_is_0)
{
    real_program p(root_ / "run");
    const unsigned long main = started(p);
    ASSERT_NE(main, 0u);
    const fs::path pdf = error_report(p, main, "foutrapport");
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pdf_tools::info(pdf.string())["Title"], "Foutrapport");
    const std::string words = all_words(pdf);
    EXPECT_NE(words.find("Foutrapport"), std::string::npos) << words;
    for (const char* item : {"010010", "010020", "010030"})
        EXPECT_EQ(words.find(item), std::string::npos) << item << " reported: " << words;
    EXPECT_EQ(words.find("Hoeveelheid is niet ingevuld"), std::string::npos) << words;

    // 0 typed as the quantity of item 010010, reached with "Ga naar..." (Ctrl+G): the
    // report lists that item with its remark, and no other. (Its unit is the catalogue's:
    // Tab from its text goes to the quantity, where a free item's goes to its unit.)
    ASSERT_TRUE(typed_quantity(p, main, "010010", "0"));
    const fs::path second = error_report(p, main, "foutrapport2");
    ASSERT_FALSE(second.empty());
    const std::string listed = all_words(second);
    const std::size_t item = listed.find("010010");
    ASSERT_NE(item, std::string::npos) << listed;
    EXPECT_NE(listed.find("Hoeveelheid is niet ingevuld", item), std::string::npos) << listed;
    for (const char* other : {"010020", "010030"})
        EXPECT_EQ(listed.find(other), std::string::npos) << other << " reported: " << listed;
    EXPECT_EQ(p.end(), 0);
}

// With the budget export of the customer's ERP system (`[module] vorda=1` in the
// program's INI), one start of the program prints the estimate's further reports from
// "Afdrukvoorbeeld", counted from its end: each previews and its "PDF" holds its words.
TEST_F(calc_reports_road,
       the_summaries_materials_budgets_and_the_erp_budget_print_from_the_estimate)
{
    real_program p(run_folder("vorda", "[module]\nvorda=1\n"));
    const unsigned long main = estimate(p);
    ASSERT_NE(main, 0u);
    struct report
    {
        int entry;
        const char* name;
        std::vector<const char*> words;
        bool warned = false;
    };
    // Above the check: "Budgetten...", "Bouwstoffen...", "Begroting naar SAP...",
    // "Dekkingsoverzicht...", "Tarievensamenvatting...", "Samenvatting...".
    // The sample's estimate holds no tender prices, budget items or materials: the budgets,
    // the materials and the summaries print their headings and closing lines; the ERP budget
    // lists the items with their target quantities and the tariff lines under them. The
    // summary first warns that 010010's cost price, of its build-up, differs much from its
    // tender price of 0.
    const std::vector<report> reports = {
        {-2, "budgetten", {"Budget", "Totaal excl. BTW", "BTW 21,0% over 0,00", "Totaal budget"}},
        {-3, "bouwstoffen", {"Bouwstoffen", "CATALOGUSNUMMER", "RESULTAATS", "INLICHTING"}},
        {-4,
         "sap",
         {"Doelhoeveelheid", "Kostprijs per eenheid", "010020", "300,00",
          "Aannemingssom:", "Tariefsoort", "T200", "Bladnr. 2 van 2"}},
        {-6,
         "tarievensamenvatting",
         {"Tarievensamenvatting", "Tarievensamenvatting - Gedetailleerd", "PERCENTAGE", "100%"}},
        {-7, "samenvatting", {"Samenvatting", "TOTAAL BEDRAG", "TOTAAL"}, true},
    };
    for (const report& r : reports) {
        SCOPED_TRACE(r.name);
        print_preview_entry(r.entry);
        ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
        const shown_preview v = printed(p, r.name, r.warned);
        ASSERT_NE(v.window, 0u) << "the preview opens";
        const fs::path pdf = saved(p, v, std::string(r.name) + ".pdf");
        ASSERT_FALSE(pdf.empty());
        const std::string words = all_words(pdf);
        for (const char* w : r.words)
            EXPECT_NE(words.find(w), std::string::npos) << w << "\n" << words;
        close_preview(p, v, main);
    }
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

// On the sample, Insert › "Kwaliteits- en keuringsplan" › "... genereren uit de
// stamgegevens" makes the plan from the data folder's plan lines and shows its module,
// whose "Afdrukvoorbeeld" › "Kwaliteits- en keuringsplan..." prints the plan's lines.
TEST_F(calc_reports_road, the_inspection_plan_made_from_the_master_data_prints_its_lines)
{
    real_program p(root_ / "run");
    const unsigned long main = started(p);
    ASSERT_NE(main, 0u);
    // "Invoegen", the fourth menu, › its third item from the end › its first item.
    const QImage before = x_screen::settled();
    walk_menu({"alt", "Right", "Right", "Right", ">Down", "Up", "Up", ">Right", "Return"});
    keep(x_screen::changed_from(before, x_screen::geometry_of(main), 0.01, 60000), "plan-made");
    x_keyboard::focus(main);
    print_preview_entry(0);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen")) << "the print dialog opens";
    const shown_preview v = printed(p, "plan-preview");
    ASSERT_NE(v.window, 0u) << "the preview opens";
    const fs::path pdf = saved(p, v, "keuringsplan.pdf");
    ASSERT_FALSE(pdf.empty());
    const std::string words = all_words(pdf);
    // The supervisor's lines: the general ones and the one on group 22, not the one on a
    // code no item has; the inspector's lines under each item, then both schedules.
    for (const char* w :
         {"Aandachts- en controlepunten directievoerder", "Controle van de uitzetting",
          "Keuring van de ontgraving", "Aandachts- en controlepunten opzichter",
          "010010 Ontgraven", "010030 Proefsleuven", "Meting van de verdichting",
          "Keuringsschema van de directie", "Keuringsschema van de opzichter"})
        EXPECT_NE(words.find(w), std::string::npos) << w << "\n" << words;
    EXPECT_EQ(words.find("asfalt"), std::string::npos) << words;
    close_preview(p, v, main);
    EXPECT_TRUE(p.running());
    p.menu_item(0, -1); // "Afsluiten", the plan not saved
    p.decline_save_question(5000);
    EXPECT_EQ(p.exit_code(), 0);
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
    const unsigned long dialog = x_screen::window_of(p.pid(), "Afdrukinstellingen", 120000);
    keep(x_screen::settled(), "tariffs-dialog");
    // The list of breakdowns on the page "Tarieven", the row under "Calculatieset:",
    // opened with a click: its third entry, "Uitgesplitst naar bestekspost".
    const QRect box = x_screen::geometry_of(dialog);
    ASSERT_TRUE(x_screen::picked_from_list(
        [&] { x_screen::click(box.left() + 60, box.top() + 84); }, {"Down", "Down", "Return"}))
        << "the list of breakdowns did not open and close";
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
    // The estimate's two tariff lines, each under its tariff with the item it prices: 40
    // hours at the master's 45,00 and 99,75 (95,00 and 5 percent).
    for (const char* line : {R"(T100\s+010010 Ontgraven van proefgrond\s+uur\s+40,00\s+45,00\s+1\.800,00)",
                             R"(T200\s+010010 Ontgraven van proefgrond\s+uur\s+40,00\s+99,75\s+3\.990,00)"})
        EXPECT_TRUE(std::regex_search(first, std::regex(line))) << line << "\n" << first;
    close_preview(p, v, main);
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

// In the ERP mode (`[klant] kramel=1` in the program's INI) the estimate's print menu
// offers "Kostenoverzicht...", whose preview opens on the first business unit of the data
// folder's "bedrijfson".
TEST_F(calc_tariff_road, the_cost_overview_of_the_erp_mode_shows_the_first_unit)
{
    real_program p(run_folder("erp", "[klant]\nkramel=1\n"));
    const unsigned long main = estimate(p);
    ASSERT_NE(main, 0u);
    keep(x_screen::settled(), "erp-estimate");
    // "Kostenoverzicht...", just above "Tarieven in bestek..."; "Bestand" ›
    // "Afdrukvoorbeeld" lies one lower in the ERP mode, under "Tavrik-SAP-exportbestand
    // verzenden...".
    QStringList keys{"alt", ">Down", "Down", "Down", "Down", "Down", "Down", "Down", ">Right"};
    for (int i = 0; i < 8; ++i)
        keys << "Up";
    walk_menu(keys);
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
