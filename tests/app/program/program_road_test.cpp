// The shipped program as a user meets it, judged from the X server's pixels: the sample
// document opened by a relative path and through "Bestand" › "Openen...", scrolled by
// keys, wheel and the bar's thumb, typed into, saved, closed and opened again; a new
// document saved under a name; and the first two again with the viewer build alone.

#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../../folder_bytes.h"
#include "../sample_data_lock.h"
#include "document/lock_file.h"
#include "platform/rtf/reader.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <sys/mount.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace {

namespace fs = std::filesystem;
using screen_judge::document_view;

// fcedittekst: the colour of text that may be changed.
const QColor editable_text(0, 128, 0);

enum class control_build { edit, viewer };

// The program folder as the build leaves it, or a copy without the edit build.
fs::path program_folder(control_build b, const fs::path& root)
{
    const fs::path built = fs::path(TARNOK_PROGRAM).parent_path();
    if (b == control_build::edit) return built;
    const fs::path copy = root / "viewer";
    fs::create_directories(copy);
    for (const auto& e : fs::directory_iterator(built)) {
        const std::string name = e.path().filename().string();
        if (name == "zpedit.so" || name == "CMakeFiles" || name.ends_with("_autogen")) continue;
        if (e.is_regular_file() || name == "icons" || name == "RSX" || name == "rawdata")
            fs::copy(e.path(), copy / name, fs::copy_options::recursive);
    }
    return copy;
}

