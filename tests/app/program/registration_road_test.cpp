// Linked documents and registration workbooks in the shipped program as a user meets
// them: Insert › "Document..." links a chosen file, whose node then shows in the structure
// pane; Delete on the node removes it after a question; "Afdrukken..." on it hands it to
// CUPS's print command (a recording stand-in on the program's path), and so does the print
// dialog's page "Documenten" after the report, offered on paper only; a workbook form
// chosen in the picker shows as a version node; on a document of the older forms the
// version box lists the stored versions and brings the picked one back. With the sample's
// own forms and templates a start notice is made and filled, and "Afdrukken..." on its
// version node prints a filled scratch copy through LibreOffice and the print command
// (recording stand-ins). Judged from the X server's pixels, the saved file, the files
// written and what the print command was given.

#include "../../platform/printsurface/pdf_tools.h"
#include "platform/printsurface/print_stand_ins.h"
#include "print_road.h"
#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "temp_listing.h"
#include "x11/user_session.h"
#include "x_screen.h"

#include "document/form_versions.h"
#include "platform/office/named_cells.h"
#include "platform/office/workbook_reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A step that goes through LibreOffice (the form's named cells are looked up there first):
// a LibreOffice started on a loaded machine can take minutes.
constexpr int office_wait = 300000;

namespace fs = std::filesystem;

// The bands of rows of `r` holding a pixel of the entries' green (numbers and quantities of
// the registration forms).
std::vector<screen_judge::band> green_bands(const QImage& img, const QRect& r)
{
    std::vector<screen_judge::band> out;
    bool in = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        bool ink = false;
        for (int x = r.left(); x <= r.right() && !ink; ++x) {
            const QColor c = img.pixelColor(x, y);
            ink = c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        }
        if (ink && !in) out.push_back({y, y});
        if (ink) out.back().bottom = y;
        in = ink;
    }
    return out;
}

// The items of an opened list: the rows where `opened` differs from `before` in the
// columns `x0`..`x1` are the list; within it the bands of rows that hold a pixel unlike
// the row's first (a digit on its background; the border rows are one colour).
std::vector<screen_judge::band> list_items(const QImage& before, const QImage& opened, int x0,
                                           int x1, int top, int bottom)
{
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = x0; x <= x1; ++x)
            if (before.pixel(x, y) != opened.pixel(x, y)) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    std::vector<screen_judge::band> out;
    bool in = false;
    for (int y = first; first >= 0 && y <= last; ++y) {
        const QColor back = opened.pixelColor(x0, y);
        bool ink = false;
        for (int x = x0 + 1; x <= x1 && !ink; ++x) {
            const QColor c = opened.pixelColor(x, y);
            ink = std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) +
                      std::abs(c.blue() - back.blue()) >
                  120;
        }
        if (ink && !in) out.push_back({y, y});
        if (ink) out.back().bottom = y;
        in = ink;
    }
    return out;
}

// The print stand-ins first on the path while the test runs.
struct print_on_path
{
    explicit print_on_path(const fs::path& folder) : record(folder), path(qgetenv("PATH"))
    {
        qputenv("PATH", QByteArray::fromStdString((folder / "bin").string()) + ":" + path);
    }
    print_on_path(const print_on_path&) = delete;
    print_on_path& operator=(const print_on_path&) = delete;
    ~print_on_path() { qputenv("PATH", path); }
    print_test::print_stand_ins record;
    QByteArray path;
};

// The text of the cell a workbook's defined name `name` points at; empty when there is none.
std::string named_cell(const fs::path& workbook, const std::string& name)
{
    const auto names = office::defined_names(workbook);
    const auto sheet = office::read_first_sheet(workbook, nullptr);
    if (!names || !sheet) return {};
    for (const office::defined_name& n : *names) {
        if (n.name != name || n.areas.empty()) continue;
        const auto row = std::size_t(n.areas[0].first_row);
        const auto column = std::size_t(n.areas[0].first_column);
        if (row < sheet->rows.size() && column < sheet->rows[row].size())
            return text::rtrim(sheet->rows[row][column].text);
    }
    return {};
}

