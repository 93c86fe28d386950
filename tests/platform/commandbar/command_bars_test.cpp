/*
 * Tests the menu bar, menus and toolbars that a commandbar::manager builds on a main window. Pads
 * and toolbars take items, each item stands on a QAction, and running one hands its command text
 * to the callback given to the manager. The fixture's callback only collects those texts, so a
 * test can see what ran and what was held back. Captions, visibility, separators and widths are
 * checked on the Qt objects themselves, without showing the window.
 */
#include "platform/commandbar/command_bars.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Qt allows one application object per process, so it is made at the first call and shared by the
// tests. It is never deleted. QApplication keeps referring to argc and argv, so these must be
// static too and not end with the call.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "commandbar_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// A base class, because bases are built before members: the application has to exist before the
// fixture's QMainWindow does. A call in the fixture's constructor body would come too late.
struct with_app
{
    with_app() { app(); }
};

// The members are destroyed in reverse order, so the manager goes before the list its callback
// writes to and before the window it stands on.
class command_bars_test : public testing::Test, with_app
{
protected:
    command_bars_test()
    {
        bars = std::make_unique<commandbar::manager>(
            window, [this](const std::string& c) { ran.push_back(c); });
    }

    QMainWindow window;
    std::vector<std::string> ran;
    std::unique_ptr<commandbar::manager> bars;
};

// What a menu shows of an action and the key that picks it there, as Qt's accessible view
// of the menu reads them.
std::pair<QString, QString> shown_in(QWidget& menu, const QAction& action)
{
    // The entry is found by its place among the menu's actions, which the accessible view counts
    // in the same way. Without a view or an entry both texts are empty. The cast only serves the
    // search, since the list holds non-const pointers.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&menu);
    const int at = static_cast<int>(menu.actions().indexOf(const_cast<QAction*>(&action)));
    QAccessibleInterface* entry = view ? view->child(at) : nullptr;
    if (!entry) return {};
    return {entry->text(QAccessible::Name), entry->text(QAccessible::Accelerator)};
}

TEST_F(command_bars_test, pads_stand_on_the_menu_bar_in_order)
{
    bars->add_pad("mnuBestand", "Bestand");
    auto& hidden = bars->add_pad("mnuPopup", "");
    // A hidden pad keeps its place: the bar still has three actions, and the pad after it is the
    // third.
    hidden.set_visible(false);
    bars->add_pad("mnuVisi", "Z&&P VISI");
    ASSERT_EQ(window.menuBar(), bars->menubar());
    const auto actions = bars->menubar()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Bestand");
    EXPECT_FALSE(actions[1]->isVisible());
    EXPECT_EQ(shown_in(*bars->menubar(), *actions[2]).first, "Z&P VISI");
    EXPECT_EQ(bars->find_pad("mnuVisi"), bars->pads()[2].get());
    EXPECT_EQ(bars->find_pad("mnuNone"), nullptr);
}

TEST_F(command_bars_test, a_caption_marks_its_access_key_and_doubles_a_shown_ampersand)
{
    auto& help = bars->add_pad("mnuHelp", "Help");
    // A single ampersand marks the access key and is not shown, a double one is shown as one. So
    // "&1 /w/a&&b.bst" reads "1 /w/a&b.bst" with Alt+1 as its key, while the tooltip has the same
    // text without a key.
    const struct
    {
        const char* caption;
        const char* shown;
        const char* key; // empty: none
        const char* tooltip;
    } cases[] = {
        {"Z&&P Tarnok Help", "Z&P Tarnok Help", "", "Z&P Tarnok Help"},
        {"&1 /w/a&&b.bst", "1 /w/a&b.bst", "Alt+1", "1 /w/a&b.bst"},
        {"&Openen", "Openen", "Alt+O", "Openen"},
        {"Zandrel && Pormis op het web", "Zandrel & Pormis op het web", "",
         "Zandrel & Pormis op het web"},
        {"Bestand", "Bestand", "", "Bestand"},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto& i = help.add({.name = "mnu" + std::to_string(++n), .caption = c.caption});
        const auto [shown, key] = shown_in(*help.menu(), *i.action());
        EXPECT_EQ(shown, c.shown) << c.caption;
        EXPECT_EQ(key, c.key) << c.caption;
        EXPECT_EQ(i.action()->toolTip(), c.tooltip) << c.caption;
        // Set again, as a refresh does.
        i.set_caption(c.caption);
        // Setting the same caption twice must not double or strip an ampersand once more.
        EXPECT_EQ(shown_in(*help.menu(), *i.action()).first, c.shown) << c.caption;
    }
    // The lone ampersand goes and leaves its two spaces, the pair becomes one, and the one at the
    // end stays because no character follows it to be a key.
    EXPECT_EQ(commandbar::without_access_keys("a & b &&c&"), "a  b &c&");
}