class program_road : public ::testing::TestWithParam<control_build>
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "program_road_tests";
        static char* argv[] = {name, nullptr};
        app_ = new QCoreApplication(argc, argv);
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_sample_files("voorbeeld", work / "docs", "voorbeeld");
        program = QString::fromStdString(
            (program_folder(GetParam(), root) / fs::path(TARNOK_PROGRAM).filename()).string());
        // The screen without a document, to tell the document's area from the rest.
        real_program empty(root / "empty");
        ASSERT_TRUE(empty.start(program, {}, work));
        base_ = x_screen::settled();
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            base_.save(QString(keep) + "/base.png");
        ASSERT_EQ(empty.end(), 0);
    }

    // The document window as the screen shows it once a document with text is there, or
    // after a minute.
    document_view view()
    {
        QElapsedTimer waited;
        waited.start();
        QImage now = x_screen::settled();
        while (waited.elapsed() < 60000 && !shows_document(now)) {
            QThread::msleep(500);
            now = x_screen::settled();
        }
        // Where a failing run can be looked at afterwards.
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            now.save(
                QString("%1/%2-%3.png")
                    .arg(keep)
                    .arg(QString(::testing::UnitTest::GetInstance()->current_test_info()->name())
                             .replace('/', '_'))
                    .arg(++shots_));
        return screen_judge::judge(base_, now);
    }
    int shots_ = 0;

    // The document's items brought to the top of the grid, as a user goes there: the
    // structure pane's "Deel 2.2. Nadere beschrijving". The sample opens on its general
    // parts, with the items' rows only at the bottom of the screen.
    document_view items_view()
    {
        view();
        const QImage opened = x_screen::settled();
        x_screen::click(140, 230);
        x_screen::changed_from(opened, QRect(270, 110, 740, 480), 0.01, 60000);
        return view();
    }

    bool shows_document(const QImage& now)
    {
        // Under load the header can come before the ruler and the lines: wait for all.
        const document_view v = screen_judge::judge(base_, now);
        return v.header.height() >= 10 && v.text_lines >= 10 && v.ruler_ticks >= 15;
    }

    // What a click on the start of the last line of text in `colour` right of the code
    // columns met: the view, the screen before it and the line; the program shows the
    // sample first, its items brought up.
    struct clicked_line
    {
        document_view view;
        QImage before;
        screen_judge::band line;
    };
    clicked_line start_and_click_last_line(real_program& p, QColor colour)
    {
        clicked_line c;
        if (!p.start(program, {"docs/voorbeeld.bst"}, work)) return c;
        c.view = items_view();
        c.before = x_screen::settled();
        int left = 0;
        // Not the last screen line: a click there may scroll the grid first, and how much
        // of it shows depends on the bars above.
        const QRect lines = c.view.lines.adjusted(0, 0, 0, -40);
        c.line = screen_judge::last_band_in(c.before, lines, colour,
                                            lines.left() + lines.width() / 4, left);
        if (c.line.height() > 0) x_screen::click(left + 1, (c.line.top + c.line.bottom) / 2);
        return c;
    }

    // Starts the program, clicks the first line of the last item whose number (green, in
    // the code columns) shows, goes on to its quantity with Tab and types 42 and Enter.
    // Only an item's own row has a quantity: its text's further paragraphs are rows of
    // their own, so the line to click follows the number, not the text.
    void type_quantity_42(real_program& p, QPoint* clicked = nullptr)
    {
        ASSERT_TRUE(p.start(program, {"docs/voorbeeld.bst"}, work));
        const document_view v = items_view();
        const QImage now = x_screen::settled();
        const QRect lines = v.lines.adjusted(0, 0, 0, -40);
        // The leftmost and rightmost x of `colour` in the band, from x `from` to `to`;
        // -1 when none.
        auto span_of = [&](const screen_judge::band& b, QColor colour, int from, int to) {
            std::pair<int, int> span{-1, -1};
            for (int y = b.top; y <= b.bottom; ++y)
                for (int x = from; x < to; ++x)
                    if (now.pixel(x, y) == colour.rgb()) {
                        if (span.first < 0 || x < span.first) span.first = x;
                        span.second = std::max(span.second, x);
                    }
            return span;
        };
        int left = -1;
        screen_judge::band text;
        for (const screen_judge::band& b : screen_judge::text_bands(now, lines)) {
            // The text's first maroon pixel, the codes (green) left of it: an item's number
            // and main code span more than a heading's short number does.
            const int maroon = span_of(b, QColor(128, 0, 0), lines.left(), lines.right()).first;
            if (maroon < 0) continue;
            const auto [from, to] = span_of(b, QColor(0, 128, 0), lines.left(), maroon);
            if (from >= 0 && to - from >= 30) {
                text = b;
                left = maroon;
            }
        }
        ASSERT_GE(left, 0) << "no item with its number and text on the screen";
        x_screen::click(left + 1, (text.top + text.bottom) / 2);
        if (clicked) *clicked = QPoint(left + 1, (text.top + text.bottom) / 2);
        x_screen::press({"Tab"});
        x_screen::type("42");
        // Each step once the row shows it: the typed figure, then the quantity code's box
        // that Enter opens in the cell beside it.
        const int y = (text.top + text.bottom) / 2;
        const QRect row(0, y - 6, now.width(), 12);
        const QImage typed = x_screen::changed_from(now, row, 0.002, 60000);
        x_screen::press({"Return"});
        x_screen::changed_from(typed, row, 0.002, 60000);
    }

    // "Sluiten" with the save question answered (`save`: Ja, else Nee), and the file opened
    // again through "Openen..." and its dialog.
    void close_and_open(real_program& p, bool save, const fs::path& file)
    {
        p.menu_item(0, 2); // "Sluiten"
        save ? p.answer_save_question() : p.decline_save_question();
        EXPECT_TRUE(eventually([&] {
            return screen_judge::judge(base_, x_screen::settled()).header.height() < 10;
        })) << "still shown after Sluiten";
        p.menu_item(0, 1); // "Openen..."
        ASSERT_TRUE(p.window_shown("Kies een besteksbestand"));
        p.answer_file_dialog("Kies een besteksbestand", file);
    }

    static void expect_document_shown(const document_view& v)
    {
        EXPECT_GE(v.header.height(), 10) << "no column header";
        EXPECT_GE(v.ruler_ticks, 15) << "no ruler";
        EXPECT_GE(v.text_lines, 10) << "too few text lines";
        EXPECT_GE(v.horizontal_rules, 2) << "no horizontal rules";
        EXPECT_GE(v.vertical_rules, 3) << "no column rules";
    }

    QTemporaryDir dir_;
    const fs::path root = dir_.path().toStdString();
    const fs::path work = root / "work";
    QString program;
    QImage base_;
    static inline QCoreApplication* app_ = nullptr;
};

TEST_P(program_road, shown_from_a_relative_path_and_through_the_open_dialog)
{
    real_program p(root / "run");
    ASSERT_TRUE(p.start(program, {"docs/voorbeeld.bst"}, work));
    expect_document_shown(view());

    ASSERT_NO_FATAL_FAILURE(close_and_open(p, true, work / "docs/voorbeeld.bst"));
    expect_document_shown(view());
    EXPECT_EQ(p.end(), 0);
}

