// The master-data windows of the shipped program as a user meets them: opened from the menu
// "Stamgegevens" (their command strings), worked from their toolbar and their detail boxes,
// judged from the X server's pixels, from what a box shows when its text is copied, and from
// the tables of the data folder afterwards. The program runs on a copy of the sample data
// folder, through an INI file of its own that grants the right to modify master data.

#include "master_window_shape.h"
#include "real_program.h"
#include "saved_document.h"
#include "tests/masterdata/element_entry.h"
#include "x_screen.h"

#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The menu "Stamgegevens" stands second while no document is open.
constexpr int stamgegevens_pad = 1;
constexpr int item_elementen = 0, item_calcsets = 1, item_nivos = 2;

// The visible window of the process whose title starts with `title`; 0 when none shows
// within `max_ms`. Both conditions must hold (xdotool takes either by default).
unsigned long window_titled(qint64 pid, const QString& title, int max_ms = 20000)
{
    QElapsedTimer t;
    t.start();
    do {
        const x_keyboard::tool_run ids = x_screen::run(
            "xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(pid),
                        "--name", "^" + QRegularExpression::escape(title)});
        if (ids.ok && !ids.output.empty()) return std::stoul(ids.output);
        QThread::msleep(200);
    } while (t.elapsed() < max_ms);
    return 0;
}

using namespace master_window;

class master_data_road : public ::testing::Test
{
protected:
    // The element window that enters a case's elements needs the widget application.
    static void SetUpTestSuite()
    {
        gui_application();
        ensure_core_application();
    }

    void SetUp() override
    {
        ASSERT_TRUE(qobject_cast<QApplication*>(QCoreApplication::instance()))
            << "an earlier suite made a core application: run this suite on its own";
        ASSERT_TRUE(dir_.isValid());
        copy_sample_folders(data, settings);
        std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                           << "\ndefault=" << settings.string()
                           << "\n[formulieren]\nstamgegevens=1\n";
        fs::create_directories(root / "work");
    }

    bool closed(const QString& caption)
    {
        return x_keyboard::wait_until([&] { return window_titled(p.pid(), caption, 0) == 0; },
                                      60000);
    }

    bool start()
    {
        return p.start(TARNOK_PROGRAM, {QString::fromStdString("INI=" + ini.string())},
                       root / "work");
    }

    // A master-data window opened from the menu, by its caption, once drawn.
    unsigned long open_from_menu(int item, const QString& caption)
    {
        x_keyboard::focus(window_titled(p.pid(), "Z&P Tarnok", 120000));
        const QImage before = x_screen::settled();
        p.menu_item(stamgegevens_pad, item);
        const unsigned long w = window_titled(p.pid(), caption);
        if (w != 0) {
            x_keyboard::focus(w);
            // Mapped before it is drawn over what it covers.
            x_screen::drawn_over(before, w);
        }
        return w;
    }

    void keep_shot(const QImage& img, const char* name)
    {
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            img.save(QString("%1/%2.png").arg(keep, name));
    }

    std::unique_ptr<xbase::table> read(const char* stem)
    {
        xbase::open_options ro;
        ro.read_only = true;
        return xbase::table::open(data / (std::string(stem) + ".dbf"), ro);
    }

    QTemporaryDir dir_;
    const fs::path root = dir_.path().toStdString();
    const fs::path data = root / "data";
    const fs::path settings = root / "settings";
    const fs::path ini = root / "tarnok.ini";
    real_program p{root / "run"};
};

