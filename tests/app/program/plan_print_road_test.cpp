// The master-data lists in the shipped program as a user prints them: the window
// "Stamgegevens keuringsplan directievoerder" opened from the menu "Stamgegevens" prints
// its standard points through its toolbar's "Afdrukken" into a maximised "Afdrukvoorbeeld"
// numbered "Bladnr. 1 van 1"; once that preview closes, the next print from the window
// opens a new one. On a document, "Bestand" › "Repareren..." shows its log in the memo
// window, whose "Afdrukken" previews that text under its title. Judged from the X server's
// windows and pixels and the PDFs the previews write. The element window's print button
// previews the list of its level through the print dialog. A safety-and-health plan made
// from the risk library prints from "Afdrukvoorbeeld" › "Veiligheids- en
// gezondheidsplan..." on its first section's page; so does that plan with two documents
// and their paragraphs added and typed under "- Overige documenten", from the plan module
// chosen under "Beeld", each part and document numbered on its own under its title, with
// the risk table in the plan. "Registratieformulieren..." prints a document's form 10 in
// its frame, on a document of the older forms and on the shipped forms an administrator
// opens from "Stamgegevens".

#include "print_road.h"
#include "real_program.h"
#include "x_screen.h"

#include "../../opened_document.h"
#include "../../plans/retyped_row.h"
#include "../../platform/printsurface/pdf_tools.h"
#include "../../quiet_content_window.h"
#include "../../titling_plan_window.h"
#include "document/form_versions.h"
#include "document_rows.h"
#include "plans/plans.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "saved_document.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using row_fields = std::map<std::string, xbase::value>;

// A document row appended with its part, key, line number and text, and more fields.
void add_row(xbase::table& t, const std::string& part, const std::string& key, double line,
             const std::string& text, const row_fields& extra = {})
{
    append_document_row(t, part, key, line, text);
    for (const auto& [name, v] : extra)
        t.set(name, v);
}

// The sample document with registration forms of the older kind: the standard data put in
// by Insert › "Registratieformulieren" from the shipped master, as the window's plans insert
// them, and filled in the text cell editor; then form 10 with two entry rows and a text row
// of its text part, stored as version 1 through the program's own store of versions.
void with_registration_forms(const fs::path& document, const fs::path& data)
{
    {
        opened_document opened(document, data);
        // The start sets the workbook forms wherever the data folder holds the master.
        opened.settings.isregistratie2 = true;
        quiet_content_window window;
        titling_plan_window plan_window(opened.s, opened.host, window);
        tarnok::plans plans(opened.s, opened.host, *opened.l, window, plan_window,
                            opened.settings);
        ASSERT_TRUE(plans.invoegenregistratieformulieren());
        xbase::table& t = opened.doc();
        ASSERT_TRUE(retype_row(t, "6005000010", "Projectomschrijving\t: {Dijkverzwaring Lek}", 1));
        ASSERT_TRUE(retype_row(t, "6005000040", "Aannemer\t: {Bouw BV}", 1));
        opened.s.close_all();
    }
    // Form 10's rows as an older program wrote them: no command of this one writes a form
    // after 05 (the insertion keeps only those where the data folder holds the master, and
    // refuses without it) and the conversion of an older document to rich text drops them.
    xbase::session s;
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table& t = s.open(document, "doc", o);
    std::vector<long> form;
    add_row(t, "60", "10", 0, "Registratie meer- en minderwerk");
    form.push_back(t.recno());
    add_row(t, "60", "10001", 1, "Extra grondwerk bij de sleuf",
            {{"eenheid", xbase::value(std::string("m3"))}, {"hoeveelhd", xbase::value(12.5)}});
    form.push_back(t.recno());
    add_row(t, "60", "10002", 1, "Minder bestrating",
            {{"eenheid", xbase::value(std::string("m2"))}, {"hoeveelhd", xbase::value(-4.0)}});
    form.push_back(t.recno());
    add_row(t, "60", "12001", 1, "Afgesproken met [Aannemer]");
    form.push_back(t.recno());
    const fs::path store = document.parent_path() / (document.stem().string() + "versie.bwk");
    tarnok::document::create_form_versions(store);
    tarnok::document::store_form_version(t, form, s.open(store, "versies", o), "10", 1);
}