TEST_P(program_road, keys_wheel_and_thumb_move_the_text_and_ctrl_home_brings_it_back)
{
    real_program p(root / "run");
    ASSERT_TRUE(p.start(program, {"docs/voorbeeld.bst"}, work));
    // The keys go to the program's window, as a window manager would have it.
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    const document_view v = view();
    const QImage first = x_screen::settled();
    ASSERT_GE(v.header.height(), 10);
    const QRect& lines = v.lines;
    auto moved = [&](const char* how) {
        const QImage now = x_screen::changed_from(first, lines, 0.02, 60000);
        EXPECT_GT(screen_judge::changed_share(first, now, lines), 0.02) << how;
        x_screen::press({"ctrl+Home"});
        EXPECT_LT(screen_judge::changed_share(first, x_screen::settled(), lines), 0.002)
            << "Ctrl+Home after " << how;
    };

    x_screen::press({"Next"});
    moved("PgDn");
    x_screen::move_to(lines.center().x(), lines.center().y());
    for (int i = 0; i < 12; ++i)
        x_screen::run("xdotool", {"click", "5"});
    moved("wheel");
    // The thumb sits just below the bar's upper arrow, at the right of the area.
    const int bar_x = v.area.right() - 8, thumb_y = v.header.top + 24;
    x_screen::drag(bar_x, thumb_y, bar_x, thumb_y + 120);
    moved("thumb drag");
    EXPECT_EQ(p.end(), 0);
}

INSTANTIATE_TEST_SUITE_P(builds, program_road,
                         ::testing::Values(control_build::edit, control_build::viewer),
                         [](const auto& info) {
                             return info.param == control_build::edit ? "zpedit" : "zpviewer";
                         });

using edit_road = program_road;

// The plain texts of the document's live rows, in physical order.
std::vector<std::string> row_texts(const fs::path& document)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    std::vector<std::string> out;
    for (t.go_top(); !t.eof(); t.skip())
        out.push_back(rtf::rtf2tekst(t.get("tekstrtf").as_string()));
    return out;
}

// The part and quantity of each live row.
std::vector<std::pair<std::string, double>> row_quantities(const fs::path& document)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    std::vector<std::pair<std::string, double>> out;
    for (t.go_top(); !t.eof(); t.skip())
        out.emplace_back(text::alltrim(t.get("bestekdeel").as_string()),
                         t.get("hoeveelhd").as_number());
    return out;
}

bool any_row_holds(const fs::path& table, const std::string& text)
{
    for (const std::string& r : row_texts(table))
        if (r.find(text) != std::string::npos) return true;
    return false;
}

// Whether `holds` comes true within the time, looked at every 200 ms.

// Whether the document comes to hold the text; a document the program is still writing
// counts as not yet.
bool comes_to_hold(const fs::path& document, const std::string& text)
{
    return eventually([&] {
        try {
            return any_row_holds(document, text);
        } catch (const std::exception&) {
            return false;
        }
    });
}

// Whether the document comes to hold a row of part 23 with that quantity.
bool comes_to_hold_quantity(const fs::path& document, double quantity)
{
    return eventually([&] {
        try {
            for (const auto& [part, q] : row_quantities(document))
                if (part == "23" && q == quantity) return true;
        } catch (const std::exception&) {
        }
        return false;
    });
}

// The captions of the undo steps the journal beside the working copy holds.
std::vector<std::string> journal_steps(const fs::path& temp)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(temp)) {
        if (!text::upper(e.path().filename().string()).ends_with("BST1.BWK")) continue;
        const fs::path copy = temp.parent_path() / "steps.dbf";
        fs::copy_file(e.path(), copy, fs::copy_options::overwrite_existing);
        xbase::session s;
        xbase::table& t = s.open(copy, "steps", {});
        for (t.go_top(); !t.eof(); t.skip())
            out.push_back(text::alltrim(t.get("tekst").as_string()));
    }
    return out;
}

