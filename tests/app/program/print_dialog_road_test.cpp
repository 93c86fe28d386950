// The print dialog's options in the shipped program as a user meets them, judged from the
// X server's windows and pixels, from what a box shows when its text is copied, and from
// the settings table the program saves them to: a start position from the structure tree's
// context menu on a heading of part 23 bounds the item lists to the heading and its last
// item; the element window's print button opens one page named after the level; a new
// estimate set printed once keeps its own margins.

#include "catalogue_items.h"
#include "price_check.h"
#include "real_program.h"
#include "saved_document.h"
#include "screen_judge.h"
#include "x_screen.h"

#include "content/bestek_content.h"
#include "platform/text/strings.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Two chapters more in part 23 of the sample, after its "Grondwerk", made as the program
// makes them: headings "020" with two items and "030" with one, their texts still empty.
void add_chapters(const fs::path& document, const fs::path& data)
{
    write_through_content(document, data, [](tarnok::bestek_content& content, xbase::table&) {
        ASSERT_TRUE(content.addtussenhoofd("020"));
        ASSERT_TRUE(content.addtussenhoofd("030"));
    });
    ASSERT_TRUE(insert_from_catalogue(
        document, data, {{"020010", "711010"}, {"020020", "711020"}, {"030010", "721010"}}));
}

// The share of pixels of `r` that are ink in one image and not in the other: a focused
// list's face is drawn in another shade, its text is not (but for a pixel at an edge).
double ink_differs(const QImage& a, const QImage& b, const QRect& r)
{
    int differ = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((qGray(a.pixel(x, y)) < 110) != (qGray(b.pixel(x, y)) < 110)) ++differ;
    return double(differ) / double(r.width() * r.height());
}

// The smallest rectangle holding the ink of `r`; empty when it has none.
QRect ink_box(const QImage& img, const QRect& r)
{
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 110) box |= QRect(x, y, 1, 1);
    return box;
}

class print_dialog_road : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensure_core_application(); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        copy_sample_folders(data, settings);
        std::ofstream(ini) << "[zoekpaden]\ndata=" << data.string()
                           << "\ndefault=" << settings.string() << "\n";
        fs::create_directories(work);
        document = sample_document_in(work);
    }

    bool start(const QStringList& args)
    {
        QStringList all = args;
        all << QString::fromStdString("INI=" + ini.string());
        if (!p.start(TARNOK_PROGRAM, all, work)) return false;
        if (!args.isEmpty() && !p.document_shown("voorbeeld")) return false;
        x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
        return true;
    }
    bool gone(const QString& title)
    {
        return eventually([&] { return x_screen::window_of(p.pid(), title, 0) == 0; }, 60000);
    }
    // "Bestand" > "Afdrukvoorbeeld" and its n-th item.
    void preview_menu(int n)
    {
        QStringList keys{"alt", ">Down", "Down", "Down", "Down", "Down", "Down", ">Right"};
        for (int i = 0; i < n; ++i)
            keys << "Down";
        keys << "Return";
        walk_menu(keys);
    }
    // The n-th entry (from 0) of the list whose text lies in `list`, picked from its menu;
    // false, with a failure, when the menu did not open or did not close.
    bool pick(const QRect& list, int n)
    {
        const int shown = x_screen::shown_windows();
        if (!x_screen::popup_after(
                [&] { x_screen::click(list.center().x(), list.center().y()); })) {
            ADD_FAILURE() << "the list at y " << list.y() << " opened no menu";
            return false;
        }
        // The menu has the keyboard: the keys need no more than their order.
        x_screen::press({"Home"});
        for (int i = 0; i < n; ++i)
            x_screen::press({"Down"});
        x_screen::press({"Return"});
        if (!eventually([&] { return x_screen::shown_windows() <= shown; }, 60000)) {
            ADD_FAILURE() << "the menu of the list at y " << list.y() << " stays";
            return false;
        }
        return true;
    }
    void keep(const QImage& img, const char* name)
    {
        if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
            img.save(QString("%1/print-dialog-%2.png").arg(folder, name));
    }

    QTemporaryDir dir_;
    const fs::path root = dir_.path().toStdString();
    const fs::path data = root / "data";
    const fs::path settings = root / "settings";
    const fs::path work = root / "work";
    const fs::path ini = root / "tarnok.ini";
    fs::path document;
    real_program p{root / "run"};
};