// Without a document the menu bar is Bestand, Stamgegevens, …
constexpr int stamgegevens_pad = 1, item_elementen = 0, item_directievoerder = 8;
// "Bestand" › "Repareren..." of the sample document; with a document "Invoegen" is the
// fourth pad.
constexpr int item_repareren = 8, insert_pad = 3;
// "Beeld" › "Veiligheids- en gezondheidsplan", after DOR-Ediriv, Calculatie and the
// administration.
constexpr int view_pad = 2, item_vg_module = 3;

// The text of each page of a PDF's text (pages end in a form feed).
std::vector<std::string> pages_of(const std::string& printed)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t ff; (ff = printed.find('\f', from)) != std::string::npos; from = ff + 1)
        out.push_back(printed.substr(from, ff - from));
    if (from < printed.size()) out.push_back(printed.substr(from));
    return out;
}

// The rows of `r` with a dark run of at least `length` pixels: the rules of a frame.
int long_rules(const QImage& img, const QRect& r, int length)
{
    int rules = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int run = 0, longest = 0;
        for (int x = r.left(); x <= r.right(); ++x) {
            run = qGray(img.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= length) ++rules;
    }
    return rules;
}

// The caption of the n-th (from 0) radio button of the print dialog's list of forms, found
// as the n-th line of text beside the buttons; null when too few show.
QPoint form_option(const QImage& shown, const QRect& dialog, int n)
{
    const QRect captions(dialog.left() + 40, dialog.top() + 40, 260, dialog.height() - 100);
    const auto found = screen_judge::text_bands(shown, captions);
    if (int(found.size()) <= n) return {};
    const screen_judge::band& b = found[std::size_t(n)];
    return {dialog.left() + 100, (b.top + b.bottom) / 2};
}