TEST_P(edit_road, a_typed_word_is_shown_journalled_saved_and_shown_after_a_reopen)
{
    real_program p(root / "run");
    // The last line of editable text right of the code columns: a line's text cell.
    const clicked_line c = start_and_click_last_line(p, editable_text);
    ASSERT_GT(c.line.height(), 0) << "no editable text on the screen";
    const document_view& v = c.view;
    const screen_judge::band& line = c.line;
    const QImage& before = c.before;
    x_screen::type("Woord ");
    const QRect line_rect(v.lines.left(), line.top, v.lines.width(), line.height());
    const QImage typed = x_screen::changed_from(before, line_rect, 0.01);
    EXPECT_GT(screen_judge::changed_share(before, typed, line_rect), 0.01) << "nothing typed";
    EXPECT_TRUE(eventually([&] {
        try {
            const auto steps = journal_steps(p.temp_folder());
            return std::find(steps.begin(), steps.end(), "Intypen") != steps.end();
        } catch (const std::exception&) {
            return false; // being written
        }
    })) << "no typing step in the journal";

    p.menu_item(0, 3); // "Opslaan"
    EXPECT_TRUE(comes_to_hold(work / "docs/voorbeeld.bst", "Woord "));
    p.menu_item(0, 2); // "Sluiten"
    p.answer_save_question();
    EXPECT_TRUE(eventually(
        [&] { return screen_judge::judge(base_, x_screen::settled()).header.height() < 10; }));

    p.menu_item(0, 1);
    ASSERT_TRUE(p.window_shown("Kies een besteksbestand"));
    p.answer_file_dialog("Kies een besteksbestand", work / "docs/voorbeeld.bst");
    items_view();
    const QImage again = x_screen::settled();
    EXPECT_LT(screen_judge::changed_share(typed, again, line_rect), 0.002)
        << "the typed word is not shown after the reopen";
    EXPECT_EQ(p.end(), 0);
}

TEST_P(edit_road, a_new_document_saved_under_a_name_keeps_the_program_going)
{
    real_program p(root / "run");
    ASSERT_TRUE(p.start(program, {}, work));
    p.menu_item(0, 0); // "Nieuw..."
    ASSERT_TRUE(p.keyboard_in("Nieuw bestek")) << "no template chooser";
    x_screen::press({"Return"}); // the chooser's OK on its first template
    ASSERT_GE(view().header.height(), 10) << "no new document shown";
    p.menu_item(0, 3); // "Opslaan": a new document asks for its name
    ASSERT_TRUE(p.keyboard_in("Bestek opslaan als")) << "no file dialog";
    x_screen::type(QString::fromStdString((work / "nieuw.bst").string()));
    x_screen::press({"Return"});
    EXPECT_TRUE(eventually([&] { return fs::exists(work / "nieuw.bst"); }));
    EXPECT_TRUE(p.document_shown("nieuw")) << "the window does not show the saved name";
    EXPECT_TRUE(p.running());
    EXPECT_EQ(p.end(), 0);
}

// A quantity typed into an item's quantity cell, reached with Tab from its text, and Enter.
TEST_P(edit_road, a_quantity_typed_into_an_item_is_stored)
{
    real_program p(root / "run");
    ASSERT_NO_FATAL_FAILURE(type_quantity_42(p));
    p.menu_item(0, 3); // "Opslaan"
    EXPECT_TRUE(comes_to_hold_quantity(work / "docs/voorbeeld.bst", 42));
    EXPECT_EQ(p.end(), 0);
}

// The part, quantity and quantity code of each live row.
std::vector<std::tuple<std::string, double, std::string>> row_codes(const fs::path& document)
{
    xbase::session s;
    xbase::table& t = s.open(table_of(document), "doc", {});
    std::vector<std::tuple<std::string, double, std::string>> out;
    for (t.go_top(); !t.eof(); t.skip())
        out.emplace_back(text::alltrim(t.get("bestekdeel").as_string()),
                         t.get("hoeveelhd").as_number(),
                         text::alltrim(t.get("code_hvh").as_string()));
    return out;
}

// Whether the document comes to hold an item of quantity 42 with the code "N".
bool comes_to_hold_42_coded_n(const fs::path& document)
{
    return eventually([&] {
        try {
            for (const auto& [part, q, code] : row_codes(document))
                if (part == "23" && q == 42 && code == "N") return true;
        } catch (const std::exception&) {
        }
        return false;
    });
}