TEST_F(command_bars_test, an_item_runs_its_command_only_when_visible_enabled_and_not_skipped)
{
    auto& file = bars->add_pad("mnuBestand", "Bestand");
    // The item's skip_for reads this variable by reference, so a change here counts from the next
    // evaluate() on.
    bool skip = false;
    auto& open = file.add({.name = "mnuOpenen",
                           .caption = "Openen...",
                           .shortcut_text = "CTRL+O",
                           .command = "oapp.doform('bestek1','open')",
                           .skip_for = [&] { return skip; }});
    auto& empty = file.add({.name = "mnuLeeg", .caption = "Leeg"});

    // Qt shows what follows the tab in the menu's shortcut column.
    EXPECT_EQ(open.action()->text(), "Openen...\tCTRL+O");
    EXPECT_TRUE(open.run());
    // Visible and enabled, but without a command there is nothing to run.
    EXPECT_FALSE(empty.run());
    open.set_enabled(false);
    EXPECT_FALSE(open.run());
    open.set_enabled(true);
    open.set_visible(false);
    EXPECT_FALSE(open.run());
    open.set_visible(true);
    skip = true;
    bars->evaluate();
    EXPECT_FALSE(open.action()->isEnabled());
    EXPECT_FALSE(open.run());
    skip = false;
    bars->evaluate();
    EXPECT_TRUE(open.action()->isEnabled());
    // Triggering the action, as a click does, must lead to the same command as run(). The list
    // therefore holds two entries, one from the first run() and one from here; the refused runs
    // added nothing.
    open.action()->trigger();
    EXPECT_EQ(ran, (std::vector<std::string>{"oapp.doform('bestek1','open')",
                                             "oapp.doform('bestek1','open')"}));
}

TEST_F(command_bars_test, the_skip_for_of_a_hidden_pad_runs_when_the_loop_goes_idle)
{
    auto& dummy = bars->add_pad("mnuDummy", "");
    dummy.set_visible(false);
    int asked = 0;
    dummy.set_skip_for([&] {
        ++asked;
        return false;
    });
    // Counted from here, since setting skip_for may already have asked once.
    const int before = asked;
    // A loop that has to wait for its timer blocks, so it goes idle first.
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_GT(asked, before);
}

TEST_F(command_bars_test, group_flag_check_mark_submenu_and_disabling_all_bars)
{
    auto& edit = bars->add_pad("mnuBewerken", "Bewerken");
    edit.add({.name = "mnuA", .caption = "A"});
    auto& b = edit.add({.name = "mnuB", .caption = "B", .begin_group = true});
    const auto actions = edit.menu()->actions();
    // A, the line, and B: begin_group puts a separator in front of its item, and it counts among
    // the menu's actions.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());
    b.set_checked(true);
    EXPECT_TRUE(b.action()->isChecked());
    // Adding an item to an item gives that item a submenu, which its action then opens.
    auto& sub = b.add({.name = "mnuC", .caption = "C", .command = "c()"});
    EXPECT_EQ(b.action()->menu(), b.submenu());
    EXPECT_EQ(b.find("mnuC"), &sub);

    auto& tb = bars->add_toolbar("ToolbarStandard", "Standaard");
    tb.add({.name = "mnuOpslaan", .caption = "Opslaan", .command = "save()"});
    EXPECT_FALSE(tb.widget()->isMovable());
    EXPECT_FALSE(tb.widget()->isFloatable());
    EXPECT_EQ(window.toolBarArea(tb.widget()), Qt::TopToolBarArea);

    bars->set_enabled(false);
    EXPECT_FALSE(bars->menubar()->isEnabled());
    EXPECT_FALSE(tb.widget()->isEnabled());
    bars->set_enabled(true);
    EXPECT_TRUE(tb.widget()->isEnabled());
}