// Whether the row bands `a` of `ia` and `b` of `ib` show the same pixels in the columns
// `x0`..`x1`.
bool same_row(const QImage& ia, const screen_judge::band& a, const QImage& ib,
              const screen_judge::band& b, int x0, int x1)
{
    if (a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = x0; x <= x1; ++x)
            if (ia.pixel(x, a.top + y) != ib.pixel(x, b.top + y)) return false;
    return true;
}

// The right end, from the dialog at `at`'s left, of the captions in its row of tabs.
int tabs_end(const QImage& img, const QRect& at)
{
    const auto runs =
        screen_judge::ink_runs(img, at.top() + 14, at.top() + 30, at.left(), at.right() - 4, 12);
    return runs.empty() ? 0 : runs.back().second - at.left();
}

class registration_road : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_sample_folders(data, settings);
        // The document folder of its own: copies of registration forms go nowhere else.
        fs::create_directories(documents);
        std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                           << "\ndefault=" << settings.string()
                           << "\nbestek=" << documents.string() << "\n";
        fs::create_directories(work);
        document = sample_document_in(work);
    }
    void keep_shot(const QImage& img, const char* name)
    {
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            img.save(QString("%1/%2.png").arg(keep, name));
    }
    // The saved document's references by their numbers, each one's pieces joined.
    std::map<std::string, std::string> saved_references()
    {
        xbase::session s;
        xbase::open_options ro;
        ro.read_only = true;
        xbase::table& t = s.open(table_of(document), "doc", ro);
        std::map<std::string, std::string> out;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("bestekdeel").as_string()) == "03" &&
                text::rtrim(t.get("indicatief").as_string()) == "DC")
                out[text::alltrim(t.get("hoofdcode").as_string())] +=
                    text::padr(t.get("tekst").as_string(), 100);
        for (auto& [number, reference] : out)
            reference = text::rtrim(reference);
        return out;
    }
    // The saved document's reference rows, their pieces joined.
    std::string saved_reference()
    {
        std::string out;
        for (const auto& [number, reference] : saved_references())
            out += reference;
        return out;
    }

    // The program started on the sample document, its main window focused.
    void start_on_sample()
    {
        ASSERT_TRUE(p.start(TARNOK_PROGRAM,
                            {"docs/voorbeeld.bst", QString::fromStdString("INI=" + ini.string())},
                            work));
        ASSERT_TRUE(p.document_shown("voorbeeld"));
        x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    }

    // `file` linked through Insert › "Document...".
    void link(const fs::path& file)
    {
        p.menu_item(3, 8); // "Document..."
        p.answer_file_dialog("Kies een document", file);
        EXPECT_TRUE(gone(p.pid(), "Kies een document")) << "the file dialog stays";
    }

    // The program started on the sample document, `file` linked through Insert ›
    // "Document..." and the pane's "Documenten" opened; the screen before it was opened.
    QImage start_and_link(const fs::path& file)
    {
        start_on_sample();
        link(file);
        const QImage linked = x_screen::settled();
        keep_shot(linked, "document_linked");
        // "Documenten", the pane's last node, opened: the file's node shows below it.
        x_screen::click(36, 338);
        x_screen::changed_from(linked, below, 0.02, 60000);
        return linked;
    }

    // The question "Document verwijderen" answered Yes: the node gone from the pane (as
    // before `linked` was opened), the reference from the saved document; the file stays.
    void expect_removed(const QImage& linked, const fs::path& letter)
    {
        ASSERT_TRUE(p.keyboard_in("Document verwijderen")) << "nothing asked";
        keep_shot(x_screen::settled(), "document_remove_asked");
        x_screen::press({"Return"});
        EXPECT_TRUE(gone(p.pid(), "Document verwijderen")) << "the question stays";
        const QImage removed = x_screen::back_to(linked, below, 0.02, 60000);
        keep_shot(removed, "document_removed");
        EXPECT_LT(screen_judge::changed_share(linked, removed, below), 0.02)
            << "the document node stays";
        EXPECT_EQ(p.end(), 0);
        EXPECT_EQ(saved_reference(), "");
        EXPECT_TRUE(fs::exists(letter));
    }

    // The sample's forms inserted and, from the picker's "gereedmelding" and "startmelding",
    // the second chosen by a key; fails unless the start notice's copy comes.
    void make_sample_start_notice()
    {
        const QImage sample = x_screen::settled();
        p.menu_item(3, -1); // "Registratieformulieren"
        const QImage forms = x_screen::changed_from(sample, pane_end, 0.01, 60000);
        keep_shot(forms, "sample_forms_inserted");
        ASSERT_TRUE(x_screen::popup_after([] { x_screen::click(140, 338, 3); })) << "no node menu";
        x_screen::press({"Down"});
        x_screen::press({"Return"}); // "Registratieformulier invoegen..."
        ASSERT_TRUE(p.keyboard_in("Registratieformulier invoegen")) << "no picker";
        keep_shot(x_screen::changed_from(forms, QRect(355, 142, 290, 12), 0.02, 60000),
                  "sample_picker");
        x_screen::click(420, 148);
        x_screen::press({"Down"});
        x_screen::press({"Return"});
        ASSERT_TRUE(eventually([&] { return fs::exists(start_notice()); }, 60000))
            << "no start notice";
    }
    fs::path start_notice() const
    {
        return documents / "Registratieformulieren" / "voorbeeld startmelding v001.xlsx";
    }

    // The sample as a document of the older forms leaves it: the forms' heading and the
    // head of form 10 with two entries (quantities 12,5 and 3). This program makes no forms
    // of that kind any more (its forms are workbooks), so the rows are those an older one
    // wrote. Then, through the program's own store of versions, version 1 of them; then
    // the second entry gone and the first's quantity 7, stored as version 2 on screen.
    void older_forms_document()
    {
        xbase::session s;
        xbase::open_options exclusive;
        exclusive.mode = xbase::open_mode::exclusive;
        xbase::table& t = s.open(document, "doc", exclusive);
        auto add = [&](const char* key, double line, double quantity) {
            t.append_blank();
            t.set("bestekdeel", xbase::value("60"));
            t.set("indicatief", xbase::value(key));
            t.set("regelnr", xbase::value(line));
            t.set("hoeveelhd", xbase::value(quantity));
            t.flush();
            return t.recno();
        };
        add("", 0, 0);
        const long head = add("10", 0, 0);
        const long entry = add("10100000", 1, 12.5);
        const long second = add("10100010", 1, 3);

        const fs::path store = document.parent_path() / (document.stem().string() + "versie.bwk");
        tarnok::document::create_form_versions(store);
        xbase::table& v = s.open(store, "versies", exclusive);
        tarnok::document::store_form_version(t, {head, entry, second}, v, "10", 1);
        t.go(second);
        t.remove();
        t.go(entry);
        t.set("hoeveelhd", xbase::value(7.0));
        t.flush();
        tarnok::document::store_form_version(t, {head, entry}, v, "10", 2);
    }

    // Where the linked file's node shows below "Documenten" opened.
    const QRect below{40, 347, 190, 18};
    // The pane's last rows, where inserted forms show, and the rows below their node.
    const QRect pane_end{0, 325, 260, 30};
    const QRect below_forms{40, 347, 190, 36};
    QTemporaryDir dir_;
    const fs::path root = dir_.path().toStdString();
    const fs::path data = root / "data";
    const fs::path settings = root / "settings";
    const fs::path work = root / "work";
    const fs::path ini = root / "tarnok.ini";
    const fs::path documents = root / "bestek";
    fs::path document;
    real_program p{root / "run"};
};