// Enter after the quantity goes on to the quantity code, whose list opens over the cell:
// its own keys choose ("V" to "N") and Enter stores the choice.
TEST_P(edit_road, the_quantity_code_is_chosen_in_its_list_after_the_quantity)
{
    real_program p(root / "run");
    ASSERT_NO_FATAL_FAILURE(type_quantity_42(p));
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    p.menu_item(0, 3); // "Opslaan"
    EXPECT_TRUE(comes_to_hold_42_coded_n(work / "docs/voorbeeld.bst"));
    EXPECT_EQ(p.end(), 0);
}

// The widest run of columns of `r` in which the two shots differ (a closed editor, not the
// caret that moved); empty when none do.
QRect widest_change(const QImage& a, const QImage& b, const QRect& r)
{
    QRect best, run;
    for (int x = r.left(); x <= r.right() + 1; ++x) {
        bool differs = false;
        for (int y = r.top(); x <= r.right() && y <= r.bottom() && !differs; ++y)
            differs = a.pixel(x, y) != b.pixel(x, y);
        if (differs) {
            run = run.isNull() ? QRect(x, r.top(), 1, r.height()) : run.adjusted(0, 0, 1, 0);
        } else if (!run.isNull() && x - run.right() > 4) {
            if (run.width() > best.width()) best = run;
            run = QRect();
        }
    }
    return best;
}

// A click into the program while another program has the keyboard activates it once: the
// quantity code's list that the click opens stays open and takes its keys.
TEST_P(edit_road, a_list_opened_by_a_click_into_the_inactive_program_stays_open)
{
    real_program p(root / "run");
    QPoint text;
    ASSERT_NO_FATAL_FAILURE(type_quantity_42(p, &text));
    const QImage list_open = x_screen::settled();
    const QRect item_row(0, text.y() - 6, list_open.width(), 12);
    // Enter keeps the code and closes the list.
    x_screen::press({"Return"});
    const QImage list_closed = x_screen::changed_from(list_open, item_row, 0.002, 60000);
    const QRect list = widest_change(list_open, list_closed, item_row);
    ASSERT_GT(list.width(), 10) << "no list opened after the quantity";

    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    other.setProcessEnvironment(env);
    other.start(CLIPBOARD_HELPER, {"window", "Ander programma"});
    ASSERT_TRUE(other.waitForStarted());
    const unsigned long other_window =
        x_screen::window_of(other.processId(), "Ander programma", 120000);
    ASSERT_NE(other_window, 0u);
    x_keyboard::focus(other_window);
    ASSERT_TRUE(x_screen::has_keyboard(other_window, 60000))
        << "the other program has no keyboard";
    ASSERT_TRUE(p.running()) << "the program ended when another program took the keyboard";

    // The code's own cell: the list stands wider than its narrow column.
    x_screen::click(list.left() + 5, list.center().y());
    const QImage clicked = x_screen::changed_from(list_closed, list, 0.3);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS")) {
        list_open.save(QString(keep) + "/list-open.png");
        list_closed.save(QString(keep) + "/list-closed.png");
        clicked.save(QString(keep) + "/list-clicked.png");
    }
    EXPECT_GT(screen_judge::changed_share(list_closed, clicked, list), 0.3)
        << "the list the click opened did not stay open";
    // The list draws before the click's activation has moved the keyboard: a busy machine
    // would otherwise give the other program the keys meant for the list.
    ASSERT_TRUE(p.keyboard_in(p.main_title(), 60000)) << "the click gave the program no keyboard";
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    other.kill();
    other.waitForFinished();
    p.menu_item(0, 3); // "Opslaan"
    EXPECT_TRUE(comes_to_hold_42_coded_n(work / "docs/voorbeeld.bst"))
        << "the list's keys did not choose the code";
    EXPECT_EQ(p.end(), 0);
}

