// The menus of the shipped program as a user meets them, judged from the X server's
// pixels: the sample bestek opened through "Bestand" › "Openen...", "Beeld" › "Calculatie"
// moving the standard toolbar's checked module button to its neighbour, "Bewerken" naming
// the item under the caret, and a right-click on a line popping up its menu.

#include "real_program.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "../sample_data_lock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using screen_judge::band;

// fcedittekst, the item numbers in the code columns; fclockedtext, the item texts.
const QColor item_number(0, 128, 0);
const QColor item_text(128, 0, 0);

// Runs of neighbouring columns in `r` where the two images differ.
std::vector<std::pair<int, int>> changed_columns(const QImage& a, const QImage& b, const QRect& r)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = r.left(); x <= r.right(); ++x) {
        bool differs = false;
        for (int y = r.top(); y <= r.bottom() && !differs; ++y)
            differs = a.pixel(x, y) != b.pixel(x, y);
        if (!differs) continue;
        if (!runs.empty() && x - runs.back().second <= 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

// Rows of `r` where the two images differ, as bands.
std::vector<band> changed_rows(const QImage& a, const QImage& b, const QRect& r)
{
    std::vector<band> rows;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        bool differs = false;
        for (int x = r.left(); x <= r.right() && !differs; ++x)
            differs = a.pixel(x, y) != b.pixel(x, y);
        if (!differs) continue;
        if (!rows.empty() && y - rows.back().bottom <= 2)
            rows.back().bottom = y;
        else
            rows.push_back({y, y});
    }
    return rows;
}

// The bounding box of what differs between the two images.
QRect changed_box(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

void keep(const QImage& shot, const char* name)
{
    if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
        shot.save(QString("%1/menus-%2.png").arg(folder, name));
}

// The text lines of items on the screen: a band with a number in the code columns and
// text right of them; where to click on its text.
struct item_line
{
    band b;
    int text_left = 0;
};

std::vector<item_line> item_lines(const QImage& shot, const QRect& lines)
{
    const int codes_right = lines.left() + lines.width() / 4;
    auto first_of = [&](const band& b, QColor colour, int from, int to) {
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = from; x < to; ++x)
                if (shot.pixel(x, y) == colour.rgb()) return x;
        return -1;
    };
    std::vector<item_line> found;
    for (const band& b : screen_judge::text_bands(shot, lines)) {
        const int text = first_of(b, item_text, codes_right, lines.right());
        if (first_of(b, item_number, lines.left(), codes_right) >= 0 && text >= 0)
            found.push_back({b, text});
    }
    return found;
}

class menus_road : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensure_core_application();
        ASSERT_TRUE(dir_.isValid());
        copy_sample_files("Voorbeeldbestek", work_ / "docs", "Voorbeeldbestek");
    }

    // The Edit menu opened from the keyboard, as it shows, and closed again; `where` gets
    // what its opening changed on the screen.
    QImage edit_menu(QRect& where)
    {
        const QImage closed = x_screen::settled();
        EXPECT_TRUE(walk_menu({"alt", "Right", ">Down"}));
        const QImage shown = x_screen::changed_from(closed, closed.rect(), 0.005);
        where = changed_box(closed, shown);
        x_screen::press({"Escape"});
        x_screen::press({"Escape"});
        x_screen::back_to(closed, where, 0.002, 60000);
        return shown;
    }

    QTemporaryDir dir_;
    const fs::path root_ = dir_.path().toStdString();
    const fs::path work_ = root_ / "work";
};

// Without a document the File menu's shortcut opens its dialog: Ctrl+O the file chooser.
TEST_F(menus_road, a_menu_shortcut_works_before_a_document_is_open)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
    x_screen::settled();
    x_screen::press({"ctrl+o"});
    ASSERT_TRUE(p.window_shown("Kies een besteksbestand", 120000)) << "Ctrl+O opened nothing";
    p.answer_file_dialog("Kies een besteksbestand", work_ / "docs/Voorbeeldbestek.bst");
    EXPECT_TRUE(eventually([&] { return p.main_title().contains("Voorbeeldbestek"); }))
        << p.main_title().toStdString();
    EXPECT_EQ(p.end(), 0);
}

