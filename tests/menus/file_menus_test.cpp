#include "menus/file_menus.h"

#include "gui_app.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using tarnok::kelm;

class file_menus_test : public testing::Test, with_gui
{
protected:
    std::unique_ptr<kelm> build(tarnok::file_menu_env env)
    {
        tarnok::kelm_env e;
        e.run = [this](const std::string& c) { ran.push_back(c); };
        auto k = std::make_unique<kelm>(window, e);
        env.arecent = [this] { return recent; };
        env.document_windows = [this] { return windows; };
        env.visi_screen_open = [this] { return visi_open; };
        tarnok::add_file_and_window_menus(*k, std::move(env));
        k->initmenu();
        return k;
    }

    static std::vector<std::string> shown(const commandbar::pad& p)
    {
        std::vector<std::string> out;
        for (const auto& i : p.items())
            if (i->visible()) out.push_back(i->name() + (i->enabled() ? "" : " (off)"));
        return out;
    }

    QMainWindow window;
    std::vector<tarnok::recent_row> recent{{"/w/a&b.bst", "/w/a&&b.bst"},
                                           {"/w/c.bst", "/w/c.bst"}};
    std::vector<tarnok::window_row> windows;
    bool visi_open = false;
    std::vector<std::string> ran;
};

TEST_F(file_menus_test,
       without_a_document_only_the_opening_items_the_recent_files_and_the_end_show)
{
    auto k = build({});
    const commandbar::pad& file = *k->omenupad(1);
    EXPECT_EQ(shown(file), (std::vector<std::string>{"mnuNieuw", "mnuOpenen", "mnuRecent1",
                                                     "mnuRecent2", "mnuAfsluiten"}));
    EXPECT_EQ(file.find("mnuRecent1")->caption(), "&1 /w/a&&b.bst");
    EXPECT_EQ(file.find("mnuRecent1")->command(), "oapp.doform('bestek1', '/w/a&b.bst')");
    EXPECT_EQ(file.find("mnuOpenen")->shortcut_text(), "CTRL+O");
    EXPECT_EQ(file.items().size(), 21u) << "eleven items, nine recent entries and the end";

    // With a document every item shows; the framework item only for 2015 agreements.
    k->menusvisible(true);
    tarnok::menu_bestand(*k, true, tarnok::file_menu_window{true, 2015});
    EXPECT_TRUE(file.find("mnuOpslaan")->visible());
    EXPECT_EQ(file.find("mnuOpslaan")->command(), "gcStatehandler.execute2('savebestek')");
    EXPECT_TRUE(file.find("mnuOvereenkomstDefinitief")->visible());
    tarnok::menu_bestand(*k, true, tarnok::file_menu_window{true, 2010});
    EXPECT_FALSE(file.find("mnuOvereenkomstDefinitief")->visible());
    EXPECT_FALSE(file.find("mnuRecent3")->visible());

    // A new entry first, at the next refresh.
    recent.insert(recent.begin(), {"/w/nieuw.bst", "/w/nieuw.bst"});
    k->menusvisible(false);
    EXPECT_EQ(file.find("mnuRecent1")->caption(), "&1 /w/nieuw.bst");
    EXPECT_EQ(file.find("mnuRecent3")->caption(), "&3 /w/c.bst");
    EXPECT_FALSE(file.find("mnuOpslaan")->visible());
    ASSERT_TRUE(file.find("mnuAfsluiten")->run());
    EXPECT_EQ(ran.back(), "oapp.Destroy()");
}

TEST_F(file_menus_test, the_project_store_takes_the_shortcuts_and_switches_add_their_items)
{
    tarnok::file_menu_env env;
    env.tarnokproject = true;
    env.isssk = true;
    env.zip = true;
    auto k = build(env);
    const commandbar::pad& file = *k->omenupad(1);
    EXPECT_EQ(file.find("mnuOpenenVisi")->shortcut_text(), "CTRL+O");
    EXPECT_EQ(file.find("mnuOpenen")->shortcut_text(), "");
    EXPECT_EQ(file.find("mnuOpslaan")->caption(), "Opslaan in TarnokProject...");
    EXPECT_NE(file.find("mnuOpslaanSSK"), nullptr);
    EXPECT_EQ(file.find("mnuKramel"), nullptr);
    EXPECT_EQ(file.find("mnuVerzenden")->find("mnuZendBestek")->command(),
              "gcStatehandler.execute2(\"verzenden('mapizip')\")");
    EXPECT_EQ(file.find("mnuVerzenden")->find("mnuZendPDF"), nullptr);
}

TEST_F(file_menus_test, the_window_list_numbers_documents_in_order_and_the_visi_screen_last)
{
    auto k = build({});
    windows = {{"_AAAA0001", "/w/R&O eerste.bst"}, {"_FORM", ""}, {"_AAAA0002", "NIEUW: 2"}};
    visi_open = true;
    tarnok::menu_venster(*k);
    std::vector<std::string> list;
    for (const auto& i : k->omenupad(6)->items())
        if (i->visible() && i->name().rfind("mnuVensterLijst", 0) == 0)
            list.push_back(i->caption() + " = " + i->command());
    EXPECT_EQ(list,
              (std::vector<std::string>{"&1 R&&O eerste.bst = oapp.activatewindow('_AAAA0001')",
                                        "&2 NIEUW: 2 = oapp.activatewindow('_AAAA0002')",
                                        "&3 Z&&P VISI = oapp.visi.visischermopenen"}));
    EXPECT_TRUE(k->omenupad(6)->find("mnuVensterLijst1")->begin_group());
    EXPECT_FALSE(k->omenupad(6)->find("mnuVensterLijst2")->begin_group());

    windows.clear();
    visi_open = false;
    tarnok::menu_venster(*k);
    for (const auto& i : k->omenupad(6)->items())
        EXPECT_EQ(i->visible(), i->name().rfind("mnuVensterLijst", 0) != 0) << i->name();
}

} // namespace
