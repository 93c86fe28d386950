// The quantity link in the shipped program as a user meets it: in the sample estimate the
// calculation toolbar's "Excel" shows "Koppeling met Excel", where the workbook is chosen;
// F3 on item 010010's quantity links it to the workbook's name "Grondwerk"; after the sheet
// changed, "Hoeveelheden updaten" reads the new quantity and shows the log in the memo
// window.

#include "print_road.h"

#include "exchange/names_workbook.h"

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
    // The workbook: "Grondwerk" on a cell holding `quantity`.
    fs::path workbook(double quantity = 1300.0)
    {
        const fs::path book = work_ / "staat.xlsx";
        return write_names_workbook(book, {quantity, 7.0}, {{"Grondwerk", 1}, {"Bestrating", 2}})
                   ? book
                   : fs::path();
    }
    // The workbook chosen in "Koppeling met Excel" (its "..." and the file dialog), the form
    // closed, which stores the path with the document.
    bool choose_workbook(real_program& p, unsigned long main, const fs::path& book)
    {
        if (!click_excel(main) || !p.window_shown("Koppeling met Excel", 120000)) return false;
        const unsigned long form = x_screen::window_of(p.pid(), "Koppeling met Excel", 120000);
        x_keyboard::focus(form);
        x_screen::press({"Tab"}); // from the text box to "..."
        const int with_form = x_screen::shown_windows();
        x_screen::press({"space"});
        if (!p.dialog_keyboard(120000, form)) {
            ADD_FAILURE() << "no file dialog";
            return false;
        }
        x_screen::type(QString::fromStdString(book.string()));
        x_screen::press({"Return"});
        if (!eventually([&] { return x_screen::shown_windows() <= with_form; }, 60000)) {
            ADD_FAILURE() << "the file dialog stays";
            return false;
        }
        keep(x_screen::settled(), "chosen");
        x_keyboard::focus(x_screen::window_of(p.pid(), "Koppeling met Excel", 120000));
        x_screen::press({"Escape"});
        return gone(p.pid(), "Koppeling met Excel");
    }
    // F3 on the quantity of item 010010's text row (right of the link column, on the road's
    // screen): the names list, "Grondwerk" picked by typing its first letters, and OK. The
    // list's place, empty when it did not show.
    QRect link_grondwerk(real_program& p)
    {
        x_screen::click(795, 509);
        x_screen::press({"F3"});
        const QString title = "Hoeveelheid  koppelen aan een Excel-sheetcel";
        if (!p.window_shown(title, 120000)) return {};
        const unsigned long list = x_screen::window_of(p.pid(), title, 120000);
        const QRect at = x_screen::geometry_of(list);
        names_ = x_screen::settled();
        keep(names_, "f3-names");
        x_keyboard::focus(list);
        x_screen::type("Gr");
        keep(x_screen::settled(), "f3-picked");
        x_screen::press({"Return"});
        return gone(p.pid(), title) ? at : QRect();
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
        const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
        if (!main) return 0;
        x_keyboard::focus(main);
        if (!p.calculation_view()) return 0;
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
    QImage before_, names_;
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
    // Linked while the sheet holds the sample's own quantity, 1250; then the sheet changes.
    const fs::path book = workbook(1250.0);
    ASSERT_FALSE(book.empty());
    real_program p(root_ / "run");
    const unsigned long main = estimate(p);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(choose_workbook(p, main, book)) << "the workbook chosen in the link form";
    ASSERT_FALSE(link_grondwerk(p).isEmpty()) << "the names list of F3";
    ASSERT_FALSE(workbook(1300.0).empty());
    x_keyboard::focus(main);
    ASSERT_TRUE(click_excel(main));
    ASSERT_TRUE(p.window_shown("Koppeling met Excel", 120000)) << "the link form opens";
    const unsigned long form = x_screen::window_of(p.pid(), "Koppeling met Excel", 120000);
    keep(x_screen::settled(), "form");
    // "Hoeveelheden updaten" comes after the text box and "...".
    x_keyboard::focus(form);
    x_screen::press({"Tab"});
    x_screen::press({"Tab"});
    x_screen::press({"space"});
    ASSERT_TRUE(p.window_shown("Excel-koppeling", 120000)) << "the log in the memo window";
    const unsigned long memo = x_screen::window_of(p.pid(), "Excel-koppeling", 120000);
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

// The workbook chosen in the link form, F3 on the quantity of item 010010: the names list
// shows, and its "OK" on a name links the row and reads the workbook's quantity into the
// grid at once.
TEST_F(quantity_link_road, f3_on_a_linked_quantity_lists_the_workbooks_names)
{
    const fs::path book = workbook();
    ASSERT_FALSE(book.empty());
    real_program p(root_ / "run");
    const unsigned long main = estimate(p);
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(choose_workbook(p, main, book)) << "the workbook chosen in the link form";
    x_keyboard::focus(main);
    const QRect at = link_grondwerk(p);
    ASSERT_FALSE(at.isEmpty()) << "the names list";
    const QImage& names = names_;
    EXPECT_GT(at.height(), 100) << "the list, not a message";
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
    EXPECT_TRUE(eventually(repainted, 60000)) << "the window repaints after the list";
    keep(after, "f3-updated");
    EXPECT_GT(figures_changed(names, after), 20) << "the chosen name is read at once";
    EXPECT_EQ(p.end(), 0);
}

} // namespace