TEST_F(menus_road, the_view_and_edit_menus_and_the_popup_follow_the_open_bestek)
{
    real_program p(root_ / "run");
    ASSERT_TRUE(p.start(TARNOK_PROGRAM, {}, work_));
    const QImage bare = x_screen::settled();
    p.menu_item(0, 1); // "Openen..."
    ASSERT_TRUE(p.window_shown("Kies een besteksbestand"));
    p.answer_file_dialog("Kies een besteksbestand", work_ / "docs/Voorbeeldbestek.bst");
    screen_judge::document_view v;
    ASSERT_TRUE(eventually([&] {
        v = screen_judge::judge(bare, x_screen::settled());
        return v.header.height() >= 10 && v.text_lines >= 10;
    })) << "the bestek is not shown";
    const QImage opened = x_screen::settled();
    keep(opened, "opened");

    // The standard toolbar, below the menu bar: its checked module button moves from the
    // bestek's to the estimate's, its right-hand neighbour, and nothing else changes there.
    const QRect toolbar(0, 22, opened.width(), 32);
    p.menu_item(2, 1); // "Beeld" › "Calculatie"
    const QImage calculation = x_screen::changed_from(opened, toolbar);
    keep(calculation, "calculation");
    const auto runs = changed_columns(opened, calculation, toolbar);
    ASSERT_EQ(runs.size(), 2u) << "not one button unchecked and one checked";
    for (const auto& [from, to] : runs) {
        EXPECT_GE(to - from, 10) << from;
        EXPECT_LE(to - from, 40) << from;
    }
    EXPECT_LT(runs[1].first - runs[0].second, 12) << "the two buttons are not neighbours";
    p.menu_item(2, 0); // "Beeld" › the bestek again
    EXPECT_TRUE(changed_columns(opened, x_screen::back_to(opened, toolbar, 1e-6), toolbar).empty())
        << "the bestek's button is not checked again";

    // "Bewerken" names the item under the caret: with the caret on one item or on the next
    // only the ends of "Knippen van bestekspost …" and "Kopiëren van bestekspost …" differ.
    const QImage now = x_screen::settled();
    const std::vector<item_line> items = item_lines(now, v.lines.adjusted(0, 0, 0, -40));
    ASSERT_GE(items.size(), 2u) << "fewer than two items on the screen";
    std::vector<QImage> menus;
    QRect popup;
    for (int i : {0, 1}) {
        // The caret moved to the item before the menu is opened.
        const QImage before = x_screen::settled();
        const QRect row(0, items[i].b.top - 4, now.width(),
                        items[i].b.bottom - items[i].b.top + 8);
        x_screen::click(items[i].text_left + 1, (items[i].b.top + items[i].b.bottom) / 2);
        if (i > 0) x_screen::changed_from(before, row, 0.0005, 60000);
        QRect where;
        menus.push_back(edit_menu(where));
        popup |= where;
        keep(menus.back(), i == 0 ? "edit-first" : "edit-second");
    }
    popup &= QRect(0, 22, now.width(), now.height());
    ASSERT_GT(popup.width(), 150) << "no Edit menu";
    const std::vector<band> rows = changed_rows(menus[0], menus[1], popup);
    EXPECT_EQ(rows.size(), 2u) << "the two items' menus differ in other rows than two";
    for (const band& r : rows) {
        const QRect row(popup.left(), r.top, popup.width(), r.height());
        const auto cols = changed_columns(menus[0], menus[1], row);
        ASSERT_FALSE(cols.empty());
        // The caption's first words are the same for both items; the number at its end.
        EXPECT_GT(cols.front().first - popup.left(), 150) << "row at " << r.top;
    }

    // A right-click on an item's line pops up the document's menu where it was clicked.
    const QImage before = x_screen::settled();
    const QPoint at(items[0].text_left + 1, (items[0].b.top + items[0].b.bottom) / 2);
    x_screen::click(at.x(), at.y(), 3);
    const QImage context = x_screen::changed_from(before, before.rect(), 0.005);
    keep(context, "popup");
    const QRect menu = changed_box(before, context);
    EXPECT_GT(menu.width(), 100) << "no popup";
    EXPECT_GT(menu.height(), 60) << "no popup";
    EXPECT_TRUE(menu.contains(at + QPoint(5, 5))) << "the popup is not at the pointer";
    x_screen::press({"Escape"});
    EXPECT_EQ(p.end(), 0);
}

} // namespace
