#include "menus/format_menus.h"

#include "menus/toolbars.h"

#include "fake_menu_window.h"
#include "gui_app.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using tarnok::kelm;

using fake_window = fake_menu_window;

class format_menus_test : public testing::Test, with_gui
{
protected:
    std::unique_ptr<kelm> build(tarnok::format_env env = {})
    {
        tarnok::kelm_env e;
        e.run = [this](const std::string& c) { ran.push_back(c); };
        auto k = std::make_unique<kelm>(window, e);
        tarnok::add_toolbars(*k, {});
        tarnok::add_format_menus(*k, env);
        k->initmenu();
        return k;
    }

    static std::vector<std::string> checked(const commandbar::toolbar& bar)
    {
        std::vector<std::string> out;
        for (const auto& b : bar.items())
            if (b->checked()) out.push_back(b->name());
        return out;
    }

    QMainWindow window;
    std::vector<std::string> ran;
};

TEST_F(format_menus_test, without_a_document_every_format_button_and_item_is_off)
{
    auto k = build({.flexcell = true});
    for (const auto& b : k->otoolbaropmaak->items())
        EXPECT_FALSE(b->enabled()) << b->name();
    const commandbar::pad& pad = *k->omenupad(11);
    ASSERT_EQ(pad.items().size(), 6u);
    for (const auto& i : pad.items())
        EXPECT_FALSE(i->enabled()) << i->name();
    EXPECT_EQ(build()->omenupad(11)->find("mnuSymbool"), nullptr) << "only with the grid control";
    EXPECT_EQ(pad.find("mnuSpelling")->shortcut_text(), "F7");
    EXPECT_EQ(k->ofontnaam->items().size(), 26u) << "five fonts, twenty spare, the dialog";
}

TEST_F(format_menus_test, buttons_show_the_style_at_the_caret_inverted_by_a_pending_toggle)
{
    auto k = build();
    const commandbar::toolbar& bar = *k->otoolbaropmaak;
    struct row
    {
        const char* why;
        tarnok::caret_format format;
        const char* part;
        std::vector<std::string> checked;
        bool list_on;
        const char* font;
    };
    const row rows[] = {
        {"after a bold character",
         {.fontname = "Arial", .bold = true},
         "30",
         {"mnuDik"},
         true,
         "Arial"},
        {"a pending bold toggle unchecks it",
         {.fontname = "Arial", .bold = true, .forceopmaak = 1},
         "30",
         {},
         true,
         "Arial"},
        {"a pending italic checks it",
         {.fontname = "Arial", .forceopmaak = 2},
         "30",
         {"mnuCursief"},
         true,
         "Arial"},
        {"sub- and superscript, underline and strike",
         {.underline = true, .strikethru = true, .subscript = true, .superscript = true},
         "30",
         {"mnuOnderstrepen", "mnuDoorhalen", "mnuSubscript", "mnuSuperscript"},
         true,
         ""},
        {"a list paragraph in the items part: checked but off",
         {.list = true},
         "23",
         {"mnuOpsomming"},
         false,
         ""},
        {"a pending font name wins",
         {.fontname = "Arial", .forceopmaak = 32, .forceopmaakfontname = "Verdana"},
         "05",
         {},
         true,
         "Verdana"},
    };
    fake_window w;
    for (const auto& r : rows) {
        w.format = r.format;
        w.line.bestekdeel = r.part;
        tarnok::toolbar_opmaak(*k, true, &w);
        EXPECT_EQ(checked(bar), r.checked) << r.why;
        EXPECT_EQ(bar.find("mnuOpsomming")->enabled(), r.list_on) << r.why;
        EXPECT_EQ(bar.find("mnuFontnaam")->caption(), r.font) << r.why;
        EXPECT_TRUE(bar.find("mnuDik")->enabled()) << r.why;
    }
    for (const char* part : {"22", "38", "40", "50"}) {
        w.line.bestekdeel = part;
        tarnok::toolbar_opmaak(*k, true, &w);
        EXPECT_FALSE(bar.find("mnuOpsomming")->enabled()) << part;
    }
    tarnok::toolbar_opmaak(*k, false, &w);
    EXPECT_FALSE(bar.find("mnuDik")->enabled());
}

