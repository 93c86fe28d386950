// The quantity link in the shipped program as a user meets it: the sample estimate, its item
// 010010 linked to the name "Grondwerk" of a workbook, whose path the
// document keeps. The calculation toolbar's "Excel" shows "Koppeling met Excel"; its
// "Hoeveelheden updaten" reads the new quantity and shows the log in the memo window.

#include "print_road.h"

#include "exchange/names_workbook.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/quantity-link-%2.png").arg(folder, name));
}

class quantity_link_road : public sample_document_road
{
protected:
    // The workbook: "Grondwerk" on a cell holding 1300.
    fs::path workbook()
    {
        const fs::path book = work_ / "staat.xlsx";
        return write_names_workbook(book, {1300.0, 7.0}, {{"Grondwerk", 1}, {"Bestrating", 2}})
                   ? book
                   : fs::path();
    }
    // Item 010010's quantity row linked to "Grondwerk"; the workbook's path in part "02".
    bool link(const fs::path& book)
    {
        xbase::session s;
        xbase::table& t = s.open(document_, "doc", {.mode = xbase::open_mode::exclusive});
        bool linked = false;
        for (t.go_top(); !t.eof(); t.skip())
            if (text::rtrim(t.get("indicatief").as_string()) == "01001000" &&
                t.get("regelnr").as_number() == 1) {
                t.set("excelname", xbase::value(std::string("Grondwerk")));
                // The item's quantity on its quantity row too, as the grid enters it.
                t.set("hoeveelhd", xbase::value(1250.0));
                linked = true;
            }
        t.append_blank();
        t.set("bestekdeel", xbase::value(std::string("02")));
        t.set("indicatief", xbase::value(std::string("excel")));
        t.set("tekst", xbase::value(book.string()));
        t.flush();
        return linked;
    }
    unsigned long estimate(real_program& p)
    {
        const fs::path run = root_ / "run";
        fs::create_directories(run);
        copy_sample_data(run / "data");
        std::ofstream(run / "tarnok.ini")
            << "[zoekpaden]\ndata=" << (run / "data").string() << "\n";
        if (!p.start(TARNOK_PROGRAM, {"docs/voorbeeld.bst"}, work_)) return 0;
        if (!p.document_shown("voorbeeld")) return 0;
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 5000);
        if (!main) return 0;
        x_keyboard::focus(main);
        p.menu_item(2, 1); // "Beeld" › "Calculatie"
        QThread::msleep(2000);
        x_keyboard::focus(main);
        return main;
    }
    // The calculation toolbar's "Excel": at the road's width it sits behind the toolbar's
    // extension button "»", the second of the extension's buttons after "Word".
    bool click_excel(unsigned long main)
    {
        const QRect at = x_screen::geometry_of(main);
        const QImage shot = x_screen::settled();
        before_ = shot;
        keep(shot, "estimate");
        const int top = at.top() + 30;
        const auto buttons =
            ink_runs(shot, top, top + 16, at.left(), at.left() + at.width() - 1, 6);
        const auto extension_button =
            std::find_if(buttons.rbegin(), buttons.rend(),
                         [](const std::pair<int, int>& b) { return b.second - b.first < 9; });
        if (extension_button == buttons.rend()) return false;
        x_screen::click(extension_button->first + 3, top + 8);
        const QImage extension = x_screen::settled();
        keep(extension, "extension");
        const auto shown = ink_runs(extension, top + 32, top + 46, extension_button->first - 100,
                                    extension_button->first + 10, 4);
        if (shown.size() < 2u) return false;
        x_screen::click(shown[1].first + 5, top + 39);
        return true;
    }
    QImage before_;
};

// The pixels that differ between two shots within the figure columns of the sample's first
// items, at the bottom of the grid (x 640 to 1000, y 460 to 600 on the road's screen).
int figures_changed(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 460; y < 600 && y < a.height() && y < b.height(); ++y)
        for (int x = 640; x < 1000 && x < a.width() && x < b.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
}