TEST_F(registration_road, a_linked_document_shows_in_the_pane_and_delete_removes_it)
{
    const fs::path letter = work / "docs" / "brief.pdf";
    std::ofstream(letter) << "%PDF-1.4\n";
    const QImage linked = start_and_link(letter);
    const QImage opened = x_screen::changed_from(linked, below, 0.02);
    keep_shot(opened, "documents_opened");
    EXPECT_GT(screen_judge::changed_share(linked, opened, below), 0.02) << "no document node";

    // Delete on the node asks, and Yes takes the reference away; the file stays.
    x_screen::click(110, 356);
    x_screen::press({"Delete"});
    expect_removed(linked, letter);
}

// The node's menu › "Document verwijderen..." (after "Openen...", "Eigenschappen...",
// "Afdrukken...", "Document invoegen...", "Map invoegen...") does the same.
TEST_F(registration_road, document_verwijderen_in_the_node_s_menu_removes_the_node)
{
    const fs::path letter = work / "docs" / "bestek.pdf";
    std::ofstream(letter) << "%PDF-1.4\n";
    const QImage linked = start_and_link(letter);
    EXPECT_GT(screen_judge::changed_share(linked, x_screen::settled(), below), 0.02)
        << "no document node";
    ASSERT_TRUE(x_screen::popup_after([] { x_screen::click(110, 356, 3); })) << "no node menu";
    keep_shot(x_screen::settled(), "document_menu_remove");
    for (int i = 0; i < 6; ++i)
        x_screen::press({"Down"});
    x_screen::press({"Return"});
    expect_removed(linked, letter);
}