// The print menu with a cell's list still open: the list is closed with the value it
// shows, stored, and the print dialog opens (no list of this program refuses a value, so
// an open list never holds the dialog back).
TEST_P(edit_road, the_print_menu_stores_an_open_list_and_opens_the_dialog)
{
    real_program p(root / "run");
    QPoint text;
    ASSERT_NO_FATAL_FAILURE(type_quantity_42(p, &text));
    const QImage on_v = x_screen::settled();
    x_screen::press({"Down"}); // "N" shown in the list, not yet stored
    const QImage list_open =
        x_screen::changed_from(on_v, QRect(0, text.y() - 6, on_v.width(), 12), 0.002, 60000);
    // "Bestand" › "Afdrukvoorbeeld" › "Bestek...".
    walk_menu({"alt", ">Down", "Down", "Down", "Down", "Down", "Down", ">Right", "Return"});
    ASSERT_TRUE(p.keyboard_in("Afdrukinstellingen")) << "no print dialog";
    x_screen::press({"Escape"});
    ASSERT_TRUE(eventually(
        [&] { return x_screen::window_of(p.pid(), "Afdrukinstellingen", 0) == 0; }, 60000));
    const QRect item_row(0, text.y() - 6, list_open.width(), 12);
    const QImage after = x_screen::settled_when(
        [&](const QImage& s) { return widest_change(list_open, s, item_row).width() > 10; },
        60000);
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS")) {
        list_open.save(QString(keep) + "/print-list-open.png");
        after.save(QString(keep) + "/print-list-after.png");
    }
    EXPECT_GT(widest_change(list_open, after, item_row).width(), 10)
        << "the list still stands over the cell";
    p.menu_item(0, 3); // "Opslaan"
    EXPECT_TRUE(comes_to_hold_42_coded_n(work / "docs/voorbeeld.bst"))
        << "the list's choice was not stored";
    EXPECT_EQ(p.end(), 0);
}

// Keys of national layouts as a user types them into a line: each gives its letter once.
TEST_P(edit_road, national_layouts_and_dead_keys_type_each_letter_once)
{
    struct layout_keys
    {
        const char* layout;
        const char* variant;
        QStringList keys;
        const char* text; // what the keys add to the line
    };
    const layout_keys cases[] = {
        {"us", "intl", {"dead_acute", "e"}, "\u00e9"},
        {"us", "intl", {"dead_diaeresis", "e"}, "\u00eb"},
        {"be", "", {"ccedilla"}, "\u00e7"},
        {"de", "", {"adiaeresis"}, "\u00e4"},
        {"de", "", {"shift+Adiaeresis"}, "\u00c4"},
        {"de", "", {"ctrl+adiaeresis"}, ""},
        {"es", "", {"ntilde"}, "\u00f1"},
    };
    real_program p(root / "run");
    ASSERT_GT(start_and_click_last_line(p, editable_text).line.height(), 0)
        << "no editable text on the screen";
    std::string expected = "[";
    x_screen::type("[");
    for (const layout_keys& c : cases) {
        ASSERT_TRUE(x_keyboard::set_layout(c.layout, c.variant).ok) << c.layout;
        x_screen::press(c.keys);
        x_keyboard::set_layout("us");
        x_screen::press({"space"});
        expected += std::string(c.text) + " ";
    }
    x_screen::type("]");
    expected += "]";
    x_keyboard::set_layout("us");
    p.menu_item(0, 3); // "Opslaan"
    EXPECT_TRUE(comes_to_hold(work / "docs/voorbeeld.bst", expected)) << expected;
    EXPECT_EQ(p.end(), 0);
}

// Ctrl+Z and Ctrl+Y run the Edit menu's undo and redo on a word typed into a line: the
// screen goes back to what it showed before the word, then to what it showed with it.
TEST_P(edit_road, ctrl_z_and_ctrl_y_undo_and_redo_a_typed_word)
{
    real_program p(root / "run");
    const clicked_line c = start_and_click_last_line(p, editable_text);
    ASSERT_GT(c.line.height(), 0) << "no editable text on the screen";
    const QRect& lines = c.view.lines;
    const QRect line_rect(lines.left(), c.line.top, lines.width(), c.line.height());
    // The line and all below it, which a wrapped word moves.
    const QRect below(lines.left(), c.line.top, lines.width(), lines.bottom() - c.line.top);
    x_screen::type("Woord ");
    const QImage typed = x_screen::settled();
    ASSERT_GT(screen_judge::changed_share(c.before, typed, line_rect), 0.01) << "nothing typed";

    x_screen::press({"ctrl+z"});
    EXPECT_LT(screen_judge::changed_share(c.before, x_screen::settled(), below), 0.002)
        << "Ctrl+Z left the word";
    x_screen::press({"ctrl+y"});
    EXPECT_LT(screen_judge::changed_share(typed, x_screen::settled(), below), 0.002)
        << "Ctrl+Y did not bring the word back";
    p.menu_item(0, 3); // "Opslaan"
    EXPECT_TRUE(comes_to_hold(work / "docs/voorbeeld.bst", "Woord "));
    EXPECT_EQ(p.end(), 0);
}

