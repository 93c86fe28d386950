/*
 * Runs a kelm on a real main window, with an environment of small functions that read the
 * fixture's fields. A test sets switches, module, theme number or the state of the VISI screen,
 * calls the kelm, and then looks at its pads, items and toolbars. Menu parts are registered before
 * initmenu, and the items they make are looked at after it. Commands started by a shortcut are
 * gathered in ran instead of being executed. A separate test at the end checks that quoted text
 * survives being nested in two commands.
 */
#include "menus/kelm.h"

#include "menus/statusbar.h"
#include "platform/commandbar/bound_commands.h"

#include "gui_app.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using tarnok::kelm;

// Base classes are constructed before members, so with_gui has done its work before window exists;
// Qt allows no widget without an application object.
class kelm_test : public testing::Test, with_gui
{
protected:
    // The functions capture this and read the fields when they are called, so a field changed
    // after the kelm was built still counts at its next question. The fixture must outlive the
    // kelm for the same reason.
    tarnok::kelm_env env()
    {
        tarnok::kelm_env e;
        e.vertaal = [](const std::string& t) { return t; };
        e.setting_number = [this](const std::string&) { return visualtheme; };
        e.switches = [this] { return sw; };
        e.active_module = [this] { return module; };
        e.visi_screen_open = [this] { return visi_open; };
        e.run = [this](const std::string& c) { ran.push_back(c); };
        // The return type is spelled out because the two branches return different things: a
        // function for the one guarded expression and an empty condition for the rest.
        e.skip_for = [this](const std::string& expr) -> commandbar::condition {
            if (expr == "gcStatehandler.isbestekactive()")
                return [this] {
                    ++guard_asked;
                    return false;
                };
            return {};
        };
        return e;
    }

    // Gives captions, not the internal names, in the order in which the bars hold the pads.
    std::vector<std::string> visible_pads(kelm& k)
    {
        std::vector<std::string> out;
        for (const auto& p : k.bars().pads())
            if (p->visible()) out.push_back(p->caption());
        return out;
    }

    QMainWindow window;
    tarnok::kelm_switches sw;
    std::optional<std::string> module;
    bool visi_open = false;
    double visualtheme = 0;
    int guard_asked = 0;
    std::vector<std::string> ran;
};

TEST_F(kelm_test, initmenu_makes_the_pads_in_bar_order_and_shows_only_those_without_document)
{
    sw.stamgegevenswijzigen = true;
    sw.visi_plugin = true;
    kelm k(window, env());
    k.initmenu();
    std::vector<std::string> all;
    for (const auto& p : k.bars().pads())
        all.push_back(p->name());
    EXPECT_EQ(all, (std::vector<std::string>{
                       "mnuDummy", "mnuBestand", "mnuBewerken", "mnuBeeld", "mnuInvoegen",
                       "mnuOpmaak", "mnuVisi", "mnuStamgegevens", "mnuExtra", "mnuVenster",
                       "mnuHelp", "mnuPopup", "mnuPopupTree", "mnuPopupWeekrapport"}));
    // The doubled ampersand is Qt's way to write one literal ampersand; a single one would mark a
    // mnemonic letter.
    EXPECT_EQ(visible_pads(k),
              (std::vector<std::string>{"Bestand", "Z&&P VISI", "Stamgegevens", "Extra", "Help"}));
    k.menusvisible(true);
    // Four of the fourteen pads stay hidden even with a document.
    EXPECT_EQ(visible_pads(k).size(), 10u);
    // Pad numbers are not positions in the bar: 8 has no pad at all, while mnuDummy stands first
    // and has number 20.
    EXPECT_EQ(k.omenupad(8), nullptr);
    EXPECT_EQ(k.omenupad(20)->name(), "mnuDummy");
    ASSERT_NE(k.status(), nullptr);
    EXPECT_EQ(k.status()->panel_count(), 7);
    EXPECT_EQ(window.statusBar(), k.status());
    k.bars().evaluate();
    // A lower bound is enough, since how often the condition is asked is not part of the rule; it
    // must be asked at least once.
    EXPECT_GT(guard_asked, 0);
}