TEST_F(registration_road, afdrukken_on_a_linked_pdf_hands_it_to_the_print_command)
{
    print_on_path printing(root / "afdrukken");
    const print_test::print_stand_ins& record = printing.record;
    const fs::path letter = work / "docs" / "tekening.pdf";
    std::ofstream(letter) << "%PDF-1.4\n";
    start_and_link(letter);
    // The node's menu: "Openen...", "Eigenschappen...", "Afdrukken...".
    ASSERT_TRUE(x_screen::popup_after([] { x_screen::click(110, 356, 3); })) << "no node menu";
    keep_shot(x_screen::settled(), "document_menu");
    x_screen::press({"Down"});
    x_screen::press({"Down"});
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    eventually([&] { return record.jobs() > 0; }, 60000);
    ASSERT_EQ(record.jobs(), 1) << "nothing printed";
    EXPECT_EQ(record.job_arguments(0),
              (std::vector<std::string>{"-t", "tekening.pdf", "--", letter.string()}));
    EXPECT_EQ(print_test::print_stand_ins::bytes(record.job_file(0)), "%PDF-1.4\n");
    EXPECT_EQ(p.end(), 0);
}

// The sample with two linked files, saved, and one of the files gone since. "Afdrukken" ›
// "Bestek..." offers the page "Documenten" with the one file still there; ticked, it
// follows the report to the print command (the report goes through Qt's printing, which
// without a CUPS server here offers only its print to a file); when the print command
// refuses it, a message says so. "PDF-bestand maken" › "Bestek..." offers no such page.
TEST_F(registration_road, documenten_follow_the_report_on_paper_only)
{
    print_on_path printing(root / "afdrukken");
    const print_test::print_stand_ins& record = printing.record;
    const fs::path drawing = work / "docs" / "tekening.pdf";
    const fs::path letter = work / "docs" / "brief.doc";
    std::ofstream(drawing) << "%PDF-1.4\n";
    std::ofstream(letter) << "brief";
    start_on_sample();
    link(drawing);
    link(letter);
    p.menu_item(0, 3); // "Opslaan"
    const std::map<std::string, std::string> linked{{"1", drawing.string() + "*tekening.pdf"},
                                                    {"2", letter.string() + "*brief.doc"}};
    EXPECT_TRUE(eventually([&] { return saved_references() == linked; }, 60000))
        << "the links are not saved";
    fs::remove(letter);

    const fs::path home = root / "run" / "home";
    // The print dialog opened from the print menu (its screen returned), its last page
    // "Documenten" shown, the first node of its tree ticked and "Afdrukken" taken; then
    // Qt's print dialog accepted. The nodes' bands of text in `nodes`.
    auto print_documents = [&](const char* name, std::vector<screen_judge::band>& nodes) {
        const QImage before = x_screen::settled();
        print_entry(0); // "Bestek..."
        EXPECT_TRUE(p.keyboard_in("Afdrukinstellingen")) << "no print dialog";
        const unsigned long dialog = x_screen::window_of(p.pid(), "Afdrukinstellingen", 120000);
        const QRect at = x_screen::geometry_of(dialog);
        const QImage opened = x_screen::drawn_over(before, dialog, 60000);
        x_screen::press({"ctrl+shift+Tab"});
        const QImage page = x_screen::changed_from(opened, at, 0.01, 60000);
        keep_shot(page, name);
        const QRect tree = preview_page(page, at);
        nodes = screen_judge::text_bands(page, tree);
        if (!nodes.empty()) {
            x_screen::click(tree.left() + 70, (nodes[0].top + nodes[0].bottom) / 2);
            x_screen::press({"space"});
        }
        x_screen::press({"Return"}); // "Afdrukken"
        EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
        EXPECT_TRUE(p.keyboard_in("Afdrukken")) << "no printer asked for";
        x_screen::press({"Return"});
        return std::pair{opened, at};
    };

    std::vector<screen_judge::band> nodes;
    const auto [opened, at] = print_documents("documenten_page", nodes);
    EXPECT_EQ(nodes.size(), 1u) << "not the one file that is there";
    const fs::path report = written_file(home, "print", 120000);
    ASSERT_FALSE(report.empty()) << "no report printed";
    ASSERT_TRUE(eventually([&] { return record.jobs() == 1; }, 60000)) << "nothing followed";
    EXPECT_EQ(record.job_arguments(0),
              (std::vector<std::string>{"-t", "tekening.pdf", "--", drawing.string()}));
    EXPECT_LE(fs::last_write_time(report), fs::last_write_time(record.job_file(0)))
        << "the file went before the report";
    // Found once the report is written to its end.
    std::string words;
    eventually(
        [&] {
            words =
                pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(report.string()) + " -");
            return words.find("Bladnr. 1") != std::string::npos;
        },
        60000);
    EXPECT_NE(words.find("Bladnr. 1"), std::string::npos) << words.substr(0, 2000);

    // The print command refusing the file: the report again, then the message (its text,
    // naming the file, is the plans tests').
    record.script("lp", "exit 1\n");
    fs::remove(report);
    print_documents("documenten_page_again", nodes);
    ASSERT_FALSE(written_file(home, "print", 120000).empty()) << "no report printed";
    ASSERT_TRUE(p.keyboard_in("Afdrukken")) << "nothing said";
    keep_shot(x_screen::settled(), "documenten_refused");
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(p.pid(), "Afdrukken"));
    EXPECT_EQ(record.jobs(), 1);

    // "PDF-bestand maken" › "Bestek...": no page "Documenten".
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    const QImage main = x_screen::settled();
    std::optional<QPoint> pdf_button;
    for (int top = 0; top < 120 && !pdf_button; top += 20)
        pdf_button = toolbar_button(main, QRect(0, top, main.width(), main.height()), "pdf.bmp");
    ASSERT_TRUE(pdf_button) << "no button \"PDF-bestand maken\"";
    ASSERT_TRUE(x_screen::popup_after([&] { x_screen::click(pdf_button->x(), pdf_button->y()); }))
        << "no menu of \"PDF-bestand maken\"";
    x_screen::press({"Down"});
    x_screen::press({"Return"}); // "Bestek..."
    ASSERT_TRUE(p.keyboard_in("Afdrukinstellingen")) << "no print dialog";
    const unsigned long pdf_dialog = x_screen::window_of(p.pid(), "Afdrukinstellingen", 0);
    const QRect pdf_at = x_screen::geometry_of(pdf_dialog);
    const QImage pdf_pages = x_screen::drawn_over(main, pdf_dialog, 60000);
    keep_shot(pdf_pages, "documenten_pdf");
    EXPECT_LT(tabs_end(pdf_pages, pdf_at), tabs_end(opened, at) - 40)
        << "\"Documenten\" offered for a PDF";
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
    EXPECT_EQ(p.end(), 0);
}

