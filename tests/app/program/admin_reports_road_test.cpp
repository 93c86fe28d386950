// The cost allocation of the shipped program as a user meets it, judged from the X server's
// pixels and the files it writes: in the administration's cost-split view an item priced
// and split over two cost centres dragged from the explorer; three items inserted from the
// catalogue copied with Ctrl+C in the bestek's view; in the administration "Bestand" ›
// "Afdrukvoorbeeld" › "Kostenverdeling..." through the print dialog to the preview, whose "PDF"
// writes the section titles and the centres' totals; the program's clipboard table is byte for
// byte as the copy left it, and Ctrl+V on an item of the administered bestek, or of another one
// when the administration is definitive, pastes the three copied items. A paste whose items the
// catalogue refuses lists why once OK is pressed. Ctrl+S with the code list of a cell open saves
// the document.

#include "catalogue_items.h"
#include "made_administration.h"
#include "print_road.h"
#include "real_program.h"
#include "x_screen.h"

#include "../../platform/printsurface/pdf_tools.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "saved_document.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/admin-reports-%2.png").arg(folder, name));
}

// Three items inserted after 010030 from the sample's 2015 catalogue, as the new-item
// command makes them: each carries the stamp of the catalogue row it came from.
const std::vector<catalogue_item> inserted_items{
    {"010040", "711010"}, {"010050", "711020"}, {"010060", "721010"}};

// The sample document as an administration without bookings, made through its properties
// and not yet definitive: work started on 10 January 2024 in periods of four weeks, the
// window left in the administration's cost-split view (no report day: a report would make
// it definitive, and the cost split is typed before that). With `inserted` the bestek
// first takes the inserted items.
void administer(const fs::path& document, bool inserted)
{
    if (inserted) {
        ASSERT_TRUE(insert_from_catalogue(document, SAMPLE_DATA_DIR, inserted_items));
    }
    made_administration m(document, SAMPLE_DATA_DIR);
    ASSERT_TRUE(m.properties(1, [](tarnok::admin_info& i) {
        i.aanvang = text::date::from_ymd(2024, 1, 10);
        i.weken = 4;
    }));
    m.cost_split_view();
}

// The sample's items 010010 to 010030 under main codes of an older catalogue that the
// sample catalogue no longer has, without the stamp of a catalogue row: rows only a
// document of an older catalogue holds, so they are set by hand (their calculation lines
// keep their tariffs).
void with_retired_codes(const fs::path& document)
{
    xbase::session s;
    xbase::open_options o;
    o.mode = xbase::open_mode::exclusive;
    xbase::table& t = s.open(document, "doc", o);
    const std::map<std::string, std::string> retired{
        {"010010", "220010"}, {"010020", "220020"}, {"010030", "220030"}};
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string key = text::rtrim(t.get("indicatief").as_string());
        const auto code = retired.find(text::left(key, 6));
        if (text::alltrim(t.get("bestekdeel").as_string()) != "23" || code == retired.end() ||
            key.ends_with("CC") || text::alltrim(t.get("hoofdcode").as_string()).empty())
            continue;
        t.set("hoofdcode", xbase::value(code->second));
        for (const char* stamp : {"jaarmaand", "vdatum", "vmutatie"})
            t.set(stamp, xbase::value(std::string()));
    }
}

// A cost-split row of a saved document: the item it splits, its centre and text, the
// share typed (percent) and the amount that follows from it.
struct split_row
{
    std::string item, centre, text;
    double share = 0, amount = 0;
    bool operator==(const split_row&) const = default;
};

void PrintTo(const split_row& r, std::ostream* out)
{
    *out << r.item << " " << r.centre << " \"" << r.text << "\" " << r.share << "% " << r.amount;
}

std::vector<split_row> split_rows(const fs::path& document)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    std::vector<split_row> out;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string key = text::rtrim(t.get("indicatief").as_string());
        if (t.deleted() || text::right(key, 2) != "FF") continue;
        out.push_back({text::left(key, 6), text::alltrim(t.get("wpakket").as_string()),
                       text::rtrim(t.get("tekst").as_string()), t.get("prijs").as_number(),
                       t.get("hoeveelhd").as_number()});
    }
    return out;
}

