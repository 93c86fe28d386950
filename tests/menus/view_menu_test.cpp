#include "menus/view_menu.h"

#include "menus/file_menus.h"
#include "menus/toolbars.h"

#include "fake_menu_window.h"
#include "gui_app.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using tarnok::kelm;

class view_menu_test : public testing::Test, with_gui
{
protected:
    std::unique_ptr<kelm> build(tarnok::view_menu_env env = {})
    {
        tarnok::kelm_env e;
        e.run = [this](const std::string& c) { ran.push_back(c); };
        auto k = std::make_unique<kelm>(window, e);
        tarnok::add_file_and_window_menus(*k, {});
        tarnok::add_toolbars(*k, {});
        env.explorer_open = [this] { return explorer; };
        tarnok::add_view_menu(*k, env);
        k->initmenu();
        return k;
    }

    // The shown items, "*" when checked and "-" when disabled.
    static std::vector<std::string> shown(const commandbar::pad& p)
    {
        std::vector<std::string> out;
        for (const auto& i : p.items())
            if (i->visible())
                out.push_back(i->name() + (i->checked() ? "*" : "") + (i->enabled() ? "" : "-"));
        return out;
    }

    QMainWindow window;
    bool explorer = false;
    std::vector<std::string> ran;
};

TEST_F(view_menu_test, the_items_show_the_module_and_the_views_of_the_window)
{
    auto k = build();
    const commandbar::pad& pad = *k->omenupad(3);
    struct row
    {
        const char* why;
        const char* module;
        int versie, fold_all, fold_romp, fold_calc, risico;
        bool vgplan, isrisico, raam;
        int defi;
        std::vector<std::string> items;
    };
    const row rows[] = {
        {"an estimate of 2005: its module checked, the bestek off",
         "CALC",
         2005,
         3,
         1,
         1,
         0,
         false,
         false,
         false,
         2,
         {"mnuB-", "mnuC*", "mnuA", "mnuV-", "mnuK-", "mnuWerkbeschrijvingen",
          "mnuInschrijvingsstaat*", "mnuRompteksten", "mnuOnderbouwing*", "mnuVerkenner",
          "mnuTarievenlijst", "mnuStructuur"}},
        {"a bestek with body texts and a plan",
         "BSTK",
         2015,
         1,
         5,
         0,
         0,
         true,
         false,
         false,
         2,
         {"mnuB*", "mnuC", "mnuA", "mnuV", "mnuK-", "mnuWerkbeschrijvingen*",
          "mnuInschrijvingsstaat", "mnuRompteksten*", "mnuAanwijzingen", "mnuOnderbouwing",
          "mnuMaatregelen", "mnuDeficodesPost", "mnuDeficodes", "mnuDeficodesWeg", "mnuVerkenner",
          "mnuStructuur"}},
        {"a stand-alone estimate has no deficodes",
         "BSTK",
         2015,
         1,
         1,
         0,
         0,
         false,
         false,
         false,
         3,
         {"mnuB*", "mnuC", "mnuA", "mnuV-", "mnuK-", "mnuWerkbeschrijvingen*",
          "mnuInschrijvingsstaat", "mnuRompteksten", "mnuAanwijzingen", "mnuOnderbouwing",
          "mnuVerkenner", "mnuStructuur"}},
        {"an administration in its plain risk settlement",
         "ADMI",
         2015,
         3,
         5,
         0,
         1,
         false,
         true,
         false,
         2,
         {"mnuB", "mnuC", "mnuA*", "mnuV-", "mnuK-", "mnuAdmiWerkbeschrijvingen",
          "mnuInschrijfprijzen", "mnuWeekrapport", "mnuGwijzigdeInschrijfprijzen", "mnuRR*",
          "mnuKostenverdeling", "mnuVerkenner", "mnuStructuur"}},
        {"a framework risk settlement shows the other item",
         "ADMI",
         2015,
         3,
         6,
         0,
         2,
         false,
         true,
         true,
         2,
         {"mnuB", "mnuC", "mnuA*", "mnuV-", "mnuK-", "mnuAdmiWerkbeschrijvingen",
          "mnuInschrijfprijzen", "mnuWeekrapport", "mnuGwijzigdeInschrijfprijzen", "mnuRRRaam",
          "mnuKostenverdeling*", "mnuVerkenner", "mnuStructuur"}},
    };
    // Each row is the menu builder's input (the window copies it from the document's locals),
    // set as the state the menu is built for: the menus sit below the document library.
    fake_menu_window w;
    for (const auto& r : rows) {
        w.locals.fold_mode = r.module;
        w.locals.s_versie = r.versie;
        w.locals.fold_all = r.fold_all;
        w.locals.fold_romp = r.fold_romp;
        w.locals.fold_calc = r.fold_calc;
        w.locals.fold_risico = r.risico;
        w.locals.isvgplan = r.vgplan;
        w.locals.admi_isrisico = r.isrisico;
        w.locals.admi_isrisicoraam = r.raam;
        w.line.defi_inh_width = r.defi;
        tarnok::menu_beeld(*k, &w);
        EXPECT_EQ(shown(pad), r.items) << r.why;
        // The module buttons carry the items' state.
        for (const char* name : {"mnuB", "mnuC", "mnuA", "mnuV", "mnuK"}) {
            EXPECT_EQ(k->otoolbarstandard->find(name)->checked(), pad.find(name)->checked())
                << r.why << " " << name;
            EXPECT_EQ(k->otoolbarstandard->find(name)->enabled(), pad.find(name)->enabled())
                << r.why << " " << name;
        }
        EXPECT_TRUE(k->otoolbarstandard->find("mnuDeel")->enabled()) << r.why;
    }
}

