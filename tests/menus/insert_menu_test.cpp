#include "menus/insert_menu.h"

#include "platform/commandbar/bound_commands.h"

#include "fake_menu_window.h"
#include "gui_app.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using tarnok::kelm;

class insert_menu_test : public testing::Test, with_gui
{
protected:
    std::unique_ptr<kelm> build(tarnok::insert_menu_env env = {})
    {
        tarnok::kelm_env e;
        e.run = [this](const std::string& c) { ran.push_back(c); };
        e.switches = [iskeet = env.iskeet] {
            tarnok::kelm_switches s;
            s.iskeet = iskeet;
            return s;
        };
        auto k = std::make_unique<kelm>(window, e);
        if (!env.chapters) env.chapters = [this] { return chapters; };
        tarnok::add_insert_menu(*k, std::move(env));
        k->initmenu();
        return k;
    }

    static std::vector<std::string> on(const commandbar::pad& p)
    {
        std::vector<std::string> out;
        for (const auto& i : p.items())
            if (i->visible() && i->enabled()) out.push_back(i->name());
        return out;
    }

    QMainWindow window;
    std::optional<std::vector<tarnok::catalogue_chapter>> chapters;
    std::vector<std::string> ran;
};

TEST_F(insert_menu_test,
       insertions_are_blocked_by_read_only_fixing_and_a_definitive_administration)
{
    auto k = build({.isrvld = true, .isregistratie = true});
    const commandbar::pad& pad = *k->omenupad(4);
    const std::vector<std::string> always = {"mnuDoc", "mnuMateriaallijst", "mnuVG", "mnuKP",
                                             "mnuForm"};
    const std::vector<std::string> everything = {"mnuVrij1",
                                                 "mnu10",
                                                 "mnu11",
                                                 "mnu21",
                                                 "mnu22",
                                                 "mnu30",
                                                 "mnuVrij2",
                                                 "mnuVrij3",
                                                 "mnuDoc",
                                                 "mnuNota",
                                                 "mnuAcad",
                                                 "mnuAcadOpslaan",
                                                 "mnuRavendul",
                                                 "mnuIns",
                                                 "mnuRef",
                                                 "mnuBudget",
                                                 "mnuMateriaallijst",
                                                 "mnuInsbiljet",
                                                 "mnuVG",
                                                 "mnuKP",
                                                 "mnuForm"};
    struct row
    {
        const char* why;
        const char* module;
        bool tari_aut, admin, readonly;
        std::vector<std::string> on;
        bool pad_on;
    };
    const row rows[] = {
        {"an open bestek", "BSTK", true, false, false, everything, true},
        {"a fixed estimate", "CALC", false, false, false, always, true},
        {"the fixing does not bind the administration", "ADMI", false, false, false, everything,
         true},
        {"a definitive administration",
         "ADMI",
         true,
         true,
         false,
         {"mnuDoc", "mnuMateriaallijst", "mnuWeekrap", "mnuVG", "mnuKP", "mnuForm"},
         true},
        {"read-only: the pad goes off", "BSTK", true, false, true, {"mnuMateriaallijst"}, false},
    };
    fake_menu_window w;
    w.line.defi_inh_width = 2;
    for (const auto& r : rows) {
        w.locals.fold_mode = r.module;
        w.locals.s_tari_aut = r.tari_aut;
        w.locals.s_admin = r.admin;
        // The facts a window hands the menus; no window is below this layer to open one so.
        w.locals.isreadonly = r.readonly;
        tarnok::menu_invoegen(*k, &w);
        std::vector<std::string> expected = r.on;
        std::vector<std::string> got = on(pad);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << r.why;
        EXPECT_EQ(pad.enabled(), r.pad_on) << r.why;
    }
    tarnok::menu_invoegen(*k);
    EXPECT_TRUE(on(pad).empty());
}