// The items of part "23" of a saved document: number, main code and the texts of its
// head and text rows, one line each, in key order.
std::map<std::string, std::string> items_of(const fs::path& document)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    std::map<std::string, std::string> out;
    for (t.go_top(); !t.eof(); t.skip()) {
        const std::string key = text::rtrim(t.get("indicatief").as_string());
        if (t.deleted() || text::alltrim(t.get("bestekdeel").as_string()) != "23" ||
            key.size() != 8 || key[5] == ' ' || text::right(key, 2) != "00")
            continue;
        std::string& line = out[text::left(key, 6)];
        if (line.empty()) line = text::rtrim(t.get("hoofdcode").as_string());
        line += " | " + text::rtrim(t.get("tekstrtf").as_string());
    }
    return out;
}

// The files of the program's clipboard table (`_rawcopytemp` with its memo and index
// files) in its temp folder, by name, with their bytes.
std::map<std::string, std::string> clipboard_files(const fs::path& temp)
{
    std::map<std::string, std::string> out;
    if (!fs::exists(temp)) return out;
    for (const auto& e : fs::recursive_directory_iterator(temp))
        if (e.is_regular_file() &&
            text::lower(e.path().filename().string()).starts_with("_rawcopytemp.")) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
    return out;
}

// The item numbers of the clipboard table's rows, sorted, once each; read from a copy of
// its files, since the program holds the table open exclusively.
std::vector<std::string> clipboard_items(const fs::path& temp, const fs::path& scratch)
{
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    for (const auto& [name, bytes] : clipboard_files(temp))
        std::ofstream(scratch / name, std::ios::binary) << bytes;
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(scratch))
        if (text::lower(e.path().filename().string()) == "_rawcopytemp.dbf") {
            xbase::session s;
            xbase::table& t = s.open(e.path(), "clip", {});
            for (t.go_top(); !t.eof(); t.skip()) {
                const std::string item = text::left(t.get("indicatief").as_string(), 6);
                if (std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
            }
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The bestek's grid, where a click on the toolbar or the structure pane shows its change.
const QRect grid(222, 84, 780, 520);

// Three items in the bestek's view of "Deel 2.2. Nadere beschrijving": their numbers, the
// wheel steps down from the part's top that show them with room below for a paste, the
// heights of the first and the last at which a click picks them, where their main codes
// and texts are drawn, and how far a paste after the last draws its rows below them.
struct item_block
{
    std::vector<std::string> numbers;
    int wheel_steps;
    int first_y, last_y;
    QRect drawn;
    int paste_below;
};

// The sample's own items 010010 to 010030, at the part's top: 010010 with its text, its
// catalogue line and two deficode lines, 010020's text over three lines.
const item_block sample_items{{"010010", "010020", "010030"}, 0,  178, 313,
                              QRect(297, 170, 470, 160),      165};
// The inserted items 010040 to 010060, below them: two wheel steps of five lines each.
const item_block catalogue_items{{"010040", "010050", "010060"}, 2,  193, 313,
                                 QRect(297, 185, 470, 160),      165};

// The grid moved down `steps` wheel steps; the screen once it shows each step.
QImage wheeled_down(int steps)
{
    QImage shown = x_screen::settled();
    for (int i = 0; i < steps; ++i) {
        x_screen::run("xdotool", {"mousemove", "600", "400", "click", "5"});
        shown = x_screen::changed_from(shown, grid, 0.002, 60000);
    }
    return shown;
}

// A click with Shift held, which selects an item or extends the selection to it; the screen
// once the grid shows the selection changed.
QImage shift_click(const QImage& before, int x, int y)
{
    QProcess::execute("xdotool", {"mousemove", QString::number(x), QString::number(y), "keydown",
                                  "shift", "click", "1", "keyup", "shift"});
    return x_screen::changed_from(before, grid, 0.002, 60000);
}

// The bestek's own view ("B" on the toolbar, which it may show already) on "Deel 2.2.
// Nadere beschrijving", picked in the structure pane; the screen once the pane shows it
// picked and the grid has changed.
QImage bestek_part_two_two()
{
    const QImage start = x_screen::settled();
    x_screen::click(646, 38);  // "B"
    x_screen::click(121, 230); // "Deel 2.2. Nadere beschrijving" in the structure pane
    const QRect part(60, 224, 150, 12);
    auto picked = [&](const QImage& shot) {
        int blue = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > 150 && c.red() < 100) ++blue;
            }
        return blue > part.width() * part.height() / 2 &&
               screen_judge::changed_share(start, shot, grid) > 0.01;
    };
    return x_screen::settled_when(picked, 60000);
}