TEST_F(kelm_test, optional_pads_follow_the_switches_and_the_visi_screen_shows_the_window_pad)
{
    sw.iskeet = true;
    kelm k(window, env());
    k.initmenu();
    // A pad that is switched off is not made, so asking for it gives null rather than a hidden
    // pad. Callers have to check before they use the pointer.
    EXPECT_EQ(k.omenupad(4), nullptr);
    EXPECT_EQ(k.omenupad(5), nullptr);
    EXPECT_EQ(k.omenupad(12), nullptr);
    visi_open = true;
    // The argument false means no document. The open VISI screen is asked for again here, so pad 6
    // appears without a second initmenu, while pad 2 stays hidden.
    k.menusvisible(false);
    EXPECT_TRUE(k.omenupad(6)->visible());
    EXPECT_FALSE(k.omenupad(2)->visible());
}

TEST_F(kelm_test, menu_parts_add_items_with_translated_captions_and_fixed_tooltips)
{
    auto e = env();
    // Translates a single word, so a caption that passed through the translation can be told from
    // one that did not.
    e.vertaal = [](const std::string& t) { return t == "Opslaan" ? "Save" : t; };
    kelm k(window, e);
    k.add_menu_part(1, [](kelm& k) {
        k.createmenubar(1, {.name = "mnuOpslaan",
                            .caption = "Opslaan",
                            .shortcut = "CTRL+S",
                            .command = "save()"});
        // Has the same caption as the first item but must come out as "Opslaan", not "Save": the
        // caption of a recent entry is kept as given.
        k.createmenubar(1, {.name = "mnuRecent1", .caption = "Opslaan"});
        k.createmenubar(1, {.name = "mnuB", .caption = "Bestek"});
    });
    k.initmenu();
    const auto& items = k.omenupad(1)->items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->caption(), "Save");
    EXPECT_EQ(items[1]->caption(), "Opslaan");
    EXPECT_EQ(items[2]->tooltip(), "Module DOR-Ediriv");
    EXPECT_EQ(k.createmenubar(8, {.name = "mnuX"}), nullptr);
}