TEST_F(quantity_link_road, excel_shows_the_link_form_and_updating_logs_the_new_quantity)
{
    const fs::path book = workbook();
    ASSERT_FALSE(book.empty());
    ASSERT_TRUE(link(book)) << "the sample's item 010010";
    real_program p(root_ / "run");
    const unsigned long main = estimate(p);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(click_excel(main));
    ASSERT_TRUE(p.window_shown("Koppeling met Excel", 10000)) << "the link form opens";
    const unsigned long form = x_screen::window_of(p.pid(), "Koppeling met Excel", 5000);
    keep(x_screen::settled(), "form");
    // "Hoeveelheden updaten" comes after the text box and "...".
    x_keyboard::focus(form);
    x_screen::press({"Tab"});
    x_screen::press({"Tab"});
    x_screen::press({"space"});
    ASSERT_TRUE(p.window_shown("Excel-koppeling", 60000)) << "the log in the memo window";
    const unsigned long memo = x_screen::window_of(p.pid(), "Excel-koppeling", 5000);
    keep(x_screen::settled(), "memo");
    EXPECT_GT(x_screen::geometry_of(memo).height(), 200) << "the memo window, not a message";
    x_keyboard::focus(memo);
    x_screen::press({"Escape"});
    EXPECT_TRUE(gone(p.pid(), "Excel-koppeling"));
    EXPECT_TRUE(gone(p.pid(), "Koppeling met Excel")) << "the form closes after updating";
    const QImage after = x_screen::settled();
    keep(after, "updated");
    EXPECT_GT(figures_changed(before_, after), 20) << "the item's quantity changes in the grid";
    EXPECT_EQ(p.end(), 0);
}

} // namespace

namespace {

// F3 on the linked quantity of item 010010: the names list shows, and its "OK" on the
// row's own name reads the workbook's quantity into the grid at once.
TEST_F(quantity_link_road, f3_on_a_linked_quantity_lists_the_workbooks_names)
{
    const fs::path book = workbook();
    ASSERT_FALSE(book.empty());
    ASSERT_TRUE(link(book));
    real_program p(root_ / "run");
    const unsigned long main = estimate(p);
    ASSERT_NE(main, 0u);
    const QImage before = x_screen::settled();
    keep(before, "f3-estimate");
    // The quantity cell of 010010's text row, right of the link icon (the road's screen).
    x_screen::click(795, 509);
    QThread::msleep(500);
    x_screen::press({"F3"});
    const QString title = "Hoeveelheid  koppelen aan een Excel-sheetcel";
    ASSERT_TRUE(p.window_shown(title, 60000)) << "the names list";
    const unsigned long list = x_screen::window_of(p.pid(), title, 5000);
    const QImage names = x_screen::settled();
    keep(names, "f3-names");
    const QRect at = x_screen::geometry_of(list);
    EXPECT_GT(at.height(), 100) << "the list, not a message";
    x_keyboard::focus(list);
    x_screen::press({"Return"});
    EXPECT_TRUE(gone(p.pid(), title));
    // The workbook is read before the window repaints where the list was.
    QImage after;
    const auto repainted = [&] {
        after = x_screen::settled();
        int changed = 0;
        for (int y = at.top(); y <= at.bottom() && y < after.height(); y += 2)
            for (int x = at.left(); x <= at.right() && x < after.width(); x += 2)
                if (y >= 0 && x >= 0 && after.pixel(x, y) != names.pixel(x, y)) ++changed;
        return changed > 200;
    };
    EXPECT_TRUE(eventually(repainted, 30000)) << "the window repaints after the list";
    keep(after, "f3-updated");
    EXPECT_GT(figures_changed(names, after), 20) << "the chosen name is read at once";
    EXPECT_EQ(p.end(), 0);
}

} // namespace