TEST_F(command_bars_test, a_dropdown_button_only_opens_its_popup)
{
    auto& tb = bars->add_toolbar("ToolbarStandard", "Standaard");
    auto& print = tb.add({.name = "mnuAfdrukken",
                          .caption = "Afdrukken",
                          .command = "print()",
                          .kind = commandbar::button_kind::dropdown});
    print.add({.name = "mnuAfdrukken1", .caption = "Alles", .command = "all()"});
    // The button has a command of its own, but as a dropdown it refuses to run it; only the item
    // in its popup reaches the callback.
    EXPECT_FALSE(print.run());
    EXPECT_TRUE(print.items()[0]->run());
    EXPECT_EQ(ran, std::vector<std::string>{"all()"});
}

TEST_F(command_bars_test, a_group_line_is_given_and_taken_after_the_item_is_made)
{
    auto& p = bars->add_pad("mnuBestand", "Bestand");
    p.add({.name = "mnuA", .caption = "A"});
    auto& slot = p.add({.name = "mnuB", .caption = "B"});
    ASSERT_EQ(p.menu()->actions().size(), 2);
    // The line must appear in front of the item although the item is already in the menu.
    slot.set_begin_group(true);
    auto actions = p.menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_TRUE(actions[1]->isVisible());
    EXPECT_EQ(actions[2], slot.action());
    slot.set_visible(false);
    EXPECT_FALSE(actions[1]->isVisible()) << "a hidden item's line goes with it";
    slot.set_visible(true);
    slot.set_begin_group(false);
    // This is still the separator found above, so taking the group away must hide it and not
    // delete it.
    EXPECT_FALSE(actions[1]->isVisible());
    EXPECT_FALSE(slot.begin_group());
}

TEST_F(command_bars_test, a_toolbar_button_takes_the_width_it_is_given_and_lets_go_of_it)
{
    auto& tb = bars->add_toolbar("ToolbarCalculatie", "Calculatie");
    auto& total = tb.add({.name = "mnuOverzicht", .caption = "1.234.567,89"});
    auto* button = tb.widget()->widgetForAction(total.action());
    ASSERT_NE(button, nullptr);
    // An equal minimum and maximum fix the width. Zero stands for no fixed width and brings back
    // Qt's own limits, 0 and QWIDGETSIZE_MAX.
    total.set_width(93);
    EXPECT_EQ(total.width(), 93);
    EXPECT_EQ(button->minimumWidth(), 93);
    EXPECT_EQ(button->maximumWidth(), 93);
    total.set_width(0);
    EXPECT_EQ(button->minimumWidth(), 0);
    EXPECT_EQ(button->maximumWidth(), QWIDGETSIZE_MAX);
}

TEST_F(command_bars_test, removing_the_manager_removes_its_bars)
{
    bars->add_pad("mnuBestand", "Bestand");
    bars->add_toolbar("ToolbarStandard", "Standaard");
    // The window lives on, so the bars must be deleted by the manager itself, and at once: no
    // event loop runs here that could carry out a deleteLater.
    bars.reset();
    EXPECT_TRUE(window.findChildren<QToolBar*>().isEmpty());
}

} // namespace