// An RSX the program saved itself, linked on a later start: "Openen..." on its node opens
// it in a document window of its own.
TEST_F(registration_road, openen_on_a_linked_rsx_opens_a_document_window)
{
    const fs::path rsx = work / "kopie.rsx";
    start_on_sample();
    p.menu_item(0, 4); // "Opslaan als..."
    ASSERT_TRUE(p.dialog_keyboard()) << "no save-as dialog";
    x_screen::type(QString::fromStdString(rsx.string()));
    x_screen::press({"Return"});
    ASSERT_TRUE(eventually([&] { return fs::exists(rsx); })) << "no RSX written";
    EXPECT_EQ(p.end(), 0);

    start_and_link(rsx);
    const QString before = p.main_title();
    EXPECT_FALSE(before.contains("kopie")) << before.toStdString();
    ASSERT_TRUE(x_screen::popup_after([] { x_screen::click(110, 356, 3); })) << "no node menu";
    keep_shot(x_screen::settled(), "rsx_menu");
    x_screen::press({"Down"});
    x_screen::press({"Return"}); // "Openen..."
    EXPECT_TRUE(eventually([&] { return p.main_title().contains("kopie"); }, 60000))
        << before.toStdString() << " / " << p.main_title().toStdString();
    keep_shot(x_screen::settled(), "rsx_opened");
    // "Afsluiten", neither document saved (the opened RSX would ask for a name).
    p.menu_item(0, -1);
    while (p.decline_save_question(5000)) {
    }
    EXPECT_EQ(p.exit_code(), 0);
}

