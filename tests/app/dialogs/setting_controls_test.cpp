/*
 * Exercises the check box and colour swatch that bind themselves to a setting through their
 * control name. A test stores its settings first, then builds the globals from them and only then
 * creates the controls, which take their starting value from those globals. A change stays in the
 * control until save writes it to the globals and the settings table, for the current user or for
 * all users. The fixture supplies the store with the users ABCjan, who is logged in, and ABCpiet.
 */
#include "../app_object_fixture.h"
#include "app/dialogs/setting_controls.h"
#include "platform/text/strings.h"
#include "platform/ui/scripted_prompter.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using tarnok::chkdefault;
using tarnok::shpdefault;
using xbase::value;

constexpr long white = 16777215;
// 200 * 65536 + 200 * 256 + 200. The three channels are equal here and in white, so the byte order
// plays no part.
constexpr long light_grey = 13158600; // RGB 200, 200, 200

class setting_controls_test : public app_test::app_object_test
{
protected:
    // The type letter and short value of the row as written.
    std::pair<std::string, std::string> raw(const std::string& user, const std::string& key)
    {
        // The fields are padded with blanks, and the blank added to the search text makes the
        // match exact: "ABCjan " does not find a longer name that begins with ABCjan.
        for (const auto& r : raw_rows(store().cdefaulttable()))
            if (r.username.starts_with(user + " ") && r.key.starts_with(key + " "))
                return {r.type, text::alltrim(r.waardekort)};
        // No type letter looks like this, so a row that was not written shows up clearly in a
        // failed comparison.
        return {"missing", ""};
    }
};

TEST_F(setting_controls_test, a_check_box_binds_by_name_for_one_user_or_for_all)
{
    // Has to come before make_globals, which loads the stored value into the globals.
    store().setkey("ABCjan", "algemeen", "IsAutoOpslaan", value(true));
    auto& g = make_globals();
    ASSERT_TRUE(g.isautoopslaan);
    // The name without its chk prefix is the setting the box belongs to, here IsAutoOpslaan.
    chkdefault box("chkIsAutoOpslaan");
    EXPECT_TRUE(box.isChecked());

    box.setChecked(false);
    // False saves for the current user only, so no row may appear for ABCpiet; true, further down,
    // writes the value for both users.
    box.save(false);
    EXPECT_FALSE(g.isautoopslaan);
    EXPECT_EQ(raw("ABCjan", "IsAutoOpslaan"), (std::pair<std::string, std::string>{"L", "F"}));
    EXPECT_FALSE(store().keyexist("ABCpiet", "algemeen", "IsAutoOpslaan"));

    box.setChecked(true);
    box.save(true);
    EXPECT_TRUE(g.isautoopslaan);
    for (const char* u : {"ABCjan", "ABCpiet"})
        EXPECT_EQ(stored(u, "IsAutoOpslaan", "L"), value(true)) << u;

    // The prefix may be written in any case; the binding ignores it.
    chkdefault other_case("CHKisautoopslaan");
    EXPECT_TRUE(other_case.isChecked());
}

TEST_F(setting_controls_test, a_switch_kept_as_a_number_stays_a_number)
{
    // This switch is stored as the number 1, not as a logical value. Saving the cleared box must
    // write 0 with type N, since a row of type L would change the kind of value kept under this
    // key.
    store().setkey("ABCjan", "algemeen", "proxy", value(1.0));
    store().setkey("ABCjan", "algemeen", "proxyserver", value("proxy.local"));
    auto& g = make_globals();
    chkdefault box("chkProxy");
    EXPECT_TRUE(box.isChecked());
    box.setChecked(false);
    box.save(false);
    EXPECT_EQ(g.proxy, 0);
    EXPECT_EQ(raw("ABCjan", "proxy").first, "N");
    EXPECT_EQ(stored("ABCjan", "proxy", "N"), value(0.0));
}

TEST_F(setting_controls_test, only_a_box_hidden_itself_is_not_saved)
{
    auto& g = make_globals();
    // On a page that is not the current one the box is out of sight, not hidden.
    QTabWidget pages;
    auto* first = new QWidget;
    auto* second = new QWidget;
    pages.addTab(first, "Algemeen");
    pages.addTab(second, "Weergave");
    auto* on_page = new chkdefault("chkIsPrullenbak", second);
    auto* hidden = new chkdefault("chkIsAutoOpslaan", first);
    hidden->hide();
    pages.show();
    // Neither box is visible at this point, yet only one of them was hidden by a call to hide.
    // Whether to save can therefore not be decided by isVisible.
    ASSERT_FALSE(on_page->isVisible());

    on_page->setChecked(false);
    hidden->setChecked(true);
    on_page->save(false);
    // Asked to save for all users, the hidden box still changes neither the global nor any user's
    // row.
    hidden->save(true);
    EXPECT_FALSE(g.isprullenbak);
    EXPECT_EQ(stored("ABCjan", "IsPrullenbak", "L"), value(false));
    // Shows that a row was really written; the value false alone could also be a default.
    EXPECT_TRUE(store().keyexist("ABCjan", "algemeen", "IsPrullenbak"));
    EXPECT_FALSE(g.isautoopslaan);
    for (const char* u : {"ABCjan", "ABCpiet"})
        EXPECT_FALSE(store().keyexist(u, "algemeen", "IsAutoOpslaan")) << u;
}