// The structure tree's context menu on a heading of part 23 opens the dialog with "Van
// bestekspost:" on the heading and "T/m bestekspost:" on its last item: the two lists show
// what they show when a user, in the dialog opened from the menu without a start, picks
// these two entries (the 5th and the 7th of the nine headings and items), and they show
// the entries' texts after their codes.
TEST_F(print_dialog_road, a_start_on_a_heading_of_part_23_bounds_the_item_lists)
{
    add_chapters(document, data);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(start({"docs/voorbeeld.bst"}));
    const QImage opened = x_screen::settled();
    keep(opened, "opened");
    // "Deel 2.2. Nadere beschrijving" opened in the tree, and the context menu of its second
    // chapter, "020  BESTRATING", with its one item.
    x_screen::click(36, 230);
    const QRect below_part(0, 240, 240, 60);
    ASSERT_GT(screen_judge::changed_share(
                  opened, x_screen::changed_from(opened, below_part, 0.02, 60000), below_part),
              0.02)
        << "the part's chapters did not show";
    // The heading "020" given its text as a user types it: its node brings it to the top of
    // the grid, where the text column takes the keys.
    x_screen::click(110, 266);
    const QRect heading_text(430, 112, 330, 16);
    const QImage chosen = x_screen::settled();
    const QImage typed = x_screen::typed_in_cell(chosen, heading_text, "Bestrating");
    keep(typed, "typed");
    ASSERT_GT(screen_judge::changed_share(chosen, typed, heading_text), 0.02)
        << "the heading's text did not show";
    ASSERT_TRUE(x_screen::popup_after([] { x_screen::click(110, 266, 3); })) << "no node menu";
    keep(x_screen::settled(), "popup");
    x_screen::click(228, 276);
    ASSERT_TRUE(p.keyboard_in("Afdrukinstellingen")) << "the print dialog opens";
    const QRect at = x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukinstellingen", 0));
    // The text inside the two lists of the page "Bestek", left of their arrows.
    const QRect van(at.x() + 193, at.y() + 388, 320, 15), tm = van.translated(0, 28);
    // The columns of a list with ink after its code, which stands in the first 45 pixels.
    const auto entry_text = [](const QImage& img, const QRect& list) {
        int ink = 0;
        for (int x = list.left() + 45; x <= list.right(); ++x)
            for (int y = list.top(); y <= list.bottom(); ++y)
                if (qGray(img.pixel(x, y)) < 110) {
                    ++ink;
                    break;
                }
        return ink;
    };
    // The dialog drawn with its lists filled, whichever entries they show.
    const auto lists_drawn = [&](const QImage& now) {
        return entry_text(now, van) > 25 && entry_text(now, tm) > 25;
    };
    const QImage started = x_screen::settled_when(lists_drawn, 60000);
    keep(started, "started");
    for (const QRect& list : {van, tm})
        EXPECT_GT(entry_text(started, list), 25)
            << "no entry text after the code at y " << list.y();
    x_screen::press({"Escape"});
    ASSERT_TRUE(gone("Afdrukinstellingen"));

    // The same dialog from "Bestand" > "Afdrukvoorbeeld" > "Bestek...", the entries picked
    // from the lists' menus by keys.
    x_keyboard::focus(x_screen::window_of(p.pid(), "Z&P Tarnok", 120000));
    preview_menu(0);
    ASSERT_TRUE(p.keyboard_in("Afdrukinstellingen"));
    ASSERT_EQ(x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukinstellingen", 0)), at);
    const QImage whole = x_screen::settled_when(lists_drawn, 60000);
    keep(whole, "whole");
    EXPECT_GT(ink_differs(started, whole, van), 0.02)
        << "without a start the lists begin at the first entry";
    EXPECT_GT(ink_differs(started, whole, tm), 0.02)
        << "without a start the lists end at the last entry";
    ASSERT_TRUE(pick(van, 4));
    ASSERT_TRUE(pick(tm, 6));
    // Judged once both lists have changed from the whole range they showed.
    const QImage picked = x_screen::settled_when(
        [&](const QImage& now) {
            return ink_differs(whole, now, van) > 0.003 && ink_differs(whole, now, tm) > 0.003;
        },
        60000);
    keep(picked, "picked");
    EXPECT_LT(ink_differs(started, picked, van), 0.003)
        << "\"Van bestekspost:\" is not on the heading 020";
    EXPECT_LT(ink_differs(started, picked, tm), 0.003)
        << "\"T/m bestekspost:\" is not on its last item 020020";
    x_screen::press({"Escape"});
    ASSERT_TRUE(gone("Afdrukinstellingen"));
    EXPECT_EQ(p.end(), 0);
}

// The element window's print button opens the dialog on one page, its tab captioned with
// the chosen level's name: for the levels "Tarieven" and "Werkpakketten" the caption's ink
// is as wide as the name is in the window's level choice (its font drawn smaller there by a
// like share), and the tab row holds no other tab.
TEST_F(print_dialog_road, the_element_windows_print_button_opens_one_page_named_after_the_level)
{
    std::ofstream(ini, std::ios::app) << "[formulieren]\nstamgegevens=1\n";
    ASSERT_TRUE(start({}));
    p.menu_item(1, 0); // "Stamgegevens" > "Elementen"
    const unsigned long elements = x_screen::window_of(p.pid(), "Stamgegevens elementen", 120000);
    ASSERT_NE(elements, 0u);
    x_keyboard::focus(elements);
    ASSERT_TRUE(x_screen::has_keyboard(elements, 60000)) << "the element window takes no keys";
    const QRect w = x_screen::geometry_of(elements);
    double name_width[2] = {}, caption_width[2] = {};
    QImage last_level;
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // "Niveau:" at the right of the row under the toolbar.
        ASSERT_TRUE(pick(QRect(w.x() + 400, w.y() + 38, 161, 15), level));
        const QRect choice(w.x() + 372, w.y() + 32, 190, 24);
        // The first level may be shown already; the second changes the choice's name.
        const QImage window = x_screen::settled_when(
            [&](const QImage& now) {
                return ink_box(now, choice).width() > 30 &&
                       (level == 0 || screen_judge::changed_share(last_level, now, choice) > 0.01);
            },
            60000);
        last_level = window;
        keep(window, level ? "elements-2" : "elements-1");
        name_width[level] = ink_box(window, choice).width();
        ASSERT_GT(name_width[level], 30) << "no level name in the choice";

        x_screen::click(w.x() + 186, w.y() + 15); // the toolbar's print button
        ASSERT_TRUE(p.keyboard_in("Afdrukinstellingen")) << "the print dialog opens";
        const QRect at =
            x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukinstellingen", 0));
        const QRect tabs(at.x() + 16, at.y() + 12, at.width() - 32, 20);
        // Judged once the dialog is drawn over the window, its tab captioned.
        const QImage shown = x_screen::settled_when(
            [&](const QImage& now) {
                return screen_judge::changed_share(window, now, at & now.rect()) > 0.3 &&
                       ink_box(now, tabs).width() > 30;
            },
            60000);
        keep(shown, level ? "element-dialog-2" : "element-dialog-1");
        const QRect caption = ink_box(shown, tabs);
        caption_width[level] = caption.width();
        ASSERT_GT(caption.width(), 30) << "no caption";
        // Right of the one tab the row holds nothing but the dialog's background.
        const QRect rest(caption.right() + 25, caption.top() - 4,
                         at.right() - caption.right() - 35, caption.height() + 8);
        const QRgb background = shown.pixel(at.right() - 4, rest.center().y());
        int other = 0;
        for (int y = rest.top(); y <= rest.bottom(); ++y)
            for (int x = rest.left(); x <= rest.right(); ++x)
                if (std::abs(qGray(shown.pixel(x, y)) - qGray(background)) > 12) ++other;
        EXPECT_EQ(other, 0) << "a second page";
        x_screen::press({"Escape"});
        ASSERT_TRUE(gone("Afdrukinstellingen"));
        x_keyboard::focus(elements);
        ASSERT_TRUE(x_screen::has_keyboard(elements, 60000)) << "the element window takes no keys";
    }
    const double scale = caption_width[1] / name_width[1];
    EXPECT_NEAR(caption_width[0], name_width[0] * scale, 3)
        << "the caption does not follow the level's name";
    EXPECT_GT(caption_width[1], caption_width[0] * 1.3) << "the same caption for both levels";

    x_screen::click(w.x() + 16, w.y() + 15); // "Sluiten"
    ASSERT_TRUE(gone("Stamgegevens elementen"));
    EXPECT_EQ(p.end(), 0);
}

