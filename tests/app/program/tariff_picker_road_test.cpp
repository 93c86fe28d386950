// A tariff box's picker as a user works it: "Stamgegevens" › "Medewerkers", F3 in the box
// "Tarief" of employee M01 opens the picker over the tariffs, its page "Zoeken" finds T300
// by its number, and "OK" on the result puts the code in the box, as a pick from the tree
// does; the employee's record keeps it once the window is closed.

#include "menu_open.h"
#include "real_program.h"
#include "saved_document.h"
#include "x_screen.h"

#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/picker-%2.png").arg(folder, name));
}

class tariff_picker_road : public road_folders
{
protected:
    void SetUp() override
    {
        road_folders::SetUp();
        copy_sample_folders(root_ / "data", root_ / "settings");
        std::ofstream(ini_) << "[zoekpaden]\ndata=" << (root_ / "data").string()
                            << "\ndefault=" << (root_ / "settings").string()
                            << "\n[formulieren]\nstamgegevens=1\n";
    }
    fs::path ini_ = fs::path(dir_.path().toStdString()) / "tarnok.ini";
};

TEST_F(tariff_picker_road, a_tariff_found_on_the_search_page_puts_its_code_in_the_box)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {QString::fromStdString("INI=" + ini_.string())}, work_));
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    ASSERT_NE(main, 0u);
    x_keyboard::focus(main);
    const QImage before = x_screen::settled();
    p.menu_item(1, 11); // "Stamgegevens" › "Medewerkers"
    const unsigned long form = x_screen::window_of(p.pid(), "Stamgegevens", 120000);
    ASSERT_NE(form, 0u) << p.shown_titles();
    x_keyboard::focus(form);
    keep(x_screen::drawn_over(before, form), "form");
    const QRect w = x_screen::geometry_of(form);
    const QImage shown = x_screen::settled();
    x_screen::click(w.left() + 340, w.top() + 140); // "Tarief"
    keep(x_screen::settled(), "clicked");
    x_screen::press({"F3"});
    const QImage picker = x_screen::changed_from(shown, QRect(0, 0, 1024, 640), 0.05, 60000);
    keep(picker, "f3");
    const unsigned long explorer = x_screen::window_of(p.pid(), "Verkenner", 120000);
    ASSERT_NE(explorer, 0u) << p.shown_titles();
    const QRect e = x_screen::geometry_of(explorer);
    x_screen::click(e.left() + 130, e.top() + 53); // "Zoeken"
    const QImage page = x_screen::changed_from(picker, e, 0.05, 60000);
    keep(page, "zoeken");
    // "Zoeken in:" set to its second choice, "Nummer".
    ASSERT_TRUE(x_screen::popup_after([&] { x_screen::click(e.left() + 200, e.top() + 132); }));
    x_screen::press({"Down"});
    x_screen::press({"Return"});
    const QImage by_number = x_screen::changed_from(page, e, 0.001, 120000);
    keep(by_number, "by-number");
    x_screen::click(e.left() + 135, e.top() + 103); // "Zoeken naar:"
    x_screen::type("T300");
    x_screen::press({"Return"});
    const QRect results(e.left() + 4, e.top() + 180, e.width() - 10, 40);
    const QImage found = x_screen::changed_from(by_number, results, 0.02, 60000);
    keep(found, "found");
    x_screen::click(e.left() + 60, e.top() + 188); // the first result, drawn chosen
    x_screen::changed_from(found, results, 0.01, 120000);
    x_screen::click(e.left() + 58, e.top() + 18); // "OK"
    EXPECT_TRUE(eventually([&] { return !x_screen::window_of(p.pid(), "Verkenner", 0); }, 60000));
    keep(x_screen::settled(), "picked");
    EXPECT_EQ(x_screen::box_text(QPoint(w.left() + 340, w.top() + 140)), "T300");
    keep(x_screen::settled(), "box");
    // "Sluiten": the table holds the picked code.
    x_screen::click(w.left() + 16, w.top() + 15);
    EXPECT_TRUE(
        eventually([&] { return !x_screen::window_of(p.pid(), "Stamgegevens", 0); }, 60000))
        << p.shown_titles();
    EXPECT_EQ(p.end(), 0);
    xbase::open_options ro;
    ro.read_only = true;
    auto medew = xbase::table::open(root_ / "data" / "medew.dbf", ro);
    ASSERT_TRUE(medew);
    EXPECT_EQ(text::rtrim(medew->get("tarief_gr").as_string()), "T300")
        << text::rtrim(medew->get("nummer").as_string());
}

} // namespace