// The visible windows of the program whose title starts with `title`.
std::vector<unsigned long> windows_titled(qint64 pid, const QString& title)
{
    const x_keyboard::tool_run ids =
        x_screen::run("xdotool", {"search", "--all", "--onlyvisible", "--pid",
                                  QString::number(pid), "--name", "^" + title});
    std::vector<unsigned long> out;
    if (!ids.ok) return out;
    for (const QString& id : QString::fromStdString(ids.output).split('\n', Qt::SkipEmptyParts))
        out.push_back(id.toULong());
    return out;
}

class admin_reports_road : public sample_document_road
{
protected:
    // The program on the document, its main window focused.
    void start()
    {
        ASSERT_TRUE(p_.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
        ASSERT_TRUE(p_.document_shown("voorbeeld"));
        main_ = x_screen::window_of(p_.pid(), "Z&P Tarnok", 120000);
        ASSERT_NE(main_, 0u);
        x_keyboard::focus(main_);
        keep(x_screen::settled(), "opened");
    }

    // In the cost-split view the document opens in: item 010010 (1250 m3) priced 8,00 the
    // unit, 10.000,00; the centres 100 and 200 dragged from the explorer's
    // "Kostenplaatsen" onto it, their shares typed as 60 and 40 percent.
    void split_the_first_item()
    {
        const QRect rows(222, 500, 780, 60);
        const QImage opened = x_screen::settled();
        type_in_cell({975, 509}, "8", opened, rows);
        const QImage priced = x_screen::settled();
        keep(priced, "priced");
        x_screen::press({"ctrl+F3"});
        ASSERT_TRUE(p_.window_shown("Verkenner", 120000)) << "no explorer";
        const QRect tree(0, 60, 320, 280);
        const QImage explorer = x_screen::changed_from(priced, tree, 0.01, 60000);
        // The source selector at its top: its list opened, "Kostenplaatsen" clicked, the
        // seventh row, below the two general bestek files and the element sets.
        x_screen::click(150, 12);
        x_screen::changed_from(explorer, QRect(0, 24, 320, 60), 0.01, 60000);
        x_screen::click(90, 143);
        const QImage centres = x_screen::changed_from(explorer, tree, 0.01, 60000);
        keep(centres, "centres");
        const int first_row = 524; // the first cost-split row below the item
        for (const auto& [node_y, share] : {std::pair{77, "60"}, std::pair{95, "40"}}) {
            const QImage before = x_screen::settled();
            x_screen::hand_drag(80, node_y, 600, 509);
            const QImage dropped = x_screen::changed_from(before, rows, 0.002, 60000);
            EXPECT_GT(screen_judge::changed_share(before, dropped, rows), 0.002)
                << "no cost-split row for the centre at " << node_y;
            type_in_cell({975, first_row + (node_y == 77 ? 0 : 15)}, share, dropped, rows);
        }
        // Enter went on to the row's amount and opened it: Escape leaves it as the share made it.
        x_screen::press({"Escape"});
        keep(x_screen::settled(), "split");
        x_keyboard::focus(main_);
        x_screen::press({"ctrl+F3"});
        EXPECT_TRUE(eventually([&] { return !p_.window_shown("Verkenner", 0); }, 60000))
            << "the explorer stays";
    }
    // The cell at `at` clicked and `typed` stored with Enter; waited for until `area` shows
    // a change from `before`.
    void type_in_cell(const QPoint& at, const char* typed, const QImage& before, const QRect& area)
    {
        x_screen::click(at.x(), at.y());
        x_keyboard::type(typed);
        x_screen::press({"Return"});
        x_screen::changed_from(before, area, 0.001, 60000);
    }

    // "Bestand" › "Eigenschappen...": the contract sum typed as the priced item's
    // 10.000,00, the version "definitief" picked, OK.
    void declare_definitive()
    {
        p_.menu_item(0, 7);
        const unsigned long dialog =
            x_screen::window_of(p_.pid(), "Eigenschappen van de administratie", 120000);
        ASSERT_NE(dialog, 0u) << "no properties";
        const QRect g = x_screen::geometry_of(dialog);
        x_screen::type_into({g.x() + 400, g.y() + 279}, "10000");
        EXPECT_TRUE(x_screen::picked_from_list([&] { x_screen::click(g.x() + 195, g.y() + 196); },
                                               {"Down", "Return"}))
            << "the version list did not open and close";
        keep(x_screen::settled(), "definitive");
        x_screen::click(g.x() + 537, g.y() + 558); // OK
        // A contract sum that differs from the priced one is told in a message: answered, so
        // that the road fails here instead of waiting on it.
        if (p_.window_shown("Aannemingssom", 5000)) {
            ADD_FAILURE() << "the contract sum differs from the priced item's";
            x_keyboard::focus(x_screen::window_of(p_.pid(), "Aannemingssom", 0));
            x_screen::press({"Return"});
            x_keyboard::focus(dialog);
            x_screen::press({"Escape"});
        }
        EXPECT_TRUE(gone(p_.pid(), "Eigenschappen van de administratie"))
            << "the properties refused the definitive version";
        x_keyboard::focus(main_);
    }

    // The program on the document unless it runs, the three items of `block` copied with
    // Ctrl+C in the bestek's own view ("B" on the toolbar), where the grid copies rows.
    void copy_three_items(const item_block& block)
    {
        if (!p_.running()) {
            ASSERT_NO_FATAL_FAILURE(start());
        }
        copied_ = block;
        keep(bestek_part_two_two(), "part");
        const QImage part = wheeled_down(block.wheel_steps);
        keep(part, "items");
        const QImage first = shift_click(part, 600, block.first_y);
        keep(shift_click(first, 600, block.last_y), "selected");
        x_screen::press({"ctrl+c"});
        ASSERT_TRUE(
            eventually([] { return x_screen::clipboard_text() == "9999999999999"; }, 60000))
            << "the rows were not copied: " << x_screen::clipboard_text();
        keep(x_screen::settled(), "copied");
        ASSERT_TRUE(eventually([&] { return !clipboard_files(p_.temp_folder()).empty(); }, 60000))
            << "no clipboard table";
        EXPECT_EQ(clipboard_items(p_.temp_folder(), root_ / "clip"), block.numbers);
    }
    // The caret on the text of the last copied item in the bestek's view, the selection let
    // go (a click on the heading at the part's top; a click on a selected row would drag it).
    void on_the_last_item()
    {
        x_screen::click(121, 230);
        x_screen::click(600, 148);
        wheeled_down(copied_.wheel_steps);
        x_screen::click(600, copied_.last_y);
    }

    // From the administration ("A" on the toolbar), "Bestand" › "Afdrukvoorbeeld" ›
    // "Kostenverdeling..." (the third entry from the end: "Budgetten..." and "Bestek..."
    // follow it; which entries above it are enabled depends on the administration), in
    // the settlement view with its sections apart (ticked as the dialog opens) or as the
    // dialog offers it; the preview's "PDF" writes what it shows, whose text this answers.
    // The preview closed, the clipboard is as the copy left it.
    std::string print_cost_allocation(bool settlement)
    {
        const std::map<std::string, std::string> copied = clipboard_files(p_.temp_folder());
        const QImage bestek = x_screen::settled();
        x_screen::click(712, 38);
        const QImage administration =
            x_screen::changed_from(bestek, x_screen::geometry_of(main_), 0.05, 60000);
        keep(administration, "administration");
        print_preview_entry(-3);
        EXPECT_TRUE(p_.keyboard_in("Afdrukinstellingen")) << "the print dialog opens";
        x_screen::drawn_over(administration,
                             x_screen::window_of(p_.pid(), "Afdrukinstellingen", 0), 60000);
        if (settlement) x_screen::click(241, 207); // "Afrekenstaat"
        keep(x_screen::settled(), "dialog");
        x_screen::press({"Return"}); // "Afdrukken"
        if (!p_.window_shown("Afdrukvoorbeeld", 120000)) {
            ADD_FAILURE() << "the preview opens";
            return {};
        }
        const unsigned long preview = x_screen::window_of(p_.pid(), "Afdrukvoorbeeld", 120000);
        const QRect at = x_screen::geometry_of(preview);
        const QImage shown = x_screen::settled();
        keep(shown, "preview");
        if (!click_preview_button(shown, at, "PDF")) {
            ADD_FAILURE() << "the preview's \"PDF\" is not found";
            return {};
        }
        EXPECT_TRUE(p_.window_shown("Afdruk opslaan als pdf-bestand"));
        x_screen::settled(); // the file dialog drawn and ready for typing
        p_.answer_file_dialog("Afdruk opslaan als pdf-bestand", work_ / "kostenverdeling.pdf");
        const fs::path pdf = written_file(work_, "kostenverdeling.pdf", 120000);
        EXPECT_FALSE(pdf.empty()) << "no PDF written";
        // Read once it is written to its end: until then it holds no text.
        std::string words;
        if (!pdf.empty())
            eventually(
                [&] {
                    words = pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) +
                                           " -");
                    return words.find("Kostenverdeling") != std::string::npos;
                },
                60000);
        x_keyboard::focus(preview);
        x_screen::press({"Escape"});
        EXPECT_TRUE(gone(p_.pid(), "Afdrukvoorbeeld"));
        EXPECT_TRUE(gone(p_.pid(), "Afdrukinstellingen"));
        x_keyboard::focus(main_);
        EXPECT_EQ(x_screen::clipboard_text(), "9999999999999");
        EXPECT_TRUE(clipboard_files(p_.temp_folder()) == copied)
            << "the print changed the program's clipboard table";
        return words;
    }
    // Ctrl+V on the last copied item of the bestek's view: the three copied items follow
    // it, drawn as the copied ones (further down: their main codes and texts; the caret may
    // blink in the first), with no question asked. From the administration's view, the
    // bestek's is chosen first ("B" on the toolbar).
    void paste_after_the_last_item(bool from_the_administration)
    {
        if (from_the_administration) {
            const QImage administration = x_screen::settled();
            x_screen::click(646, 38);
            // The bestek's view shown: the toolbar's "B" is drawn checked.
            const QRect b(635, 27, 22, 22);
            EXPECT_GT(
                screen_judge::changed_share(
                    administration, x_screen::changed_from(administration, b, 0.1, 60000), b),
                0.1)
                << "\"B\" shows no bestek's view";
        }
        on_the_last_item();
        const QImage ready = x_screen::settled();
        keep(ready, "ready");
        x_screen::press({"ctrl+v"});
        const QRect originals = copied_.drawn;
        const QRect below = originals.translated(0, copied_.paste_below);
        const QImage pasted = x_screen::changed_from(ready, below, 0.05);
        keep(pasted, "pasted");
        EXPECT_EQ(x_screen::window_of(p_.pid(), "Besteksposten plakken", 0), 0u)
            << "items of the bestek's own catalogue year were questioned";
        EXPECT_LT(screen_judge::changed_share(ready, pasted, originals), 0.01);
        EXPECT_GT(screen_judge::changed_share(ready, pasted, below), 0.05)
            << "the paste shows no new rows";
        const QImage first = ready.copy(originals);
        EXPECT_LT(screen_judge::changed_share(first, pasted.copy(below),
                                              QRect(QPoint(0, 0), first.size())),
                  0.01)
            << "the pasted rows do not look like the copied ones";
        EXPECT_EQ(clipboard_items(p_.temp_folder(), root_ / "clip"), copied_.numbers);
    }
    // The saved bestek `after` holds the items of `before` unchanged and, beside them,
    // three new ones with the codes and texts of the items copied from `source`.
    void holds_the_copied_items(const std::map<std::string, std::string>& source,
                                const std::map<std::string, std::string>& before,
                                std::map<std::string, std::string> after)
    {
        std::vector<std::string> pasted, copied;
        for (const auto& [number, line] : after)
            if (!before.contains(number)) pasted.push_back(line);
        for (const std::string& number : copied_.numbers)
            copied.push_back(source.at(number));
        EXPECT_EQ(pasted, copied);
        for (const auto& [number, line] : before)
            EXPECT_EQ(after[number], line) << number;
    }

    item_block copied_ = sample_items;
    real_program p_{root_ / "run"};
    unsigned long main_ = 0;
};