TEST_F(kelm_test, isshortcut_runs_the_first_visible_enabled_item_with_a_command)
{
    // Filled in by the menu parts through reference captures, so they may be used only after
    // initmenu.
    commandbar::item* hidden = nullptr;
    commandbar::item* disabled = nullptr;
    kelm k(window, env());
    k.add_menu_part(1, [&](kelm& k) {
        hidden = k.createmenubar(1, {.name = "mnuA", .shortcut = "CTRL+S", .command = "a()"});
        k.createmenubar(1, {.name = "mnuNone", .shortcut = "CTRL+S"});
    });
    k.add_menu_part(2, [&](kelm& k) {
        disabled = k.createmenubar(2, {.name = "mnuF7", .shortcut = "F7", .command = "spell()"});
        k.createmenubar(2, {.name = "mnuB", .shortcut = "ctrl+s", .command = "b()"});
        k.createmenubar(2, {.name = "mnuZ", .shortcut = "CTRL+Z", .command = "undo()"});
    });
    k.initmenu();
    // Without this a() would win, because its item is on the earlier pad and has the same
    // shortcut.
    hidden->set_visible(false);
    disabled->set_enabled(false);

    struct key_case
    {
        int code;
        int shift;
        bool taken;
    };
    // With Ctrl the code is the letter's place in the alphabet: 19 is S and 26 is Z. Shift value 2
    // stands for Ctrl and 1 for Shift.
    const key_case cases[] = {
        {19, 2, true},  // Ctrl+S: passes the hidden one and the one without command
        {-6, 0, false}, // F7 while its item is disabled reaches the window
        {26, 2, false}, // Ctrl+Z is never taken
        {19, 1, false}, // S with Shift is no shortcut
        {99, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(k.isshortcut(c.code, c.shift), c.taken) << c.code << " " << c.shift;
    // Five keys were offered and one command ran. The item with "ctrl+s" in small letters was
    // found, so the case of a shortcut does not matter.
    EXPECT_EQ(ran, std::vector<std::string>{"b()"});
    disabled->set_enabled(true);
    EXPECT_TRUE(k.isshortcut(-6, 0));
}

TEST(kelm_theme, visual_theme_values)
{
    struct theme_case
    {
        int value;
        bool scheme;
        int number;
    };
    // Values 1 and 6 give value minus 1, without a colour scheme; 7, 11 and 14 give value minus 7,
    // with one. So 11 becomes scheme 4, and 0 gives the same result as 14.
    const theme_case cases[] = {{0, true, 7}, {1, false, 0}, {6, false, 5},
                                {7, true, 0}, {11, true, 4}, {14, true, 7}};
    for (const auto& c : cases) {
        const auto t = tarnok::theme_of(c.value);
        EXPECT_EQ(t.colour_scheme, c.scheme) << c.value;
        EXPECT_EQ(t.number, c.number) << c.value;
    }
}

TEST_F(kelm_test, initcbm_keeps_the_colour_scheme_in_customtheme)
{
    visualtheme = 11;
    kelm k(window, env());
    k.initcbm();
    EXPECT_EQ(k.customtheme, 4);
    // A plain theme must clear the 4 left by the earlier call, so customtheme goes back to 0.
    visualtheme = 3;
    k.initcbm();
    EXPECT_EQ(k.customtheme, 0);
    EXPECT_FALSE(k.theme.colour_scheme);
}

TEST_F(kelm_test, toolbars_are_fixed_and_placed_by_the_state_without_a_document)
{
    sw.isadmin = false;
    sw.iscalc = true;
    kelm k(window, env());
    k.initmenu();
    // Qt reports a child widget as visible only when its window is shown too.
    window.show();
    k.plaatstoolbars();
    EXPECT_TRUE(k.otoolbarstandard->visible());
    EXPECT_TRUE(k.otoolbarfont->visible());
    EXPECT_TRUE(k.otoolbaropmaak->visible());
    EXPECT_TRUE(k.otoolbarcalculatie->visible());
    EXPECT_FALSE(k.otoolbaradministratie->visible());
    EXPECT_FALSE(k.otoolbarvisi->visible());
    // Visible and enabled are separate: without a module the font bar is in view but cannot be
    // used.
    EXPECT_FALSE(k.otoolbarfont->enabled());
    for (const auto& t : k.bars().toolbars())
        EXPECT_FALSE(t->widget()->isMovable()) << t->name();

    module = "ADMI";
    k.plaatstoolbars();
    EXPECT_TRUE(k.otoolbaradministratie->enabled());
    EXPECT_TRUE(k.otoolbarfont->enabled());
    module = "BESTEK";
    k.plaatstoolbars();
    EXPECT_FALSE(k.otoolbaradministratie->enabled());

    k.toolbarenable(false);
    EXPECT_FALSE(window.menuBar()->isEnabled());
    EXPECT_FALSE(k.otoolbarstandard->widget()->isEnabled());
    k.toolbarenable(true);
    EXPECT_TRUE(k.otoolbarstandard->widget()->isEnabled());
}

} // namespace

namespace {

TEST(command_literal, any_text_comes_back_whole_through_two_levels_of_command)
{
    for (const std::string text : {"Arial", "Hoofdstuk 'A'", "Zeg \"ja\"",
                                   "Hoofdstuk 'A' en \"B\"", "''", "", "a, b) ; quit"}) {
        const std::string inner = "scm.invoeropmaak(32, " + tarnok::command_literal(text) + ")";
        const std::string outer =
            "gcStatehandler.execute2(" + tarnok::command_literal(inner) + ")";
        const auto call = commandbar::parse_call(outer);
        ASSERT_TRUE(call) << outer;
        // Reading argument 0 of the outer call takes off one level of quoting and gives the inner
        // command back. The text is then argument 1 of that command, after the 32.
        const auto method = commandbar::parse_call(commandbar::text_argument(call->arguments, 0));
        ASSERT_TRUE(method) << outer;
        EXPECT_EQ(commandbar::text_argument(method->arguments, 1), text) << outer;
    }
}

} // namespace
