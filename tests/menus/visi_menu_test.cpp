#include "menus/visi_menu.h"

#include "gui_app.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using tarnok::kelm;

class visi_menu_test : public testing::Test, with_gui
{
protected:
    std::unique_ptr<kelm> build(bool plugin)
    {
        tarnok::kelm_env e;
        e.switches = [plugin] {
            tarnok::kelm_switches s;
            s.visi_plugin = plugin;
            return s;
        };
        e.run = [this](const std::string& c) { ran.push_back(c); };
        auto k = std::make_unique<kelm>(window, e);
        tarnok::add_visi_menu(*k);
        k->initmenu();
        return k;
    }
    // Enabled states: the three buttons, then the print list's three entries.
    static std::string states(const kelm& k)
    {
        std::string out;
        for (const char* b : {"mnuNieuweTransactie", "mnuVisiAfdrukken", "mnuVisiVerversen"})
            out += k.otoolbarvisi->find(b)->enabled() ? '1' : '0';
        out += ' ';
        const commandbar::item* print = k.otoolbarvisi->find("mnuVisiAfdrukken");
        for (const char* e :
             {"mnuVisiAfdrukkenOverzicht", "mnuVisiAfdrukkenBericht", "mnuVisiAfdrukkenDiagram"})
            out += print->find(e)->enabled() ? '1' : '0';
        return out;
    }

    QMainWindow window;
    std::vector<std::string> ran;
};

TEST_F(visi_menu_test, the_pad_exists_only_with_the_plug_in_and_opens_the_screen)
{
    EXPECT_EQ(build(false)->omenupad(12), nullptr);
    auto k = build(true);
    commandbar::pad* pad = k->omenupad(12);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->caption(), "Z&&P VISI");
    EXPECT_TRUE(pad->items().empty());
    EXPECT_TRUE(pad->run());
    EXPECT_EQ(ran, std::vector<std::string>{"oapp.visi.visischermopenen"});
}

TEST_F(visi_menu_test, the_screen_drives_the_toolbar_s_states)
{
    auto k = build(true);
    const commandbar::item* print = k->otoolbarvisi->find("mnuVisiAfdrukken");
    EXPECT_EQ(k->otoolbarvisi->find("mnuNieuweTransactie")->tooltip(), "Nieuwe transactie");
    EXPECT_EQ(k->otoolbarvisi->find("mnuVisiVerversen")->tooltip(), "Overzicht verversen");
    EXPECT_TRUE(print->begin_group());
    EXPECT_EQ(print->find("mnuVisiAfdrukkenDiagram")->command(),
              "oapp.visi.visischerm.afdrukken(3)");
    EXPECT_EQ(states(*k), "000 111") << "made disabled";
    const struct
    {
        const char* why;
        bool enabled;
        const char* transaction;
        const char* states;
    } steps[] = {
        {"a project opened", true, "", "111 100"},
        {"a transaction clicked", true, "T-12", "111 111"},
        {"back to no transaction", true, "", "111 100"},
        {"the screen closed", false, "", "000 100"},
    };
    for (const auto& s : steps) {
        tarnok::toolbar_visi(*k, false, s.enabled, s.transaction);
        EXPECT_EQ(states(*k), s.states) << s.why;
    }
}

} // namespace