// Once split, the administration declared definitive through its properties: it offers the
// settlement view with its sections but takes no paste of its own, so the copied items go
// into a second bestek, the sample with the same items inserted.
TEST_F(admin_reports_road, printing_the_cost_allocation_keeps_the_copied_rows_for_the_paste)
{
    administer(document_, true);
    const fs::path other = work_ / "docs" / "ander.bst";
    copy_sample_files("voorbeeld", work_ / "docs", "ander");
    ASSERT_TRUE(insert_from_catalogue(other, SAMPLE_DATA_DIR, inserted_items));
    const std::map<std::string, std::string> items_before = items_of(document_);
    const std::map<std::string, std::string> other_before = items_of(other);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(split_the_first_item());
    ASSERT_NO_FATAL_FAILURE(declare_definitive());
    ASSERT_NO_FATAL_FAILURE(copy_three_items(catalogue_items));
    const std::string words = print_cost_allocation(true);
    for (const char* line :
         {"Kostenverdeling - Afrekenstaat", "Besteksposten", "Totalen", "Totaal Besteksposten",
          "Totaal Bestekswijzigingen", "Totaal Extra declaraties", "Totaal kostenplaats",
          "6.000,00", "4.000,00", "10.000,00", "TOTAAL"})
        EXPECT_NE(words.find(line), std::string::npos) << line << " in\n" << words;

    // The other bestek opened ("Bestand" › "Openen...").
    p_.menu_item(0, 1);
    ASSERT_TRUE(p_.window_shown("Kies een besteksbestand"));
    p_.answer_file_dialog("Kies een besteksbestand", other);
    ASSERT_TRUE(p_.document_shown("ander"));
    main_ = x_screen::window_of(p_.pid(), "Z&P Tarnok", 120000);
    paste_after_the_last_item(false);
    // Saved on closing; the administered bestek is unchanged.
    EXPECT_EQ(p_.end(), 0);
    holds_the_copied_items(items_before, other_before, items_of(other));
    EXPECT_EQ(items_of(document_), items_before);
}