class plan_print_road : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_sample_folders(data, settings);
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
    unsigned long started(bool with_document = false,
                          const std::function<void(const fs::path&)>& prepare = {})
    {
        QStringList args{QString::fromStdString("INI=" + ini.string())};
        if (with_document) {
            const fs::path document = sample_document_in(work);
            if (prepare) prepare(document);
            args.prepend("docs/voorbeeld.bst");
        }
        if (!p.start(TARNOK_PROGRAM, args, work)) return 0;
        if (with_document && !p.document_shown("voorbeeld")) return 0;
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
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

    // The preview's "PDF" writes what it shows to `name` in the work folder;
    // the text of the file, empty when none came.
    std::string pdf_of_preview(unsigned long preview, const std::string& name)
    {
        const QRect at = x_screen::geometry_of(preview);
        const QImage shown = preview_drawn(at);
        if (!click_preview_button(shown, at, "PDF")) return {};
        if (!p.window_shown("Afdruk opslaan als pdf-bestand")) return {};
        p.answer_file_dialog("Afdruk opslaan als pdf-bestand", work / name);
        const fs::path pdf = written_file(work, name, 120000);
        if (pdf.empty()) return {};
        // Its pages are counted once it is written to its end.
        eventually([&] { return !pdf_tools::info(pdf.string())["Pages"].empty(); }, 60000);
        pages = std::atoi(pdf_tools::info(pdf.string())["Pages"].c_str());
        return pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
    }

    // "Afdrukvoorbeeld" › "Veiligheids- en gezondheidsplan..." (the plan module's one entry,
    // the first of the bestek's) and the dialog's "Afdrukken"; the preview's window,
    // 0 when the dialog or the preview did not show.
    unsigned long plan_preview(const char* dialog_shot, const char* preview_shot)
    {
        print_preview_entry(0);
        if (!p.keyboard_in("Afdrukinstellingen")) return 0;
        keep_shot(x_screen::settled(), dialog_shot);
        x_screen::press({"Return"}); // "Afdrukken"
        if (!p.window_shown("Afdrukvoorbeeld")) return 0;
        const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
        keep_shot(preview_drawn(x_screen::geometry_of(preview)), preview_shot);
        return preview;
    }

    // "Afdrukvoorbeeld" › "Registratieformulieren..." (the last of the bestek's print menu),
    // form 10 (the second of the dialog's list, below "Standaardgegevens") clicked and
    // printed: the text of its PDF, its preview in `preview`; empty, with a failure, when a
    // step did not show.
    std::string form_10_printed(const char* shot, unsigned long& preview)
    {
        // "Registratieformulieren..." closes the bestek's print menu.
        print_preview_entry(-1);
        if (!p.keyboard_in("Afdrukinstellingen")) {
            ADD_FAILURE() << "the print dialog did not open";
            return {};
        }
        const unsigned long dialog = x_screen::window_of(p.pid(), "Afdrukinstellingen", 120000);
        // The form's radio button: the second of the list, below "Standaardgegevens".
        const QRect d = x_screen::geometry_of(dialog);
        const QImage asked = x_screen::settled_when(
            [&](const QImage& now) { return !form_option(now, d, 1).isNull(); }, 60000);
        keep_shot(asked, (std::string(shot) + "_dialog").c_str());
        const QPoint option = form_option(asked, d, 1);
        if (option.isNull()) {
            ADD_FAILURE() << "no list of forms found";
            return {};
        }
        // The program takes the click before the key: Return prints the form clicked.
        x_screen::click(option.x(), option.y());
        keep_shot(x_screen::settled(), (std::string(shot) + "_chosen").c_str());
        x_screen::press({"Return"});
        if (!p.window_shown("Afdrukvoorbeeld")) {
            ADD_FAILURE() << "the preview did not open";
            return {};
        }
        preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
        const QRect at = x_screen::geometry_of(preview);
        const QRect area(at.left(), at.top() + 45, at.width(), at.height() - 70);
        // Judged once the preview shows its page.
        const QImage shown = x_screen::settled_when(
            [&](const QImage& now) { return preview_page(now, area).height() > 100; }, 60000);
        keep_shot(shown, (std::string(shot) + "_preview").c_str());
        // The frame's top and foot and the table's rules run across most of the page (the
        // frame itself is what the page's white is found within).
        const QRect inside = preview_page(shown, area);
        EXPECT_GT(inside.height(), 100) << "a page is shown";
        EXPECT_GE(long_rules(shown, area, inside.width() * 9 / 10), 3) << "no frame shown";

        return pdf_of_preview(preview, std::string(shot) + ".pdf");
    }

    // Form 10 printed on one page: its heading, `texts`, the frame's version line, no page
    // number, and the version the dialog offers first, the form's current one (1).
    void expect_form_10(const std::string& printed, const std::vector<std::string>& texts)
    {
        EXPECT_EQ(pages, 1) << printed;
        std::vector<std::string> all = texts;
        for (const char* fixed :
             {"REGISTRATIE MEER- EN MINDERWERK (RMM)", "D.01", "Versie 1.0/13-08-2003"})
            all.push_back(fixed);
        for (const std::string& shown_text : all)
            EXPECT_NE(printed.find(shown_text), std::string::npos) << shown_text << "\n"
                                                                   << printed;
        EXPECT_EQ(printed.find("Bladnr."), std::string::npos) << printed;
        const std::size_t version = printed.find("Volgnummer");
        ASSERT_NE(version, std::string::npos) << printed;
        EXPECT_EQ(printed.substr(printed.find_first_not_of(' ', version + 10), 2), "1\n")
            << printed;
    }

    // The window `form` once its toolbar shows at least `buttons` pictures; the last shot
    // when it did not within 60 s.
    static QImage toolbar_drawn(unsigned long form, std::size_t buttons)
    {
        const QRect w = x_screen::geometry_of(form);
        return x_screen::settled_when(
            [&](const QImage& now) {
                return ink_runs(now, w.top() + 4, w.top() + 26, w.left(), w.right(), 6).size() >=
                       buttons;
            },
            60000);
    }
    // The window's toolbar "Afdrukken" (its last picture) clicked; the preview's window.
    unsigned long print_from(unsigned long form, const char* shot)
    {
        const QRect w = x_screen::geometry_of(form);
        const QImage img = toolbar_drawn(form, 5);
        const auto buttons = ink_runs(img, w.top() + 4, w.top() + 26, w.left(), w.right(), 6);
        if (buttons.size() < 5) return 0;
        x_screen::click(buttons.back().first + 8, w.top() + 15);
        if (!p.window_shown("Afdrukvoorbeeld")) return 0;
        const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
        keep_shot(preview_drawn(x_screen::geometry_of(preview)), shot);
        return preview;
    }
    // "Invoegen" › "Veiligheids- en gezondheidsplan" (before the inspection plan and
    // "Registratieformulieren") › its generation, or the menu `pad` › its n-th item; the
    // screen once the document area shows the module.
    QImage module_shown(const std::function<void()>& choose)
    {
        const QImage before = x_screen::settled();
        choose();
        const QRect area(0, 120, before.width(), before.height() - 160);
        return x_screen::changed_from(before, area, 0.01, 60000);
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
        x_screen::window_of(p.pid(), "Stamgegevens keuringsplan directievoerder", 60000);
    ASSERT_NE(form, 0u) << "the menu item opened no window";
    keep_shot(toolbar_drawn(form, 5), "plan_print_window");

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
    // The sample's own points, with the main code of the last.
    EXPECT_NE(page.find("Controle van de uitzetting"), std::string::npos) << page;
    EXPECT_NE(page.find("Keuring van de asfaltverharding"), std::string::npos) << page;
    EXPECT_NE(page.find("3130"), std::string::npos) << page;

    ASSERT_TRUE(preview_closed(preview));
    // The closed preview is released: the next print makes a new one.
    x_keyboard::focus(form);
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
    const unsigned long dialog = x_screen::window_of(p.pid(), "Bestek repareren", 120000);
    ASSERT_TRUE(x_screen::has_keyboard(dialog, 60000)) << "the repair dialog takes no keys";
    keep_shot(x_screen::settled(), "repair_dialog");
    x_screen::press({"Return"}); // "OK" with the general repair ticked
    // The memo window takes the dialog's title.
    unsigned long memo = 0;
    ASSERT_TRUE(eventually(
        [&] {
            memo = x_screen::window_of(p.pid(), "Bestek repareren", 0);
            return memo != 0 && memo != dialog;
        },
        60000))
        << "no log shown";
    const QRect w = x_screen::geometry_of(memo);
    // Its toolbar drawn: the buttons' ink.
    const QImage log = x_screen::settled_when(
        [&](const QImage& now) {
            return ink_runs(now, w.top() + 4, w.top() + 26, w.left(), w.right(), 6).size() >= 3;
        },
        60000);
    keep_shot(log, "repair_log");
    // "Sluiten", "Opslaan", "Afdrukken".
    const auto buttons = ink_runs(log, w.top() + 4, w.top() + 26, w.left(), w.right(), 6);
    ASSERT_GE(buttons.size(), 3u);
    x_screen::click(buttons.back().first + 8, w.top() + 15);
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the memo's print opened no preview";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
    keep_shot(preview_drawn(x_screen::geometry_of(preview)), "repair_log_preview");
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
    EXPECT_TRUE(gone(p.pid(), "Bestek repareren")) << "Escape left the log open";
    end_from(main);
}

TEST_F(plan_print_road, the_element_window_prints_the_list_of_its_level)
{
    // Beside the sample heading's LF, a CR and a CR LF in the texts of two tariffs: each
    // mark ends a printed line.
    {
        xbase::session s;
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = s.open(data / "_element.dbf", "tari", o);
        for (t.go_top(); !t.eof(); t.skip()) {
            const std::string number = text::rtrim(t.get("nummer").as_string());
            if (number == "T200")
                t.set("opmerking", xbase::value(std::string("Hydraulische kraan\r20 ton")));
            if (number == "T300")
                t.set("opmerking", xbase::value(std::string("Zand 0/2 mm,\r\ngeleverd")));
            t.flush();
        }
    }
    const unsigned long main = started();
    ASSERT_NE(main, 0u);
    p.menu_item(stamgegevens_pad, item_elementen);
    const unsigned long form = x_screen::window_of(p.pid(), "Stamgegevens elementen", 60000);
    ASSERT_NE(form, 0u) << "the menu item opened no window";
    const QRect w = x_screen::geometry_of(form);
    const QImage img = toolbar_drawn(form, 7);
    keep_shot(img, "elements_window");
    // … "Zoeken", "Afdrukken" | "Kopiëren".
    const auto buttons = ink_runs(img, w.top() + 4, w.top() + 26, w.left(), w.right(), 6);
    ASSERT_GE(buttons.size(), 7u);
    x_screen::click(buttons[buttons.size() - 2].first + 8, w.top() + 15);
    ASSERT_TRUE(p.keyboard_in("Afdrukinstellingen")) << "the print dialog opens";
    keep_shot(x_screen::settled(), "elements_dialog");
    x_screen::press({"Return"}); // "Afdrukken"
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the preview opens";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000);
    keep_shot(preview_drawn(x_screen::geometry_of(preview)), "elements_preview");
    const std::string printed = pdf_of_preview(preview, "elementen.pdf");
    ASSERT_FALSE(printed.empty()) << "no PDF written";
    EXPECT_NE(printed.find("Bladnr. 1 van " + std::to_string(pages)), std::string::npos)
        << printed;
    // The level's elements of the sample data, under the list's title.
    EXPECT_NE(printed.find("Overzicht elementen"), std::string::npos) << printed;
    for (const char* element : {"T100", "Grondwerker", "T200", "T300"})
        EXPECT_NE(printed.find(element), std::string::npos) << element << "\n" << printed;
    const struct
    {
        const char *first, *second;
    } broken[] = {{"Tarieven", "van het voorbeeldbedrijf"},
                  {"Hydraulische kraan", "20 ton"},
                  {"Zand 0/2 mm,", "geleverd"}};
    for (const auto& b : broken) {
        const std::size_t at = printed.find(b.first);
        ASSERT_NE(at, std::string::npos) << b.first << "\n" << printed;
        const std::size_t end = printed.find('\n', at);
        const std::string line = printed.substr(at, end - at);
        EXPECT_EQ(line.find(b.second), std::string::npos) << line << ": one line";
        const std::size_t next_end = printed.find('\n', end + 1);
        EXPECT_NE(printed.substr(end + 1, next_end - end - 1).find(b.second), std::string::npos)
            << b.second << " not on the next line\n"
            << printed;
    }
    // Under the title the print date alone: no clock digits run into it.
    std::smatch date;
    const std::string header = printed.substr(printed.find("Overzicht elementen"));
    ASSERT_TRUE(std::regex_search(header, date, std::regex(R"((\d\d-\d\d-\d{4})(\S*))")))
        << printed;
    EXPECT_EQ(date[2].str(), "") << date[0].str();

    ASSERT_TRUE(preview_closed(preview));
    end_from(main);
}

TEST_F(plan_print_road,
       the_safety_plan_prints_the_sections_of_the_sample_templates_from_the_print_menu)
{
    const unsigned long main = started(true);
    ASSERT_NE(main, 0u);
    // "Invoegen" › "Veiligheids- en gezondheidsplan" (before the inspection plan and
    // "Registratieformulieren") › its generation: the plan module shows.
    const QStringList keys = menu_keys(insert_pad, -3) << ">Return"
                                                       << "Return";
    keep_shot(module_shown([&] { walk_menu(keys); }), "vg_plan_module");
    x_keyboard::focus(main);
    const unsigned long preview = plan_preview("vg_dialog", "vg_preview");
    ASSERT_NE(preview, 0u) << "the print dialog showed no preview";
    EXPECT_FALSE(
        toolbar_button(x_screen::settled(), x_screen::geometry_of(preview), "kelm_excel.bmp"))
        << "the plan offers no spreadsheet output";
    const std::string printed = pdf_of_preview(preview, "vgplan.pdf");
    ASSERT_FALSE(printed.empty()) << "no PDF written";
    // The generation took the sample's design-phase templates and risk library: one page
    // for each of the notice, the plan and the file, each numbered from 1 and followed by
    // its contents page (the dialog's "Inhoudsopgave afdrukken" is ticked) naming its
    // paragraphs, unnumbered; the template's row kept out of documents is not there; the
    // plan's risk table holds the design phase's risk under each item, the execution
    // phase's risks are left out.
    const std::vector<std::string> page_texts = pages_of(printed);
    ASSERT_EQ(int(page_texts.size()), pages);
    ASSERT_EQ(pages, 6) << printed;
    const struct
    {
        const char *title, *text;
        std::vector<std::string> entries;
    } sections[] = {
        {"Kennisgevingsformulier",
         "Voorafgaande kennisgeving aan de Arbeidsinspectie",
         {"1 Melding vooraf"}},
        {"Veiligheids- en gezondheidsplan (Ontwerpfase)",
         "De coördinator bespreekt het plan",
         {"1 Algemeen", "2.3.2 Overleg"}},
        {"Dossier (Ontwerpfase)", "Het dossier bevat de tekeningen", {"2 Tekeningen"}}};
    for (int n = 0; n < 3; ++n) {
        const std::string& body = page_texts[std::size_t(2 * n)];
        const std::string& contents = page_texts[std::size_t(2 * n + 1)];
        EXPECT_NE(body.find(sections[n].title), std::string::npos) << n << "\n" << body;
        EXPECT_NE(body.find(sections[n].text), std::string::npos) << n << "\n" << body;
        EXPECT_NE(body.find("Bladnr. 1"), std::string::npos) << n << "\n" << body;
        EXPECT_EQ(contents.find("Bladnr."), std::string::npos) << n << "\n" << contents;
        for (const std::string& entry : sections[n].entries) {
            const std::string words = entry.substr(entry.find(' ') + 1);
            // The paragraph's own title stands in capitals over its text.
            std::string heading = words;
            for (char& c : heading)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_NE(body.find(heading), std::string::npos) << entry << "\n" << body;
            std::smatch line;
            EXPECT_TRUE(std::regex_search(
                contents, line,
                std::regex(entry.substr(0, entry.find(' ')) + R"(\s+)" + words + R"(\s+1\n)")))
                << entry << "\n"
                << contents;
        }
    }
    EXPECT_EQ(printed.find("alleen voor de stamgegevens"), std::string::npos) << printed;
    const std::string& plan = page_texts[2];
    const std::size_t heading = plan.find("Bestekspost 010020");
    ASSERT_NE(heading, std::string::npos) << plan;
    EXPECT_NE(plan.find("Kabels en leidingen in het trac", heading), std::string::npos) << plan;
    EXPECT_NE(plan.find("Ligging van kabels en leidingen opvragen", heading), std::string::npos)
        << plan;
    for (const char* other : {"Instorten van de sleuf", "Instorten van de ontgraving"})
        EXPECT_EQ(printed.find(other), std::string::npos) << other << "\n" << printed;

    ASSERT_TRUE(preview_closed(preview));
    end_from(main);
}

TEST_F(plan_print_road, a_plan_with_its_parts_prints_from_the_plan_module_first_section_first)
{
    const unsigned long main = started(true);
    ASSERT_NE(main, 0u);
    // "Invoegen" › "Veiligheids- en gezondheidsplan" › its generation for the design phase.
    const QStringList keys = menu_keys(insert_pad, -3) << ">Return"
                                                       << "Return";
    keep_shot(module_shown([&] { walk_menu(keys); }), "vg_exec_generated");
    x_keyboard::focus(main);
    // The structure pane's node of the plan brings its parts to the top.
    const QImage generated = x_screen::settled();
    x_screen::click(140, 320);
    keep_shot(x_screen::changed_from(generated, QRect(240, 110, 760, 480), 0.01), "vg_exec_parts");
    // Two documents under "- Overige documenten", each with a paragraph, as a user adds
    // them: a double click on a row of part 48 asks for a new document (on the part's title)
    // or a paragraph of the document (on its title), and the caret stands at the start of
    // the new title; Return goes on to the text line below it.
    auto typed = [](const std::string& text) {
        x_screen::run("xdotool", {"type", "--delay", "60", QString::fromStdString(text)});
    };
    // A paragraph's number is typed into the dialog ("1" the document's first).
    auto added = [&](int y, const std::string& paragraph, const char* shot) {
        const QImage before = x_screen::settled();
        x_screen::double_click(330, y);
        if (!p.keyboard_in("Nieuw document of paragraaf", 60000)) return false;
        if (!paragraph.empty()) typed(paragraph);
        x_screen::press({"Return"});
        if (!gone(p.pid(), "Nieuw document of paragraaf")) return false;
        keep_shot(x_screen::changed_from(before, QRect(240, y, 760, 200), 0.01, 60000), shot);
        return true;
    };
    // The rows stand 15 pixels apart: the part's title, a blank row of each document and
    // paragraph before its title, and a text line below each title.
    constexpr int others_row = 358, row_height = 15;
    for (int n = 1; n <= 2; ++n) {
        const std::string chapter = "0" + std::to_string(n);
        // Document 01 takes six rows (with its paragraph) above the second.
        const int document_row = others_row + row_height * (2 + 6 * (n - 1));
        ASSERT_TRUE(added(others_row, "", "vg_new_document")) << "no new document " << n;
        typed("Bijlage " + chapter + " ");
        // What is typed shows before the next click moves the caret.
        x_screen::settled();
        ASSERT_TRUE(added(document_row, "1", "vg_new_paragraph")) << "no paragraph in " << n;
        typed("Inhoud bijlage " + chapter);
        x_screen::press({"Return"});
        typed("Tekst van bijlage " + chapter);
        x_screen::settled();
    }
    keep_shot(x_screen::settled(), "vg_documents_typed");
    keep_shot(module_shown([&] { p.menu_item(view_pad, item_vg_module); }), "vg_parts_module");
    x_keyboard::focus(main);
    const unsigned long preview = plan_preview("vg_parts_dialog", "vg_parts_preview");
    ASSERT_NE(preview, 0u) << "the print dialog showed no preview";
    const QRect at = x_screen::geometry_of(preview);
    const QRect area(at.left(), at.top() + 45, at.width(), at.height() - 70);
    // A portrait page with text on it shows first; judged once its text shows. The page's
    // white is found from the middle down, where a line of text across the middle stops
    // it: the text is looked for from the top of the area.
    auto text_on = [&](const QImage& img) {
        const QRect page = preview_page(img, area);
        const QRect columns(page.left() + 4, area.top(), page.width() - 8,
                            page.bottom() - 4 - area.top());
        return page.height() > 100 ? screen_judge::text_bands(img, columns).size()
                                   : std::size_t(0);
    };
    const QImage shown =
        x_screen::settled_when([&](const QImage& now) { return text_on(now) >= 3; }, 60000);
    const QRect page = preview_page(shown, area);
    EXPECT_GT(page.height(), page.width()) << "a portrait page";
    EXPECT_GE(text_on(shown), 3u) << "the page shows no text";

    const std::string printed = pdf_of_preview(preview, "vgdelen.pdf");
    ASSERT_FALSE(printed.empty()) << "no PDF written";
    const std::vector<std::string> page_texts = pages_of(printed);
    ASSERT_EQ(int(page_texts.size()), pages);
    // Every part and chapter a section of one page, each with its contents page behind it.
    ASSERT_EQ(pages, 10) << printed;
    const struct
    {
        const char *title, *text;
    } sections[] = {
        {"Kennisgevingsformulier", "Voorafgaande kennisgeving aan de Arbeidsinspectie"},
        {"Veiligheids- en gezondheidsplan (Ontwerpfase)", "De coördinator bespreekt het plan"},
        {"Dossier (Ontwerpfase)", "Het dossier bevat de tekeningen"},
        {"BIJLAGE 01 NIEUW DOCUMENT (Ontwerpfase)", "Tekst van bijlage 01"},
        {"BIJLAGE 02 NIEUW DOCUMENT (Ontwerpfase)", "Tekst van bijlage 02"}};
    for (int n = 0; n < 5; ++n) {
        const std::string& body = page_texts[std::size_t(2 * n)];
        const std::string& contents = page_texts[std::size_t(2 * n + 1)];
        EXPECT_NE(body.find(sections[n].title), std::string::npos) << n << "\n" << body;
        EXPECT_NE(body.find(sections[n].text), std::string::npos) << n << "\n" << body;
        // Numbered from 1 in every section; whether the total follows ("van n") is the
        // layout's stored choice.
        EXPECT_TRUE(body.find("Bladnr. 1\n") != std::string::npos ||
                    body.find("Bladnr. 1 van ") != std::string::npos)
            << n << "\n"
            << body;
        EXPECT_EQ(contents.find("Bladnr."), std::string::npos) << n << "\n" << contents;
    }
    // A document's section under its title as typed (the window stores a title in
    // capitals), of the plan's phase, with its paragraph in its contents.
    EXPECT_NE(page_texts[7].find("INHOUD BIJLAGE 01"), std::string::npos) << page_texts[7];
    // The plan's risk table in the place of its paragraph: the item's heading and the
    // design phase's risk with its rows; the execution phase's risk left out.
    const std::string& plan = page_texts[2];
    const std::size_t heading = plan.find("Bestekspost 010020");
    ASSERT_NE(heading, std::string::npos) << plan;
    EXPECT_LT(plan.find("ALGEMEEN"), heading) << plan;
    std::size_t at_row = heading;
    for (const char* row : {"Kabels en leidingen in het trac", "Ligging van kabels en leidingen",
                            "Opdrachtgever", "Met de netbeheerders"}) {
        const std::size_t found = plan.find(row, at_row);
        EXPECT_NE(found, std::string::npos) << row << "\n" << plan;
        if (found != std::string::npos) at_row = found;
    }
    for (const char* label :
         {"Risico", "Maatregel", "Verantwoordelijke", "Overleggen met", "Opmerking"})
        EXPECT_NE(plan.find(label, heading), std::string::npos) << label << "\n" << plan;
    EXPECT_EQ(printed.find("Instorten van de sleuf"), std::string::npos) << printed;
    // The plan's contents list names its paragraphs on the section's page.
    EXPECT_NE(page_texts[3].find("Algemeen"), std::string::npos) << page_texts[3];

    ASSERT_TRUE(preview_closed(preview));
    end_from(main);
}

TEST_F(plan_print_road, registration_form_10_prints_in_its_frame_from_the_print_menu)
{
    const unsigned long main = started(
        true, [this](const fs::path& document) { with_registration_forms(document, data); });
    ASSERT_NE(main, 0u);
    unsigned long preview = 0;
    const std::string printed = form_10_printed("forms", preview);
    ASSERT_FALSE(printed.empty()) << "no PDF written";
    // The standard data, the entry rows with their signs, the text part with its
    // placeholder filled.
    expect_form_10(printed, {"Dijkverzwaring Lek", "Extra grondwerk bij de sleuf", "12,50",
                             "Minder bestrating", "-4,00", "Afgesproken met Bouw BV"});
    ASSERT_TRUE(preview_closed(preview));
    end_from(main);
}

} // namespace