TEST_F(setting_controls_test, a_white_swatch_gets_a_light_grey_border)
{
    make_globals();
    const struct
    {
        // Only exact white gets another border. One step below it, at 16777214, the border already
        // follows the fill again.
        long colour, border;
    } cases[] = {{white, light_grey}, {255, 255}, {0, 0}, {white - 1, white - 1}};
    for (const auto& c : cases) {
        shpdefault swatch("shpfcBackGround");
        swatch.setcolour(c.colour);
        EXPECT_EQ(swatch.fillcolor(), c.colour);
        EXPECT_EQ(swatch.bordercolor(), c.border) << c.colour;
    }

    // As drawn: the border line around the fill.
    shpdefault swatch("shpfcBackGround");
    EXPECT_EQ(swatch.fillcolor(), white); // no colours stored: the default background
    swatch.resize(40, 20);
    const QImage image = swatch.grab().toImage();
    // The corner lies on the border line, and (20, 10) is the middle of the 40 by 20 swatch.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(200, 200, 200));
    EXPECT_EQ(image.pixelColor(20, 10), QColor(255, 255, 255));
}

TEST_F(setting_controls_test, a_click_on_a_swatch_asks_a_colour_and_a_cancel_keeps_it)
{
    store().setkey("ABCjan", "algemeen", "fcLines", value(255.0));
    store().setkey("ABCjan", "algemeen", "fcEditTekst", value(32768.0));
    auto& g = make_globals();
    ui::scripted_prompter prompter;
    ui::scoped_prompter installed(prompter);
    shpdefault swatch("shpfcLines");
    swatch.resize(40, 20);
    ASSERT_EQ(swatch.fillcolor(), 255);

    // The click asks for the colour before it returns, so the answer has to be ready beforehand.
    prompter.answer_colour(white);
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(swatch.fillcolor(), white);
    EXPECT_EQ(swatch.bordercolor(), light_grey);

    prompter.answer_colour(std::nullopt);
    QTest::mouseClick(&swatch, Qt::LeftButton);
    EXPECT_EQ(swatch.fillcolor(), white);
    // The question starts from the colour the swatch has at that moment: 255 at first, and white
    // after the first choice.
    EXPECT_EQ(prompter.colours_offered, (std::vector<long>{255, white}));
    // The choice has not been saved yet, so the global still holds the old colour.
    EXPECT_EQ(g.fclines, 255);

    swatch.save(false);
    EXPECT_EQ(g.fclines, white);
    EXPECT_EQ(stored("ABCjan", "fcLines", "N"), value(static_cast<double>(white)));
    EXPECT_FALSE(store().keyexist("ABCpiet", "algemeen", "fcLines"));
    swatch.save(true);
    EXPECT_EQ(stored("ABCpiet", "fcLines", "N"), value(static_cast<double>(white)));
}

// Sends a right-click to `control` and picks the first entry of the menu that opens; the
// entry's caption and status text are recorded. False when no menu opened.
bool right_click_and_choose(QWidget& control, QString& caption, QString& tip)
{
    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        opened = true;
        QAction* entry = menu->actions().value(0);
        caption = entry->text();
        tip = entry->statusTip();
        // Return triggers the active entry, so the entry must be made active first.
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                            control.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&control, &event);
    // A menu that opened for someone who may not see it would wait here: close it.
    if (!opened)
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    return opened;
}

TEST_F(setting_controls_test, the_menu_for_all_users_is_for_administrators_only)
{
    auto& g = make_globals();
    QWidget page;
    auto* box = new chkdefault("chkIsAutoOpslaan", &page);
    auto* swatch = new shpdefault("shpfcLines", &page);
    swatch->setGeometry(0, 30, 40, 20);
    page.show();
    box->setChecked(true);
    swatch->setcolour(255);

    for (QWidget* control : {static_cast<QWidget*>(box), static_cast<QWidget*>(swatch)}) {
        // Both controls are kept while the flag changes, so the administrator right has to be
        // looked up at the click and not when the control is made.
        g.isbeheerder = false;
        EXPECT_EQ(tarnok::all_users_menu(*control), nullptr);
        QString caption, tip;
        EXPECT_FALSE(right_click_and_choose(*control, caption, tip));

        g.isbeheerder = true;
        ASSERT_TRUE(right_click_and_choose(*control, caption, tip));
        EXPECT_EQ(caption.toStdString(), "Waarde toekennen aan alle gebruikers");
        EXPECT_EQ(tip.toStdString(), "Kopieer deze informatie naar alle gebruikers");
    }
    // Choosing the entry saves at once for every user; save is not called anywhere in this test.
    for (const char* u : {"ABCjan", "ABCpiet"}) {
        EXPECT_EQ(stored(u, "IsAutoOpslaan", "L"), value(true)) << u;
        EXPECT_EQ(stored(u, "fcLines", "N"), value(255.0)) << u;
    }

    // The settings dialog puts its own store operation in place.
    int asked = 0;
    // Replaces what the menu entry carries out, so choosing it now calls the counter, exactly
    // once.
    box->bewaarwaarde = [&asked] { ++asked; };
    QString caption, tip;
    ASSERT_TRUE(right_click_and_choose(*box, caption, tip));
    EXPECT_EQ(asked, 1);
}

} // namespace