// An administration not yet definitive offers the view of the tender prices alone and
// takes the paste itself.
TEST_F(admin_reports_road, the_copied_rows_paste_into_the_administered_bestek_after_the_print)
{
    administer(document_, true);
    const std::map<std::string, std::string> items_before = items_of(document_);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(split_the_first_item());
    ASSERT_NO_FATAL_FAILURE(copy_three_items(catalogue_items));
    const std::string words = print_cost_allocation(false);
    for (const char* line : {"Kostenverdeling - Inschrijvingsstaat", "Totaal kostenplaats",
                             "6.000,00", "4.000,00", "10.000,00", "TOTAAL"})
        EXPECT_NE(words.find(line), std::string::npos) << line << " in\n" << words;
    paste_after_the_last_item(true);
    EXPECT_EQ(p_.end(), 0);
    holds_the_copied_items(items_before, items_before, items_of(document_));
}

// The sample's items under an older catalogue's codes: the paste's catalogue check lists
// them as refused ("Hoofdcode bestaat niet meer.": the sample catalogue lacks their codes);
// OK takes them off the paste and says so in the text window, and the bestek keeps its items.
TEST_F(admin_reports_road, a_paste_the_catalogue_refuses_says_why_after_ok)
{
    with_retired_codes(document_);
    administer(document_, false);
    const std::map<std::string, std::string> items_before = items_of(document_);
    ASSERT_NO_FATAL_FAILURE(copy_three_items(sample_items));
    on_the_last_item();
    const QImage ready = x_screen::settled();
    x_screen::press({"ctrl+v"});
    ASSERT_TRUE(p_.window_shown("Besteksposten plakken", 120000)) << "the paste asked nothing";
    const unsigned long asked = x_screen::window_of(p_.pid(), "Besteksposten plakken", 0);
    const QRect list(130, 130, 740, 90); // the list's three lines
    const QImage listed = x_screen::changed_from(ready, list, 0.05);
    keep(listed, "paste-asked");
    EXPECT_GT(screen_judge::changed_share(ready, listed, list), 0.05);
    x_screen::click(721, 440); // "OK"
    // The text window of the same caption over the list, its three lines the refused items.
    std::vector<unsigned long> shown;
    EXPECT_TRUE(eventually(
        [&] {
            shown = windows_titled(p_.pid(), "Besteksposten plakken");
            return shown.size() == 2;
        },
        60000))
        << "OK refused the items without a word";
    const QImage told = x_screen::settled();
    keep(told, "paste-log");
    for (const unsigned long log : shown) {
        if (log == asked) continue;
        const QRect memo = x_screen::geometry_of(log);
        EXPECT_EQ(screen_judge::text_bands(told, memo.adjusted(4, 30, -20, -20)).size(), 3u);
        x_keyboard::focus(log);
        x_screen::press({"Escape"});
    }
    EXPECT_TRUE(gone(p_.pid(), "Besteksposten plakken")) << "the list stayed after its log";
    x_keyboard::focus(main_);
    EXPECT_EQ(clipboard_items(p_.temp_folder(), root_ / "clip"), sample_items.numbers)
        << "the refusal emptied the clipboard";
    EXPECT_EQ(p_.end(), 0);
    EXPECT_EQ(items_of(document_), items_before);
}

} // namespace