TEST_F(insert_menu_test,
       a_stand_alone_estimate_speaks_of_the_estimate_and_a_notice_has_no_tender_form)
{
    auto k = build();
    const commandbar::pad& pad = *k->omenupad(4);
    EXPECT_EQ(pad.find("mnu22")->caption(), "Bestekspost in deel 2.2. Werkbeschrijvingen");
    fake_menu_window w;
    w.locals.fold_mode = "CALC";
    w.line.defi_inh_width = 3;
    tarnok::menu_invoegen(*k, &w);
    for (const char* hidden : {"mnu10", "mnu11", "mnu21", "mnu30", "mnuVrij3"})
        EXPECT_FALSE(pad.find(hidden)->visible()) << hidden;
    EXPECT_EQ(pad.find("mnuVrij1")->caption(), "Paragraaf in het vrije ge&deelte voor begroting");
    EXPECT_EQ(pad.find("mnuVrij2")->caption(), "Paragraaf in het vrije gedeelte &na begroting");
    EXPECT_EQ(pad.find("mnu22")->caption(), "&Bestekspost in de werkbeschrijvingen");

    // The kind flags are the menu builder's input (the window copies them from the
    // document's locals), not a document's state: set as the state the menu is built for.
    w.line.defi_inh_width = 2;
    w.locals.s_nota = true;
    tarnok::menu_invoegen(*k, &w);
    EXPECT_TRUE(pad.find("mnu30")->visible());
    EXPECT_EQ(pad.find("mnuVrij1")->caption(), "Paragraaf in het vrije ge&deelte voor bestek");
    EXPECT_EQ(pad.find("mnu22")->caption(), "Bestekspost in deel 2.2. &Nadere beschrijving");
    EXPECT_FALSE(pad.find("mnuInsbiljet")->visible());
}

TEST_F(insert_menu_test, chapters_come_from_the_catalogue_and_carry_their_title_whole)
{
    chapters = std::vector<tarnok::catalogue_chapter>{{"01", " Algemeen "},
                                                      {"22", "Hoofdstuk 'A' en \"B\" & meer"}};
    auto k = build({.vgplanu = true});
    const commandbar::item& part3 = *k->omenupad(4)->find("mnu30");
    ASSERT_EQ(part3.items().size(), 2u);
    const commandbar::item& popup = *part3.items()[0];
    EXPECT_EQ(popup.name(), "mnu30Hoofdstuk");
    EXPECT_EQ(part3.items()[1]->name(), "mnumnu30Paragraaf");
    ASSERT_EQ(popup.items().size(), 2u);
    EXPECT_EQ(popup.items()[0]->caption(), "01  Algemeen");
    EXPECT_EQ(popup.items()[1]->name(), "mnu30Hoofdstuk22");
    EXPECT_EQ(popup.items()[1]->caption(), "22  Hoofdstuk 'A' en \"B\" && meer");

    // The title reaches the method as it stands, through both levels of the command.
    ASSERT_TRUE(const_cast<commandbar::item&>(*popup.items()[1]).run());
    const auto outer = commandbar::parse_call(ran.back());
    ASSERT_TRUE(outer) << ran.back();
    const auto inner = commandbar::parse_call(commandbar::text_argument(outer->arguments, 0));
    ASSERT_TRUE(inner) << ran.back();
    EXPECT_EQ(inner->name, "bestek.insertbepaling");
    EXPECT_EQ(inner->arguments,
              (std::vector<commandbar::argument>{std::string("22"),
                                                 std::string("Hoofdstuk 'A' en \"B\" & meer")}));

    // Two plan phases with the execution-phase library.
    const commandbar::item& vg = *k->omenupad(4)->find("mnuVG");
    EXPECT_EQ(vg.items().size(), 3u);
    EXPECT_EQ(vg.items()[0]->caption(), "V&&G-plan (ontwerpfase) genereren uit de stamgegevens");
}

TEST_F(insert_menu_test,
       without_a_catalogue_part_3_offers_only_its_dialog_and_the_switch_drops_the_pad)
{
    auto k = build();
    const commandbar::item& part3 = *k->omenupad(4)->find("mnu30");
    ASSERT_EQ(part3.items().size(), 1u);
    EXPECT_EQ(part3.items()[0]->name(), "mnumnu30Paragraaf");
    EXPECT_EQ(k->omenupad(4)->find("mnuVG")->items().size(), 2u);
    EXPECT_EQ(k->omenupad(4)->find("mnuForm"), nullptr);

    auto keet = build({.iskeet = true});
    EXPECT_EQ(keet->omenupad(4), nullptr);
    fake_menu_window w;
    tarnok::menu_invoegen(*keet, &w);
    keet->menusvisible(true);
}

} // namespace