// Insert › "Registratieformulieren" puts the forms in; "Registratieformulier invoegen..."
// on their node shows the picker, and the chosen form's first version shows as a node.
TEST_F(registration_road, registratieformulier_invoegen_shows_the_picker_then_a_version_node)
{
    recording_opener opener(root / "opener");
    start_on_sample();
    const QImage sample = x_screen::settled();
    p.menu_item(3, -1); // "Registratieformulieren"
    const QImage forms = x_screen::changed_from(sample, pane_end, 0.01, 60000);
    keep_shot(forms, "forms_inserted");
    // The node's menu holds "Registratieformulier invoegen..." alone.
    ASSERT_TRUE(x_screen::popup_after([] { x_screen::click(140, 338, 3); })) << "no node menu";
    keep_shot(x_screen::settled(), "forms_menu");
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    ASSERT_TRUE(p.keyboard_in("Registratieformulier invoegen")) << "no picker";
    const QImage picker = x_screen::changed_from(forms, QRect(355, 142, 290, 12), 0.02, 60000);
    keep_shot(picker, "picker");
    // The second template, "startmelding", chosen: the list clicked, Down, then OK by Return.
    x_screen::click(420, 148);
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(p.pid(), "Registratieformulier invoegen")) << "the picker stays";
    const QImage copied = x_screen::settled();
    keep_shot(copied, "form_copied");
    EXPECT_GT(screen_judge::changed_share(forms, picker, QRect(355, 142, 290, 12)), 0.02)
        << "the picker lists nothing";
    // The copy lies in the document folder and is handed to the desktop.
    const fs::path copy = start_notice();
    EXPECT_TRUE(eventually([&] { return fs::exists(copy); }, 60000));
    EXPECT_FALSE(fs::exists(fs::path(TARNOK_PROGRAM).parent_path() / "rawdata" / "bestek" /
                            "Registratieformulieren" / copy.filename()));
    // Its named cells are looked for by LibreOffice first, where it is installed.
    EXPECT_TRUE(eventually([&] { return opener.first().find("v001.xlsx") != std::string::npos; },
                           office_wait))
        << opener.first();
    // "Registratieformulieren" opened shows the form 05 line and "startmelding"; that
    // opened shows its version's node below it.
    x_screen::click(36, 338);
    const QImage opened = x_screen::changed_from(copied, below_forms, 0.01, 60000);
    keep_shot(opened, "forms_opened");
    const QRect below_form(60, 383, 150, 18);
    x_screen::click(56, 374);
    const QImage versions = x_screen::changed_from(opened, below_form, 0.02);
    keep_shot(versions, "versions_opened");
    EXPECT_GT(screen_judge::changed_share(opened, versions, below_form), 0.02)
        << "no version node";
    EXPECT_EQ(p.end(), 0);
}