namespace {

// A cost centre dragged from the explorer onto a priced item in the cost-split view becomes
// a cost-split row of that centre under the item, with the centre's text; the share typed
// in it is saved with the amount that follows from the item's.
TEST_F(admin_reports_road, a_cost_centre_dragged_from_the_explorer_splits_the_item)
{
    administer(document_, false);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(split_the_first_item());
    EXPECT_EQ(p_.end(), 0);
    const std::vector<split_row> expected{{"010010", "100", "Uitvoering", 60, 6000},
                                          {"010010", "200", "Werkvoorbereiding", 40, 4000}};
    EXPECT_EQ(split_rows(document_), expected);
}

// In the bestek's view 81 typed in the quantity of item 010030 and Enter open its "V"
// cell's list (Alt+Down); Ctrl+S with the list open saves the document with that quantity.
TEST_F(admin_reports_road, ctrl_s_saves_with_the_code_list_open)
{
    ASSERT_TRUE(p_.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    ASSERT_TRUE(p_.document_shown("voorbeeld"));
    main_ = x_screen::window_of(p_.pid(), "Z&P Tarnok", 120000);
    ASSERT_NE(main_, 0u);
    x_keyboard::focus(main_);
    QImage shown = bestek_part_two_two();
    const auto before = fs::last_write_time(document_);
    const QRect cell(855, 306, 80, 16);
    x_screen::click(895, 313); // the quantity of 010030
    x_screen::type("81");
    x_screen::press({"Return"});
    x_screen::changed_from(shown, cell, 0.002, 60000);
    const int without_list = x_screen::shown_windows();
    EXPECT_TRUE(x_screen::popup_after([] { x_screen::press({"alt+Down"}); })) << "no code list";
    keep(x_screen::settled(), "code-list-open");
    x_screen::press({"ctrl+s"});
    EXPECT_TRUE(eventually([&] { return fs::last_write_time(document_) != before; }, 60000))
        << "Ctrl+S saved nothing";
    EXPECT_TRUE(eventually([&] { return x_screen::shown_windows() <= without_list; }, 60000))
        << "the code list stays open after the save";
    // The save keeps the view: where the list's cell was, the grid draws the item's "V" as
    // in the same column of 010020, the row above.
    const QImage saved = x_screen::settled();
    keep(saved, "code-list-saved");
    const QRect editor_place(938, 306, 12, 16);
    const QImage above = saved.copy(editor_place.translated(0, -60));
    EXPECT_LT(screen_judge::changed_share(saved.copy(editor_place), above,
                                          QRect(QPoint(0, 0), above.size())),
              0.01)
        << "the closed list's cell is still drawn over the grid";
    EXPECT_EQ(p_.end(), 0);
    xbase::session s;
    xbase::table& t = s.open(table_of(document_), "doc", {});
    double quantity = -1;
    for (t.go_top(); !t.eof(); t.skip())
        if (!t.deleted() && text::alltrim(t.get("bestekdeel").as_string()) == "23" &&
            text::alltrim(t.get("indicatief").as_string()) == "01003000" &&
            t.get("regelnr").as_number() == 0)
            quantity = t.get("hoeveelhd").as_number();
    EXPECT_EQ(quantity, 81);
}

} // namespace