TEST_F(format_menus_test, a_new_font_fills_one_spare_entry_once_and_the_list_stops_when_full)
{
    auto k = build();
    const auto& entries = k->ofontnaam->items();
    auto shown = [&] {
        int n = 0;
        for (const auto& e : entries)
            n += e->visible();
        return n;
    };
    EXPECT_EQ(shown(), 6);
    tarnok::toolbar_opmaak_font(*k, "Courier New");
    tarnok::toolbar_opmaak_font(*k, "Courier New");
    tarnok::toolbar_opmaak_font(*k, "Arial");
    tarnok::toolbar_opmaak_font(*k, "");
    EXPECT_EQ(shown(), 7);
    const commandbar::item& added = *k->ofontnaam->find("mnuFontnaam6");
    EXPECT_EQ(added.caption(), "Courier New");
    EXPECT_EQ(added.command(), "gcStatehandler.execute2(\"scm.invoeropmaak(32, 'Courier New')\")");
    tarnok::toolbar_opmaak_font(*k, "arial");
    EXPECT_EQ(shown(), 8) << "the caption is compared with its letter case";
    for (int n = 0; n < 30; ++n)
        tarnok::toolbar_opmaak_font(*k, "Font " + std::to_string(n));
    EXPECT_EQ(shown(), 26);
    EXPECT_EQ(k->ofontnaam->find("mnuFontnaamOverig")->caption(), "Ander lettertype...");
}

TEST_F(format_menus_test, the_format_menu_follows_the_document_and_hands_spelling_to_its_button)
{
    auto k = build();
    const commandbar::pad& pad = *k->omenupad(11);
    const commandbar::item& button = *k->otoolbarstandard->find("mnuSpelling");
    struct row
    {
        const char* why;
        const char* module;
        bool tari_aut, admin, readonly;
        bool spelling, footer, pad_on;
    };
    const row rows[] = {
        {"an open bestek", "BSTK", true, false, false, true, false, true},
        {"a fixed estimate", "CALC", false, false, false, false, false, true},
        {"a fixed estimate does not bind the administration", "ADMI", false, false, false, true,
         true, true},
        {"a definitive administration", "ADMI", true, true, false, false, true, true},
        {"definitive binds only the administration", "BSTK", true, true, false, true, false, true},
        {"read-only: the pad goes off", "BSTK", true, false, true, true, false, false},
    };
    fake_window w;
    for (const auto& r : rows) {
        w.locals.fold_mode = r.module;
        w.locals.s_tari_aut = r.tari_aut;
        w.locals.s_admin = r.admin;
        // The facts a window hands the menus; no window is below this layer to open one so.
        w.locals.isreadonly = r.readonly;
        tarnok::menu_opmaak(*k, &w);
        EXPECT_EQ(pad.find("mnuSpelling")->enabled(), r.spelling) << r.why;
        EXPECT_EQ(button.enabled(), r.spelling) << r.why;
        EXPECT_EQ(pad.find("mnuVoetregels")->visible(), r.footer) << r.why;
        EXPECT_EQ(pad.find("mnuOndertekening")->visible(), r.footer) << r.why;
        EXPECT_TRUE(pad.find("mnuKopregels")->enabled()) << r.why;
        EXPECT_EQ(pad.enabled(), r.pad_on) << r.why;
    }
    // Without a window the items go off; the button keeps its last state.
    w.locals = {};
    tarnok::menu_opmaak(*k, &w);
    k->menusvisible(false);
    EXPECT_FALSE(pad.find("mnuSpelling")->enabled());
    EXPECT_TRUE(button.enabled());
}

TEST_F(format_menus_test, f7_runs_spelling_only_while_its_item_is_enabled)
{
    auto k = build();
    fake_window w;
    k->menusvisible(true);
    for (bool fixed : {true, false}) {
        w.locals.fold_mode = "CALC";
        w.locals.s_tari_aut = !fixed;
        tarnok::menu_opmaak(*k, &w);
        ran.clear();
        EXPECT_EQ(k->isshortcut(-6, 0), !fixed);
        EXPECT_EQ(ran.size(), fixed ? 0u : 1u);
    }
    EXPECT_EQ(ran.back(), "gcStatehandler.execute2('spelling')");
}

} // namespace