// On a desktop whose program for workbooks is not there (the desktop's opener fails), the
// new start notice is not lost without a word: a message names the file where it was
// written.
TEST_F(registration_road, a_new_form_the_desktop_cannot_show_is_said_with_its_place)
{
    no_spreadsheet_program(root / "run");
    start_on_sample();
    make_sample_start_notice();
    if (HasFatalFailure()) return;
    const fs::path copy = start_notice();
    const bool said = p.window_shown("Openen", office_wait);
    keep_shot(x_screen::settled(), "form_not_shown");
    ASSERT_TRUE(said) << "no message where the workbook is";
    // The box's text: the file's path, and the line that says why.
    const QRect box = x_screen::geometry_of(x_screen::window_of(p.pid(), "Openen", 120000));
    const QRect text_area(box.left() + 50, box.top() + 5, box.width() - 60, box.height() - 50);
    EXPECT_GE(screen_judge::text_bands(x_screen::settled(), text_area).size(), 2u);
    x_screen::press({"Return"});
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(p.end(), 0);
}

// The sample's own registration forms and workbook templates: the picker's second template
// "startmelding" makes the copy, its named cell filled with the standard data's value;
// "Afdrukken..." on its version node converts a filled scratch copy and hands the PDF to
// the print command, the copy on disk as it was, nothing left in the temp folder.
TEST_F(registration_road, the_sample_start_notice_is_filled_and_prints_from_a_scratch_copy)
{
    recording_opener opener(root / "opener");
    print_on_path printing(root / "afdrukken");
    const print_test::print_stand_ins& record = printing.record;
    start_on_sample();
    const auto before = listing(p.temp_folder());
    make_sample_start_notice();
    if (HasFatalFailure()) return;
    const fs::path copy = start_notice();
    EXPECT_TRUE(eventually([&] { return opener.first().find("v001.xlsx") != std::string::npos; },
                           office_wait))
        << opener.first();
    EXPECT_EQ(named_cell(copy, "Projectomschrijving"), "Reconstructie Dorpsstraat");
    const std::string stored = print_test::print_stand_ins::bytes(copy);

    // The forms' node opened, then the template's: its version's node below it.
    const QImage closed = x_screen::settled();
    x_screen::click(36, 338);
    const QImage forms_open = x_screen::changed_from(closed, below_forms, 0.01, 60000);
    x_screen::click(56, 374);
    keep_shot(x_screen::changed_from(forms_open, QRect(60, 383, 150, 18), 0.02, 60000),
              "sample_versions_opened");
    // The version's menu: "Openen...", "Afdrukken...".
    ASSERT_TRUE(x_screen::popup_after([] { x_screen::click(110, 392, 3); })) << "no node menu";
    keep_shot(x_screen::settled(), "sample_version_menu");
    x_screen::press({"Down"});
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    // The printer asked for: its default taken.
    ASSERT_TRUE(p.keyboard_in("Afdrukken")) << "no printer asked for";
    keep_shot(x_screen::settled(), "sample_printer");
    x_screen::press({"Return"});
    ASSERT_TRUE(eventually([&] { return record.jobs() == 1; }, 60000)) << "nothing printed";
    const std::vector<std::string> office = record.office_arguments();
    ASSERT_FALSE(office.empty());
    const fs::path converted = office.back();
    EXPECT_EQ(converted.filename(), copy.filename());
    EXPECT_NE(converted.parent_path(), copy.parent_path()) << "the copy itself converted";
    const std::vector<std::string> job = record.job_arguments(0);
    ASSERT_GE(job.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(job.end() - 4, job.end() - 1)),
              (std::vector<std::string>{"-t", "voorbeeld startmelding v001.pdf", "--"}));
    // The stand-in's PDF is the workbook it was given: the filled scratch copy.
    EXPECT_EQ(named_cell(record.job_file(0), "Projectomschrijving"), "Reconstructie Dorpsstraat");
    EXPECT_EQ(print_test::print_stand_ins::bytes(copy), stored) << "the copy changed";
    // The document's working set stays while it is open; nothing else is left.
    EXPECT_TRUE(eventually([&] { return listing(p.temp_folder()) == before; }, 60000));
    EXPECT_EQ(listing(p.temp_folder()), before);
    EXPECT_EQ(p.end(), 0);
}