TEST_F(master_data_road, the_calculation_set_window_renumbers_a_set_with_its_elements)
{
    // Set 1 gets two elements, and set 0's W100 a build-up row of set 1's X2, entered in
    // the element window before the program starts.
    element_entry::enter_elements(data, 1, "00", {{"X1", {}}, {"X2", {}}});
    element_entry::extend_element(data, 0, "01", "W100", {{1, "00", "X2"}});
    ASSERT_TRUE(start());
    const unsigned long window = open_from_menu(item_calcsets, "Stamgegevens calculatie-sets");
    ASSERT_NE(window, 0u) << "the menu item opened no window";
    const QRect w = x_screen::geometry_of(window);
    QImage shown = x_screen::settled();
    keep_shot(shown, "calcsets-opened");
    ASSERT_EQ(toolbar_shape(shown, w), "I|II|II|I") << "Sluiten | Nieuw Wissen | Vorige "
                                                       "Volgende | Zoeken";
    const std::vector<QPoint> boxes =
        boxes_in_column(shown, w.left() + w.width() * 85 / 100, w.top() + 58, w.bottom());
    ASSERT_GE(boxes.size(), 4u) << "Nummer, Omschrijving, Opmerking, Prijspeil";
    EXPECT_EQ(box_shows(boxes[0], "0"), "0");

    const QPoint volgende = toolbar_button(shown, w, 4);
    x_screen::click(volgende.x(), volgende.y());
    EXPECT_EQ(box_shows(boxes[1], "onderaanneming"), "onderaanneming");
    x_screen::type_into(boxes[0], "7");
    EXPECT_EQ(box_shows(boxes[0], "7"), "7");
    const QPoint sluiten = toolbar_button(shown, w, 0);
    x_screen::click(sluiten.x(), sluiten.y());
    EXPECT_TRUE(closed("Stamgegevens calculatie-sets")) << "Sluiten left the window open";
    ASSERT_EQ(p.end(), 0);

    std::map<double, int> sets, elements, composites, components;
    for (auto t = read("calcsets"); !t->eof(); t->skip(1))
        ++sets[t->get("nummer").as_number()];
    for (auto t = read("_element"); !t->eof(); t->skip(1))
        ++elements[t->get("calcset").as_number()];
    for (auto t = read("_koppeling"); !t->eof(); t->skip(1)) {
        ++composites[t->get("calcset").as_number()];
        ++components[t->get("tcalcset").as_number()];
    }
    EXPECT_EQ(sets, (std::map<double, int>{{0, 1}, {7, 1}}));
    EXPECT_EQ(elements[7], 2);
    EXPECT_EQ(elements.count(1), 0u);
    EXPECT_EQ(components[7], 1);
    EXPECT_EQ(composites[0], 3); // W100's rows stay in set 0
}

TEST_F(master_data_road, the_level_window_shows_the_toolbar_in_the_bars_theme_and_acts_on_it)
{
    ASSERT_TRUE(start());
    const QImage bare = x_screen::settled();
    const unsigned long window = open_from_menu(item_nivos, "Stamgegevens niveaus");
    ASSERT_NE(window, 0u) << "the menu item opened no window";
    const QRect w = x_screen::geometry_of(window);
    const QImage shown = x_screen::settled();
    keep_shot(shown, "levels-opened");
    EXPECT_EQ(toolbar_shape(shown, w), "I|II|II|I");
    // The window's ground below the toolbar, right of the page tabs, is the bars' first theme
    // colour, which the main window's status bar shows too.
    const QRgb ground = shown.pixel(w.right() - 10, w.top() + 40);
    const QRgb bars = bare.pixel(bare.width() / 2, bare.height() - 8);
    EXPECT_TRUE(near(ground, bars, 2)) << std::hex << ground << " against " << bars;

    const std::vector<QPoint> boxes =
        boxes_in_column(shown, w.left() + w.width() * 85 / 100, w.top() + 58, w.bottom());
    ASSERT_EQ(boxes.size(), 2u) << "Niveau, Omschrijving";
    EXPECT_EQ(box_shows(boxes[0], "00"), "00");
    const QPoint volgende = toolbar_button(shown, w, 4);
    x_screen::click(volgende.x(), volgende.y());
    EXPECT_EQ(box_shows(boxes[1], "Werkpakketten"), "Werkpakketten");
    const QPoint sluiten = toolbar_button(shown, w, 0);
    x_screen::click(sluiten.x(), sluiten.y());
    EXPECT_TRUE(closed("Stamgegevens niveaus"));
    EXPECT_EQ(p.end(), 0);
}