// "Opnieuw" from the Edit menu brings the word back on the screen at once, also where the
// menu covered the line.
TEST_P(edit_road, redo_from_the_menu_draws_the_whole_line_again)
{
    real_program p(root / "run");
    const clicked_line c = start_and_click_last_line(p, editable_text);
    ASSERT_GT(c.line.height(), 0) << "no editable text on the screen";
    const QRect& lines = c.view.lines;
    const QRect below(lines.left(), c.line.top, lines.width(), lines.bottom() - c.line.top);
    x_screen::type("Woord ");
    const QImage typed = x_screen::settled();
    x_screen::press({"ctrl+z"});
    ASSERT_LT(screen_judge::changed_share(c.before, x_screen::settled(), below), 0.002)
        << "Ctrl+Z left the word";
    p.menu_item(1, 0); // "Opnieuw", the first item the menu offers after the undo
    const QImage redone = x_screen::settled();
    if (const char* keep = getenv("PROGRAM_ROAD_SHOTS")) {
        typed.save(QString(keep) + "/redo-typed.png");
        redone.save(QString(keep) + "/redo-menu.png");
    }
    EXPECT_LT(screen_judge::changed_share(typed, redone, below), 0.002)
        << "the line is not drawn as it was typed after the redo";
    EXPECT_EQ(p.end(), 0);
}

// Our own lock left by a killed run, its working stem made a path out of the temp folder
// (up and absolute): opening, an Enter for a recovery question and "Afsluiten" › "Nee"
// leave the folder it names as it was.
TEST_P(edit_road, a_lock_whose_stem_is_a_path_touches_nothing_outside_the_temp_folder)
{
    const fs::path document = work / "docs" / "voorbeeld.bst";
    const fs::path victim = root / "run" / "victim";
    const std::string stems[] = {"../../../victim/rapport", (victim / "rapport").string()};
    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem);
        {
            real_program killed(root / "run");
            ASSERT_TRUE(killed.start(program, {"docs/voorbeeld.bst"}, work));
            ASSERT_GE(view().header.height(), 10) << "no document shown";
        }
        auto lock = tarnok::read_lock(document);
        ASSERT_TRUE(lock) << "the killed run left no lock";
        fs::remove_all(victim);
        fs::create_directories(victim);
        copy_sample_files("voorbeeld", victim, "rapport", {".bst", ".fpt"});
        std::ofstream(victim / "rapport notities.txt") << "niet van het programma";
        const auto before = folder_bytes(victim);
        lock->tempfile = stem;
        lock->working.clear();
        tarnok::remove_lock(document);
        ASSERT_EQ(tarnok::write_lock(document, *lock), tarnok::lock_outcome::written);

        real_program p(root / "run");
        ASSERT_TRUE(p.start(program, {"docs/voorbeeld.bst"}, work));
        if (p.window_shown("Bestek openen", 8000)) x_screen::press({"Return"});
        ASSERT_GE(view().header.height(), 10) << "no document shown";
        p.menu_item(0, -1); // "Afsluiten"
        p.decline_save_question();
        EXPECT_EQ(p.exit_code(), 0);
        EXPECT_EQ(folder_bytes(victim), before);
    }
}

// The ways out, each ending by itself with 0: the shut-down deletes the menu bar whose item
// asked for it, and the closed document's window goes before the application.
TEST_P(edit_road, afsluiten_with_the_save_question_answered_nee_ends_with_0)
{
    real_program p(root / "run");
    ASSERT_TRUE(p.start(program, {"docs/voorbeeld.bst"}, work));
    ASSERT_GE(view().header.height(), 10) << "no document shown";
    p.menu_item(0, -1); // "Afsluiten"
    EXPECT_TRUE(p.decline_save_question(60000)) << "no save question";
    EXPECT_EQ(p.exit_code(), 0);
}

