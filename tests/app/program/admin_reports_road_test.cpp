// The cost allocation of the shipped program as a user meets it, judged from the X server's
// pixels and the files it writes: on an administered document three items copied with
// Ctrl+C in the bestek's view; in the administration "Bestand" › "Afdrukvoorbeeld" ›
// "Kostenverdeling..." through the print dialog to the preview, whose "PDF" writes the
// centres' lines and totals; the program's clipboard table is byte for byte as the copy
// left it, and Ctrl+V offers the three copied items.

#include "print_road.h"
#include "administered_document.h"
#include "real_program.h"
#include "x_screen.h"

#include "../../platform/printsurface/pdf_tools.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"
#include "saved_document.h"

#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/admin-reports-%2.png").arg(folder, name));
}

// The sample document as an administration without bookings, and two
// cost-split rows (centres 100 and 200) under its first item (a heading's sixth digit is
// blank).
void administer(const fs::path& document)
{
    std::string item;
    {
        xbase::session s;
        xbase::open_options o;
        o.mode = xbase::open_mode::exclusive;
        xbase::table& t = s.open(document, "doc", o);
        // In the administration module on 1 February 2024, work started on 10 January in
        // periods of four weeks.
        put_setting(t, "01", "20", 1, "3 03");
        put_setting(t, "01", "20", 17, "ADMI01-02-2024");
        put_setting(t, "03", "020005", 23, "10-01-2024");
        put_setting(t, "03", "020007", 27, "4");
        for (t.go_top(); !t.eof() && item.empty(); t.skip()) {
            const std::string key = text::rtrim(t.get("indicatief").as_string());
            if (text::alltrim(t.get("bestekdeel").as_string()) == "23" && key.size() == 8 &&
                key[5] != ' ' && text::right(key, 2) == "00")
                item = text::left(key, 6);
        }
        for (const char* centre : {"100", "200"}) {
            t.append_blank();
            t.set("bestekdeel", xbase::value(std::string("23")));
            t.set("indicatief", xbase::value(item + "FF"));
            t.set("regelnr", xbase::value(1.0));
            t.set("wpakket", xbase::value(std::string(centre)));
            t.set("hoeveelhd", xbase::value(std::string(centre) == "100" ? 6000.0 : 4000.0));
        }
    }
    // Its header, not yet definitive (the bestek can still be changed), and an item's
    // record, as every administration holds.
    xbase::session s;
    xbase::table& a = new_admi_table(s, document);
    add_admi_header(a, false);
    a.append_blank();
    a.set("post", xbase::value(item));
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

// A click with Shift held, which selects an item or extends the selection to it.
void shift_click(int x, int y)
{
    QProcess::execute("xdotool", {"mousemove", QString::number(x), QString::number(y), "keydown",
                                  "shift", "click", "1", "keyup", "shift"});
    QThread::msleep(300);
}

class admin_reports_road : public sample_document_road
{
protected:
    void SetUp() override
    {
        sample_document_road::SetUp();
        if (HasFatalFailure()) return;
        administer(document_);
    }
};

TEST_F(admin_reports_road, printing_the_cost_allocation_keeps_the_copied_rows)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_));
    QThread::msleep(3000);
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 5000);
    ASSERT_NE(main, 0u);
    x_keyboard::focus(main);
    keep(x_screen::settled(), "opened");

    // Items 010010 to 010030 copied in the bestek's own view ("B" on the toolbar), where
    // the grid copies rows.
    x_screen::click(646, 38);
    QThread::msleep(1500);
    x_screen::click(121, 230); // "Deel 2.2. Nadere beschrijving" in the structure pane
    keep(x_screen::settled(), "part");
    shift_click(600, 178); // 010010
    shift_click(600, 343); // to 010030
    keep(x_screen::settled(), "selected");
    x_screen::press({"ctrl+c"});
    keep(x_screen::settled(), "copied");
    ASSERT_EQ(x_screen::clipboard_text(), "9999999999999") << "the rows were not copied";
    const std::map<std::string, std::string> copied = clipboard_files(p.temp_folder());
    ASSERT_FALSE(copied.empty()) << "no clipboard table";
    EXPECT_EQ(clipboard_items(p.temp_folder(), root_ / "clip"),
              (std::vector<std::string>{"010010", "010020", "010030"}));

    x_screen::click(712, 38); // back to the administration ("A")
    QThread::msleep(1500);
    keep(x_screen::settled(), "administration");

    // "Bestand" › "Afdrukvoorbeeld" › "Kostenverdeling...", the third entry from the end
    // ("Budgetten..." and "Bestek..." follow it); which entries above it are enabled
    // depends on the administration.
    print_preview_entry(-3);
    ASSERT_TRUE(p.window_shown("Afdrukinstellingen", 15000)) << "the print dialog opens";
    keep(x_screen::settled(), "dialog");
    x_screen::press({"Return"}); // "Afdrukken"
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld", 30000)) << "the preview opens";
    const unsigned long preview = x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 5000);
    const QRect at = x_screen::geometry_of(preview);
    const QImage shown = x_screen::settled();
    keep(shown, "preview");

    // Its last button, "PDF", writes what the preview shows: the centres' lines and totals.
    const auto buttons =
        ink_runs(shown, at.top() + 4, at.top() + 26, at.left(), at.left() + 700, 6);
    ASSERT_GE(buttons.size(), 8u);
    x_screen::click(buttons.back().first + 4, at.top() + 15);
    ASSERT_TRUE(p.window_shown("Afdruk opslaan als pdf-bestand"));
    p.answer_file_dialog("Afdruk opslaan als pdf-bestand", work_ / "kostenverdeling.pdf");
    const fs::path pdf = written_file(work_, "kostenverdeling.pdf", 15000);
    ASSERT_FALSE(pdf.empty()) << "no PDF written";
    QThread::msleep(500);
    const std::string words =
        pdf_tools::run("pdftotext -layout " + pdf_tools::quoted(pdf.string()) + " -");
    for (const char* line : {"Totaal kostenplaats", "TOTAAL", "6.000,00", "4.000,00",
                             "10.000,00"})
        EXPECT_NE(words.find(line), std::string::npos) << line << " in\n" << words;
    x_keyboard::focus(preview);
    x_screen::press({"Escape"});
    ASSERT_TRUE(gone(p.pid(), "Afdrukvoorbeeld"));
    ASSERT_TRUE(gone(p.pid(), "Afdrukinstellingen"));
    x_keyboard::focus(main);

    // The clipboard is as the copy left it.
    EXPECT_EQ(x_screen::clipboard_text(), "9999999999999");
    EXPECT_TRUE(clipboard_files(p.temp_folder()) == copied)
        << "the print changed the program's clipboard table";

    // Ctrl+V on item 010030 in the bestek's view once the selection is let go (a click on
    // the heading above; a click on a selected row would drag it): the paste first lists
    // the pasted items for their main codes, and those are the three copied.
    x_screen::click(646, 38);
    QThread::msleep(1500);
    x_screen::click(121, 230);
    x_screen::click(600, 148);
    x_screen::click(600, 343);
    const QImage ready = x_screen::settled();
    keep(ready, "ready");
    x_screen::press({"ctrl+v"});
    const QImage asked = x_screen::settled();
    keep(asked, "paste-asked");
    const QRect list(130, 130, 740, 90); // the list's three lines
    EXPECT_GT(screen_judge::changed_share(ready, asked, list), 0.05) << "the paste asked nothing";
    EXPECT_EQ(clipboard_items(p.temp_folder(), root_ / "clip"),
              (std::vector<std::string>{"010010", "010020", "010030"}));
    x_screen::click(826, 440); // "Annuleren"
    QThread::msleep(500);
    EXPECT_EQ(p.end(), 0);
}

} // namespace