TEST_F(view_menu_test, the_hub_refreshes_the_file_menu_for_the_window)
{
    auto k = build();
    fake_menu_window w;
    // The menu state a window hands the hub, its input: which documents give it is the
    // window's own test of the file menu.
    w.locals.s_overeenkomst = true;
    w.locals.s_versie = 2015;
    tarnok::menu_beeld(*k, &w);
    EXPECT_TRUE(k->omenupad(1)->find("mnuOvereenkomstDefinitief")->visible());
    EXPECT_TRUE(k->omenupad(1)->find("mnuOpslaan")->enabled());
}

TEST_F(view_menu_test, without_a_document_only_the_explorer_is_on_and_follows_the_explorer)
{
    auto k = build({.iskeet = true});
    const commandbar::pad& pad = *k->omenupad(3);
    EXPECT_EQ(pad.find("mnuRR"), nullptr);
    for (bool open : {true, false}) {
        explorer = open;
        tarnok::menu_beeld(*k);
        for (const auto& i : pad.items())
            EXPECT_EQ(i->enabled(), i->name() == "mnuVerkenner") << i->name();
        EXPECT_EQ(pad.find("mnuVerkenner")->checked(), open);
        EXPECT_EQ(k->otoolbarstandard->find("mnuVerkenner")->checked(), open);
        EXPECT_FALSE(k->otoolbarstandard->find("mnuC")->enabled());
        EXPECT_FALSE(k->otoolbarstandard->find("mnuDeel")->enabled());
    }
}

TEST_F(view_menu_test, f8_reaches_the_window_in_the_administration_where_build_ups_are_hidden)
{
    auto k = build();
    k->menusvisible(true);
    fake_menu_window w;
    for (const char* module : {"CALC", "ADMI"}) {
        w.locals.fold_mode = module;
        tarnok::menu_beeld(*k, &w);
        ran.clear();
        EXPECT_EQ(k->isshortcut(-7, 0), std::string(module) == "CALC") << module;
    }
    // Ctrl+K runs the deficode switch while its item shows: in a bestek's work
    // descriptions, not in a stand-alone estimate.
    w.locals.fold_mode = "BSTK";
    w.locals.fold_all = 1;
    for (int defi : {2, 3}) {
        w.line.defi_inh_width = defi;
        tarnok::menu_beeld(*k, &w);
        ran.clear();
        EXPECT_EQ(k->isshortcut(11, 2), defi == 2) << defi;
        if (defi == 2) {
            EXPECT_EQ(ran.back(), "gcStatehandler.execute2('bestek.postklappen')");
        }
    }
}

} // namespace