// A save that fails for want of room (the document's folder a full small file system) is
// said and offers the save-as dialog; leaving afterwards still ends with 0.
TEST_P(edit_road, after_a_failed_save_afsluiten_ends_with_0)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    const fs::path docs = work / "docs";
    if (::mount("tmpfs", docs.c_str(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "no tmpfs to mount here";
    }
    struct unmount
    {
        fs::path at;
        ~unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmounted{docs};
    copy_sample_files("voorbeeld", docs, "voorbeeld");
    real_program p(root / "run");
    const clicked_line c = start_and_click_last_line(p, editable_text);
    ASSERT_GT(c.line.height(), 0) << "no editable text on the screen";
    x_screen::type("Woord ");
    {
        std::ofstream filler(docs / "vuller", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }
    p.menu_item(0, 3); // "Opslaan"
    EXPECT_TRUE(p.dialog_keyboard(120000)) << "the failed save is not said";
    // The message, then the save-as dialog it leads to, cancelled.
    x_screen::press({"Return"});
    EXPECT_TRUE(p.keyboard_in("Bestek opslaan als")) << "no save-as dialog after the message";
    x_screen::press({"Escape"});
    EXPECT_TRUE(eventually([&] { return !p.window_shown("Bestek opslaan als", 0); }, 60000))
        << "the save-as dialog stays";
    p.menu_item(0, -1); // "Afsluiten"
    EXPECT_TRUE(p.decline_save_question(60000)) << "no save question";
    EXPECT_EQ(p.exit_code(), 0);
}

TEST_P(edit_road, sluiten_answered_nee_and_then_the_close_box_ends_with_0)
{
    real_program p(root / "run");
    ASSERT_TRUE(p.start(program, {"docs/voorbeeld.bst"}, work));
    ASSERT_GE(view().header.height(), 10) << "no document shown";
    p.menu_item(0, 2); // "Sluiten"
    EXPECT_TRUE(p.decline_save_question(60000)) << "no save question";
    EXPECT_TRUE(eventually([&] {
        return screen_judge::judge(base_, x_screen::settled()).header.height() < 10;
    })) << "still shown after Sluiten";
    p.close_box();
    EXPECT_EQ(p.exit_code(), 0);
}

// A document opened from the command line is shown as one opened through the dialog: its
// name in the main window's title and, maximised, its window buttons at the right of the
// menu bar.
TEST_P(edit_road, a_document_from_the_command_line_has_its_name_in_the_title_and_its_buttons)
{
    real_program p(root / "run");
    ASSERT_TRUE(p.start(program, {"docs/voorbeeld.bst"}, work));
    ASSERT_GE(view().header.height(), 10) << "no document shown";
    EXPECT_TRUE(eventually([&] { return p.main_title().contains("[voorbeeld.bst"); }, 60000))
        << p.main_title().toStdString();
    // Minimise, restore and close, where the bare program's menu bar shows nothing.
    const QRect buttons(base_.width() - 64, 0, 64, 18);
    const QImage now = x_screen::changed_from(base_, buttons, 0.05);
    EXPECT_GT(screen_judge::changed_share(base_, now, buttons), 0.05) << "no window buttons";
    EXPECT_EQ(p.end(), 0);
}

// "Opslaan als..." with the RSX type chosen and a name typed without an extension writes
// <name>.rsx, which opens again through "Openen...".
TEST_P(edit_road, save_as_rsx_with_a_bare_name_writes_an_rsx_that_opens_again)
{
    real_program p(root / "run");
    ASSERT_TRUE(p.start(program, {"docs/voorbeeld.bst"}, work));
    ASSERT_GE(view().header.height(), 10) << "no document shown";
    p.menu_item(0, 4); // "Opslaan als..."
    ASSERT_TRUE(p.keyboard_in("Bestek opslaan als")) << "no save dialog";
    x_screen::type(QString::fromStdString((work / "kopie").string()));
    x_screen::press({"Tab"}); // the type box
    x_screen::press({"R"});   // "RSX-bestand (RAW Uitwisselformaat)"
    x_screen::press({"Return"});
    EXPECT_TRUE(eventually([&] { return fs::exists(work / "kopie.rsx"); })) << "no kopie.rsx";
    EXPECT_FALSE(fs::exists(work / "kopie.bst"));

    ASSERT_NO_FATAL_FAILURE(close_and_open(p, false, work / "kopie.rsx"));
    expect_document_shown(view());
    p.menu_item(0, -1); // "Afsluiten", the reopened copy left as it is
    p.decline_save_question();
    EXPECT_EQ(p.exit_code(), 0);
}

INSTANTIATE_TEST_SUITE_P(builds, edit_road, ::testing::Values(control_build::edit),
                         [](const auto&) { return "zpedit"; });

} // namespace