namespace {

// An administrator ("beheerder") opens the shipped forms as a document from the master-data
// menu; an entry added to form 10 with Ctrl+Insert and its unit typed prints with the
// shipped one and its description, under the standard data.
TEST_F(plan_print_road, the_shipped_forms_print_their_form_10_from_the_administrators_window)
{
    std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                       << "\ndefault=" << settings.string()
                       << "\n[formulieren]\nstamgegevens=1\nbeheerder=1\n";
    const unsigned long main = started();
    ASSERT_NE(main, 0u);
    // "Stamgegevens" › "Basis registratieformulieren" (before the cost centres and kinds).
    p.menu_item(stamgegevens_pad, -3);
    ASSERT_TRUE(p.document_shown("registratieformulieren")) << "the forms open as a document";
    keep_shot(x_screen::settled(), "master_forms");
    // Form 10's entry stands on the fourth row from the bottom of the shown document, below
    // the tail headings the open gives part 22; the new entry opens below it, its unit in
    // the column "Eenheid".
    const QImage before = x_screen::settled();
    x_screen::click(400, 538);
    x_screen::press({"ctrl+Insert"});
    const QRect below(240, 546, 760, 14);
    x_screen::changed_from(before, below, 0.01, 60000);
    x_screen::press({"Return"});
    x_screen::click(745, 553);
    x_screen::settled();
    x_screen::run("xdotool", {"type", "--delay", "60", "m2"});
    x_screen::press({"Return"});
    keep_shot(x_screen::settled(), "master_added");

    unsigned long preview = 0;
    const std::string printed = form_10_printed("master_forms", preview);
    ASSERT_FALSE(printed.empty()) << "no PDF written";
    // The standard data under the head fields' captions, the shipped entry with its
    // description, unit and quantity, and the added one with its unit.
    expect_form_10(printed, {"Reconstructie Dorpsstraat", "2026-014", "100010",
                             "Extra ontgraven bij de kruising", "m3", "25,00", "100020", "m2"});
    ASSERT_TRUE(preview_closed(preview));
    end_from(main);
}

} // namespace