TEST_F(master_data_road, a_component_price_reaches_its_composite_and_the_window_keeps_its_place)
{
    ASSERT_TRUE(start());
    unsigned long window = open_from_menu(item_elementen, "Stamgegevens elementen");
    ASSERT_NE(window, 0u) << "the menu item opened no window";
    QRect w = x_screen::geometry_of(window);
    QImage shown = x_screen::settled();
    keep_shot(shown, "elements-opened");
    ASSERT_EQ(toolbar_shape(shown, w), "I|II|II|II|I") << "… Zoeken Afdrukken | Kopiëren";
    const int column = w.left() + w.width() * 85 / 100;
    std::vector<QPoint> boxes = boxes_in_column(shown, column, w.top() + 90, w.bottom());
    ASSERT_GE(boxes.size(), 6u) << "Nummer … Nettoprijs";
    const QPoint volgende = toolbar_button(shown, w, 4);
    x_screen::click(volgende.x(), volgende.y());
    EXPECT_EQ(box_shows(boxes[0], "T100"), "T100");
    EXPECT_EQ(box_shows(boxes[5], "45,000000"), "45,000000");
    x_screen::type_into(boxes[5], "50");
    EXPECT_EQ(box_shows(boxes[5], "50,000000"), "50,000000");

    // Moved and widened before it closes, it opens again where it was left.
    const QRect placed(100, 70, 700, 520);
    const QImage unmoved = x_screen::settled();
    x_screen::run("xdotool", {"windowmove", QString::number(window), QString::number(placed.x()),
                              QString::number(placed.y())});
    x_screen::run("xdotool", {"windowsize", QString::number(window),
                              QString::number(placed.width()), QString::number(placed.height())});
    ASSERT_TRUE(
        x_keyboard::wait_until([&] { return x_screen::geometry_of(window) == placed; }, 120000))
        << "the server did not move the window";
    shown = x_screen::changed_from(unmoved, placed, 0.05, 60000);
    const QPoint sluiten = toolbar_button(shown, placed, 0);
    x_screen::click(sluiten.x(), sluiten.y());
    ASSERT_TRUE(closed("Stamgegevens elementen"));

    window = open_from_menu(item_elementen, "Stamgegevens elementen");
    ASSERT_NE(window, 0u);
    w = x_screen::geometry_of(window);
    EXPECT_EQ(w, placed);
    shown = x_screen::settled();
    keep_shot(shown, "elements-reopened");
    // The level choice stands at the right end of the row under the toolbar.
    const std::vector<QPoint> choices =
        boxes_in_column(shown, w.right() - 40, w.top() + 31, w.top() + 80);
    ASSERT_FALSE(choices.empty()) << "no level choice";
    ASSERT_TRUE(x_screen::picked_from_list(
        [&] { x_screen::click(choices[0].x(), choices[0].y()); }, {"Down", "Return"}))
        << "the level list did not open and close"; // "Werkpakketten"
    x_screen::click(toolbar_button(shown, w, 4).x(), toolbar_button(shown, w, 4).y());
    boxes = boxes_in_column(shown, w.left() + w.width() * 85 / 100, w.top() + 90, w.bottom());
    ASSERT_GE(boxes.size(), 6u);
    EXPECT_EQ(box_shows(boxes[0], "W100"), "W100");
    // 0.05 of T100 at 50.00 and 0.05 of T200 at 99.75.
    EXPECT_EQ(box_shows(boxes[5], "7,487500"), "7,487500");
    x_screen::click(toolbar_button(shown, w, 0).x(), toolbar_button(shown, w, 0).y());
    ASSERT_TRUE(closed("Stamgegevens elementen"));
    ASSERT_EQ(p.end(), 0);

    std::map<std::string, double> prices;
    for (auto t = read("_element"); !t->eof(); t->skip(1))
        prices[text::rtrim(t->get("nummer").as_string())] = t->get("bedrag").as_number();
    EXPECT_DOUBLE_EQ(prices["T100"], 50);
    EXPECT_DOUBLE_EQ(prices["W100"], 7.4875);
}

} // namespace