// An estimate's "Nieuwe instelling" made from "Afdruk zelf samenstellen...", given margins
// of its own and printed once, shows them again when the dialog is opened anew and the set
// chosen, while "algemeen" keeps its own; the settings table holds both under their sets.
TEST_F(print_dialog_road, a_new_estimate_set_keeps_its_own_margins)
{
    ASSERT_TRUE(start({"docs/voorbeeld.bst"}));
    const unsigned long main = x_screen::window_of(p.pid(), "Z&P Tarnok", 120000);
    const QImage bestek = x_screen::settled();
    p.menu_item(2, 1); // "Beeld" > the estimate
    const QRect view = x_screen::geometry_of(main) & bestek.rect();
    ASSERT_GT(screen_judge::changed_share(bestek,
                                          x_screen::changed_from(bestek, view, 0.01, 60000), view),
              0.01)
        << "the estimate did not show";
    x_keyboard::focus(main);
    preview_menu(1);
    ASSERT_TRUE(p.keyboard_in("Afdrukinstellingen")) << "the print dialog opens";
    const QRect at = x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukinstellingen", 0));
    keep(x_screen::settled(), "estimate-dialog");
    // Places on the page "Calculatie" and on the page "Pagina-instelling".
    const QRect instelling(at.x() + 202, at.y() + 472, 141, 15);
    const QPoint nieuw(at.x() + 415, at.y() + 479), calculatie(at.x() + 52, at.y() + 24),
        pagina(at.x() + 412, at.y() + 24), links(at.x() + 387, at.y() + 57),
        boven(at.x() + 387, at.y() + 115), afdrukken(at.x() + 520, at.y() + 520);

    x_screen::click(nieuw.x(), nieuw.y());
    ASSERT_TRUE(p.keyboard_in("Nieuwe instelling"));
    x_screen::type("Smal");
    // Enter in the name goes on to "OK", a second one works it.
    x_screen::press({"Return"});
    QThread::msleep(400);
    x_screen::press({"Return"});
    ASSERT_TRUE(gone("Nieuwe instelling"));
    // The program takes the clicks in turn: a page shows before the next click lands on it.
    x_screen::click(pagina.x(), pagina.y());
    EXPECT_EQ(x_screen::box_text(links), "1.0") << "a new set starts from the defaults";
    x_screen::type_into(links, "2.5");
    x_screen::type_into(boven, "0.8");
    keep(x_screen::settled(), "estimate-margins");
    x_screen::click(afdrukken.x(), afdrukken.y());
    EXPECT_TRUE(price_check_answered(p, "010010", root)) << "no price check naming 010010";
    ASSERT_TRUE(p.window_shown("Afdrukvoorbeeld")) << "the preview opens";
    x_keyboard::focus(x_screen::window_of(p.pid(), "Afdrukvoorbeeld", 120000));
    x_screen::press({"Escape"});
    ASSERT_TRUE(gone("Afdrukvoorbeeld"));
    ASSERT_TRUE(gone("Afdrukinstellingen"));

    x_keyboard::focus(main);
    preview_menu(1);
    ASSERT_TRUE(p.keyboard_in("Afdrukinstellingen"));
    ASSERT_EQ(x_screen::geometry_of(x_screen::window_of(p.pid(), "Afdrukinstellingen", 0)), at);
    const auto choose_set = [&](int n) {
        x_screen::click(calculatie.x(), calculatie.y());
        ASSERT_TRUE(pick(instelling, n));
        x_screen::click(pagina.x(), pagina.y());
    };
    choose_set(1);
    keep(x_screen::settled(), "estimate-reopened");
    EXPECT_EQ(x_screen::box_text(links), "2.5") << "\"Smal\" lost its left margin";
    EXPECT_EQ(x_screen::box_text(boven), "0.8") << "\"Smal\" lost its top margin";
    choose_set(0);
    EXPECT_EQ(x_screen::box_text(links), "1.0") << "\"algemeen\" took the new set's margin";
    x_screen::press({"Escape"});
    ASSERT_TRUE(gone("Afdrukinstellingen"));
    EXPECT_EQ(p.end(), 0);

    std::map<std::string, double> stored;
    xbase::open_options ro;
    ro.read_only = true;
    auto t = xbase::table::open(settings / "settings.dbf", ro);
    for (t->go_top(); !t->eof(); t->skip(1))
        if (text::upper(text::rtrim(t->get("key").as_string())) == "MARGELINKS")
            stored[text::lower(text::rtrim(t->get("group").as_string()))] =
                std::stod(text::rtrim(t->get("waardekort").as_string()));
    EXPECT_DOUBLE_EQ(stored["smal"], 2.5);
    EXPECT_DOUBLE_EQ(stored["algemeen"], 1.0);
}

} // namespace