// The sample's standard data as the screen shows it once the forms are inserted: each
// label's colon at the same tab stop, so that the values stand in one column.
TEST_F(registration_road, the_standard_data_s_colons_stand_in_one_column)
{
    start_on_sample();
    const QImage sample = x_screen::settled();
    p.menu_item(3, -1); // "Registratieformulieren"
    x_screen::changed_from(sample, pane_end, 0.01, 60000);
    const QImage forms = x_screen::settled();
    keep_shot(forms, "standard_data");
    // Above the tariffs: the forms' heading, "Standaardgegevens" and its four rows. A row's
    // label is one run of ink, its colon and value the next, apart by more than a blank.
    // Right of the structure pane, whose longer entries reach into the grid's margin.
    const QRect standard_data(280, 110, 720, 105);
    std::vector<int> colons;
    for (const screen_judge::band& b : screen_judge::text_bands(forms, standard_data)) {
        const auto runs = screen_judge::ink_runs(forms, b.top, b.bottom, standard_data.left(),
                                                 standard_data.right(), 20);
        if (runs.size() >= 2) colons.push_back(runs[1].first);
    }
    ASSERT_EQ(colons.size(), 4u) << "a label run into its colon";
    for (const int x : colons)
        EXPECT_EQ(x, colons.front()) << "a colon out of line";
    EXPECT_EQ(p.end(), 0);
}

// A document of the older forms: on the head row of form 10 the version box offers the
// stored versions, newest first; picking one brings its entry back.
TEST_F(registration_road, the_version_box_on_a_forms_head_row_lists_the_stored_versions)
{
    older_forms_document();
    start_on_sample();
    keep_shot(x_screen::settled(), "older_forms_started");
    // The document's end is the tariffs; five rows up lies the head of form 10.
    x_screen::press({"ctrl+End"});
    for (int i = 0; i < 5; ++i)
        x_screen::press({"Up"});
    // The form's entries: their numbers in the column "Post", their quantities.
    const QRect numbers(294, 112, 55, 140);
    const QImage head = x_screen::settled_when(
        [&](const QImage& now) { return green_bands(now, numbers).size() == 1; }, 60000);
    keep_shot(head, "older_head");
    const int quantity_left = 816, quantity_right = 905;
    const auto shown = green_bands(head, numbers);
    ASSERT_EQ(shown.size(), 1u) << "not version 2's one entry";
    // The version cell of the head row: the box shows; opened, it lists the two stored
    // versions, the current (2) first and marked.
    auto open_box = [&](const char* name) {
        const QImage idle = x_screen::settled();
        x_screen::click(765, 118);
        const QImage box = x_screen::changed_from(idle, QRect(751, 110, 30, 16), 0.02, 60000);
        EXPECT_TRUE(x_screen::popup_after([] { x_screen::click(765, 118); })) << "no list";
        const QImage listed = x_screen::settled();
        keep_shot(listed, name);
        return list_items(box, listed, 751, 781, 85, 200);
    };
    const auto items = open_box("older_listed");
    ASSERT_EQ(items.size(), 2u) << "the box lists no \"2\", \"1\"";
    // "1" picked: version 1's two entries come back, 12,50 and 3,00.
    x_screen::click(765, (items[1].top + items[1].bottom) / 2);
    const QImage first = x_screen::changed_from(head, numbers, 0.01, 60000);
    keep_shot(first, "older_version1");
    const auto brought = green_bands(first, numbers);
    EXPECT_EQ(brought.size(), 2u) << "version 1 not brought back";
    ASSERT_FALSE(brought.empty());
    EXPECT_FALSE(same_row(head, shown[0], first, brought[0], quantity_left, quantity_right))
        << "the quantity stays 7,00";
    // "2" picked again: its one entry of 7,00 as it showed first.
    const auto again = open_box("older_listed_again");
    ASSERT_EQ(again.size(), 2u);
    x_screen::click(765, (again[0].top + again[0].bottom) / 2);
    const QImage second = x_screen::changed_from(first, numbers, 0.01, 60000);
    keep_shot(second, "older_version2");
    const auto back = green_bands(second, numbers);
    ASSERT_EQ(back.size(), 1u) << "version 2 not brought back";
    EXPECT_TRUE(same_row(head, shown[0], second, back[0], quantity_left, quantity_right))
        << "version 2's quantity not back";
    EXPECT_EQ(p.end(), 0);
}

} // namespace
