#include "menus/toolbars.h"

#include "menus/file_menus.h"

#include "fake_menu_window.h"
#include "gui_app.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using tarnok::kelm;

using fake_window = fake_menu_window;

class toolbars_test : public testing::Test, with_gui
{
protected:
    std::unique_ptr<kelm> build(tarnok::toolbar_env env = {})
    {
        tarnok::kelm_env e;
        e.run = [this](const std::string& c) { ran.push_back(c); };
        auto k = std::make_unique<kelm>(window, e);
        tarnok::add_file_and_window_menus(*k, {.tarnokproject = env.tarnokproject});
        env.gereedmelden = [this] { return gereedmelden; };
        tarnok::add_toolbars(*k, std::move(env));
        k->initmenu();
        return k;
    }

    static std::vector<std::string> enabled(const commandbar::toolbar& bar)
    {
        std::vector<std::string> out;
        for (const auto& b : bar.items())
            if (b->enabled()) out.push_back(b->name());
        return out;
    }

    static std::vector<std::string> names(const commandbar::toolbar& bar)
    {
        std::vector<std::string> out;
        for (const auto& b : bar.items())
            out.push_back(b->name());
        return out;
    }

    QMainWindow window;
    bool gereedmelden = false;
    std::vector<std::string> ran;
};

TEST_F(toolbars_test, before_a_document_only_new_and_open_are_on_and_the_other_bars_are_off)
{
    struct row
    {
        const char* why;
        bool project;
        std::vector<std::string> on;
    };
    const row rows[] = {
        {"file system: the open button", false, {"mnuNieuw", "mnuOpenen", "mnuVerkenner"}},
        {"project store: the open drop-down, enabled by the File menu's refresh",
         true,
         {"mnuNieuw", "mnuOpenenVisi", "mnuVerkenner"}},
    };
    for (const auto& r : rows) {
        auto k = build({.tarnokproject = r.project});
        EXPECT_EQ(enabled(*k->otoolbarstandard), r.on) << r.why;
        for (auto* bar : {k->otoolbarcalculatie, k->otoolbaradministratie, k->otoolbarfont})
            EXPECT_TRUE(enabled(*bar).empty()) << r.why;
        EXPECT_EQ(k->otoolbarcalculatie->find("mnuOverzicht")->caption(), "") << r.why;
        EXPECT_EQ(k->otoolbarcalculatie->find("mnuOverzicht")->tooltip(),
                  "Overzicht aannemingssom");
        EXPECT_EQ(k->obuttondeel->items().size(), 30u);
        EXPECT_EQ(k->obuttonopslaan, k->otoolbarstandard->find("mnuOpslaan"));
    }
}

TEST_F(toolbars_test, switches_decide_which_buttons_are_made)
{
    auto plain = build();
    EXPECT_EQ(names(*plain->otoolbarcalculatie),
              (std::vector<std::string>{"mnuOverzicht", "mnuWord", "mnuExcel"}));
    EXPECT_NE(plain->otoolbarfont->find("mnuAanwijzingen"), nullptr);
    EXPECT_TRUE(plain->otoolbarstandard->find("mnuB")->begin_group());
    EXPECT_EQ(plain->otoolbarstandard->find("mnuB")->tooltip(), "Module DOR-Ediriv");

    auto other = build({.v_isbestek = false, .meetstaat = true, .tariefsort = false});
    EXPECT_EQ(names(*other->otoolbarcalculatie),
              (std::vector<std::string>{"mnuOverzicht", "mnuWord", "mnuExcel", "mnuMeetstaat",
                                        "mnuVerplaatsOmhoog", "mnuVerplaatsOmlaag"}));
    EXPECT_EQ(other->otoolbarstandard->find("mnuB"), nullptr);
    EXPECT_TRUE(other->otoolbarstandard->find("mnuC")->begin_group());
    EXPECT_EQ(other->otoolbarfont->find("mnuAanwijzingen"), nullptr);
}

TEST_F(toolbars_test, a_button_takes_its_items_enabled_state_and_check_mark_never_its_visibility)
{
    auto k = build();
    commandbar::item* add = k->createmenubar(2, {.name = "mnuToevoegen", .caption = "Aanvullen"});
    commandbar::item* module = k->createmenubar(2, {.name = "MNUC", .caption = "Calculatie"});
    commandbar::item* undo =
        k->createmenubar(2, {.name = "mnuUndo", .caption = "&Ongedaan maken"});
    commandbar::item* other = k->createmenubar(2, {.name = "mnuNietOpDeBalk", .caption = "x"});
    const commandbar::toolbar& bar = *k->otoolbarstandard;

    struct row
    {
        const char* why;
        commandbar::item* item;
        bool visible, enabled, checked;
        const char* button;
    };
    const row rows[] = {
        {"hidden but enabled: the button stays enabled", add, false, true, false, "mnuToevoegen"},
        {"disabled: the button too", add, true, false, false, "mnuToevoegen"},
        {"the name matched without case, the check mark copied", module, true, true, true, "mnuC"},
        {"the undo caption becomes the tooltip", undo, true, true, false, "mnuUndo"},
    };
    for (const auto& r : rows) {
        r.item->set_visible(r.visible);
        r.item->set_enabled(r.enabled);
        r.item->set_checked(r.checked);
        tarnok::toolbar_standard(*k, *r.item);
        const commandbar::item* b = bar.find(r.button);
        EXPECT_EQ(b->enabled(), r.enabled) << r.why;
        EXPECT_EQ(b->checked(), r.checked) << r.why;
        EXPECT_TRUE(b->visible()) << r.why;
    }
    undo->set_caption("Ongedaan maken: Typen");
    tarnok::toolbar_standard(*k, *undo);
    EXPECT_EQ(bar.find("mnuUndo")->tooltip(), "Ongedaan maken: Typen");
    EXPECT_EQ(bar.find("mnuToevoegen")->tooltip(), "Aanvullen") << "only undo and redo";

    // A name without a button changes nothing; the name form leaves no check mark.
    const auto before = enabled(bar);
    tarnok::toolbar_standard(*k, *other);
    tarnok::toolbar_standard(*k, "mnuGeenKnop", true);
    EXPECT_EQ(enabled(bar), before);
    tarnok::toolbar_standard(*k, "mnuc", true);
    EXPECT_FALSE(bar.find("mnuC")->checked());

    // The File menu's refresh hands its items over the same way: enabled, not shown.
    tarnok::menu_bestand(*k, true);
    EXPECT_TRUE(bar.find("mnuOpslaan")->enabled());
    EXPECT_TRUE(bar.find("mnuAfdrukPDF")->enabled());
    tarnok::menu_bestand(*k, false);
    EXPECT_FALSE(bar.find("mnuOpslaan")->enabled());
    EXPECT_TRUE(bar.find("mnuOpslaan")->visible());
    EXPECT_FALSE(bar.find("mnuAcad")->enabled());
    EXPECT_TRUE(bar.find("mnuNieuw")->enabled());
}

TEST_F(toolbars_test, the_total_shows_the_module_s_sum_in_dutch_form_in_a_button_that_fits_it)
{
    auto k = build();
    commandbar::item& total = *k->otoolbarcalculatie->find("mnuOverzicht");
    fake_window w;
    struct row
    {
        const char* why;
        const char* module;
        std::optional<double> totaal;
        double subtot, admi, subadmi;
        const char* caption;
        int width;
    };
    const row rows[] = {
        {"the estimate's total with its tail items", "CALC", 1234567.0, 0.891, 0, 0,
         "1.234.567,89", 93},
        {"zero is a number, not an empty caption", "BSTK", 0.0, 0, 0, 0, "0,00", 51},
        {"the administration shows its own total", "ADMI", 5.0, 5, 999.5, 0.5, "1.000,00", 72},
        {"a negative total", "CALC", -12.5, 0, 0, 0, "-12,50", 63},
    };
    for (const auto& r : rows) {
        w.locals.fold_mode = r.module;
        w.locals.s_totaal = r.totaal;
        w.locals.s_subtot = r.subtot;
        w.locals.s_totaaladmi = r.admi;
        w.locals.s_subtotadmi = r.subadmi;
        tarnok::toolbar_calculatie(*k, true, &w);
        EXPECT_EQ(total.caption(), r.caption) << r.why;
        EXPECT_EQ(total.width(), r.width) << r.why;
        EXPECT_TRUE(total.enabled()) << r.why;
    }
    // Without a window or without a total the caption stays; disabled it goes.
    tarnok::toolbar_calculatie(*k, true, nullptr);
    EXPECT_EQ(total.caption(), "-12,50");
    w.locals.s_totaal.reset();
    tarnok::toolbar_calculatie(*k, true, &w);
    EXPECT_EQ(total.caption(), "-12,50");
    tarnok::toolbar_calculatie(*k, false, &w);
    EXPECT_EQ(total.caption(), "");
    EXPECT_TRUE(enabled(*k->otoolbarcalculatie).empty());
}

TEST_F(toolbars_test, move_and_take_off_buttons_follow_the_current_line)
{
    auto k = build({.meetstaat = true, .tariefsort = false});
    const commandbar::toolbar& bar = *k->otoolbarcalculatie;
    auto line = [](const char* indicatief, const char* aard, double regelnr, const char* eenheid,
                   bool level = false) {
        tarnok::menu_line l;
        if (indicatief) l.indicatief = indicatief;
        l.aard_regel = aard;
        l.regelnr = regelnr;
        l.eenheid = eenheid;
        l.has_level = level;
        return l;
    };
    struct row
    {
        const char* why;
        const char* module;
        tarnok::menu_line line;
        bool move, take_off;
    };
    const row rows[] = {
        {"a tariff line moves; a calculation line is above 99", "CALC",
         line("010020CC", "T", 1, "m2"), true, false},
        {"a work-package line does not move", "CALC", line("010020CC", "W", 1, "m2"), false,
         false},
        {"a document built on levels does not move", "CALC", line("010020CC", "T", 1, "m2", true),
         false, false},
        {"the move buttons belong to the calculation", "BSTK", line("010020CC", "T", 1, "m2"),
         false, false},
        {"an item's text line with its unit", "CALC", line("01002000", "", 1, "m2"), false, true},
        {"a deficode line in the bestek", "BSTK", line("01002003", "", 2, "st"), false, true},
        {"an item's text row has no quantity to take off", "CALC", line("01002000", "", 0, "m2"),
         false, false},
        {"an item row without a unit", "BSTK", line("01002000", "", 1, ""), false, false},
        {"a heading: no sixth digit", "BSTK", line("0100  00", "", 1, "m2"), false, false},
        {"a note row is above 99", "CALC", line("010020OC", "", 10, "m2"), false, false},
        {"the administration takes off nothing", "ADMI", line("01002000", "", 1, "m2"), false,
         false},
        {"a table without the key field", "CALC", line(nullptr, "T", 1, "m2"), false, false},
    };
    fake_window w;
    for (const auto& r : rows) {
        w.locals.fold_mode = r.module;
        w.line = r.line;
        tarnok::toolbar_calculatie(*k, true, &w);
        EXPECT_EQ(bar.find("mnuVerplaatsOmhoog")->enabled(), r.move) << r.why;
        EXPECT_EQ(bar.find("mnuVerplaatsOmlaag")->enabled(), r.move) << r.why;
        EXPECT_EQ(bar.find("mnuMeetstaat")->enabled(), r.take_off) << r.why;
        EXPECT_TRUE(bar.find("mnuWord")->enabled()) << r.why;
    }
    tarnok::toolbar_calculatie(*k, true, nullptr);
    EXPECT_FALSE(bar.find("mnuMeetstaat")->enabled());
}

TEST_F(toolbars_test, the_view_switches_show_the_window_s_module_and_view)
{
    auto k = build();
    const commandbar::toolbar& bar = *k->otoolbarfont;
    struct row
    {
        const char* why;
        const char* module;
        int fold_all, fold_calc;
        bool tree, aanwijzing;
        int kantlijn;
        std::vector<std::string> on, checked;
    };
    const row rows[] = {
        {"bestek, work descriptions, pane shown",
         "BSTK",
         1,
         0,
         true,
         true,
         200,
         {"mnuStructuur", "mnuWerkbeschrijvingen", "mnuInschrijvingsstaat", "mnuOnderbouwing",
          "mnuAanwijzingen"},
         {"mnuStructuur", "mnuWerkbeschrijvingen", "mnuAanwijzingen"}},
        {"calculation: no instructions, a collapsed pane is not shown",
         "CALC",
         3,
         1,
         true,
         true,
         44,
         {"mnuStructuur", "mnuWerkbeschrijvingen", "mnuInschrijvingsstaat", "mnuOnderbouwing"},
         {"mnuInschrijvingsstaat", "mnuOnderbouwing"}},
        {"administration: the pane alone",
         "ADMI",
         3,
         1,
         false,
         false,
         200,
         {"mnuStructuur"},
         {"mnuInschrijvingsstaat", "mnuOnderbouwing"}},
    };
    fake_window w;
    for (const auto& r : rows) {
        w.locals.fold_mode = r.module;
        w.locals.fold_all = r.fold_all;
        w.locals.fold_calc = r.fold_calc;
        w.locals.bestektree = r.tree;
        w.locals.showaanwijzing = r.aanwijzing;
        w.locals.kantlijn = r.kantlijn;
        tarnok::toolbar_font(*k, true, &w);
        std::vector<std::string> on, checked;
        for (const auto& b : bar.items()) {
            if (b->enabled()) on.push_back(b->name());
            if (b->checked()) checked.push_back(b->name());
        }
        std::sort(on.begin(), on.end());
        std::sort(checked.begin(), checked.end());
        auto sorted = [](std::vector<std::string> v) {
            std::sort(v.begin(), v.end());
            return v;
        };
        EXPECT_EQ(on, sorted(r.on)) << r.why;
        EXPECT_EQ(checked, sorted(r.checked)) << r.why;
    }
    tarnok::toolbar_font(*k, true, nullptr);
    EXPECT_TRUE(enabled(bar).empty());
}

TEST_F(toolbars_test, part_titles_are_listed_in_their_normal_form)
{
    struct row
    {
        const char* why;
        const char* part;
        const char* text;
        const char* caption;
    };
    const row rows[] = {
        {"part 3 with its dash", "30", "DEEL 3 - BEPALINGEN", "Deel 3. Bepalingen"},
        {"line breaks and trailing blanks go", "05", "Vrije gedeelte\r\n voor bestek   ",
         "Vrije gedeelte voor bestek"},
        {"after the bestek", "32", "VRIJE GEDEELTE NA BESTEK", "Vrije gedeelte na bestek"},
        {"tender documents", "38", "Vrije gedeelte voor inschrijving",
         "Vrije gedeelte voor inschrijvingsdocumenten"},
        {"the declaration before the rest of Deel 2.2", "22", "DEEL 2.2 VERKLARING X",
         "Verklaring Deel 2.2"},
        {"Deel 2.2", "22", "Deel 2.2 nadere", "Deel 2.2. Nadere beschrijving"},
        {"Deel 2.1", "21", "DEEL 2.1 - ALGEMENE GEGEVENS", "Deel 2.1. Algemene gegevens"},
        {"Deel 0", "10", "DEEL 0", "Deel 0. Totstandkoming overeenkomst"},
        {"Deel 1", "11", "deel 1 algemeen", "Deel 1. Algemeen"},
        {"the cover of the tender schedule by its part", "39", "Iets anders",
         "Voorblad inschrijvingsstaat"},
        {"the cover by its text", "40", "VOORBLAD INSCHRIJVING", "Voorblad inschrijvingsstaat"},
        {"the safety file", "44", "VEILIGHEIDS- EN GEZONDHEIDSDOSSIER",
         "Veiligheids- en gezondheidsdossier"},
        {"the safety plan", "42", "Veiligheid en gezondheid", "Veiligheids- en gezondheidsplan"},
        {"anything else as it stands", "80", "Tarievenlijst - eigen", "Tarievenlijst eigen"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(tarnok::part_caption({r.part, r.text}), r.caption) << r.why;
}

TEST_F(toolbars_test, the_part_list_fills_its_slots_in_order_and_stops_at_the_last)
{
    auto k = build();
    fake_window w;
    for (int n = 1; n <= 31; ++n)
        w.titles.push_back({std::to_string(10 + n), "Titel & " + std::to_string(n)});
    tarnok::toolbar_bestekdelen(*k, w);
    const auto& entries = k->obuttondeel->items();
    ASSERT_EQ(entries.size(), 30u);
    for (std::size_t n = 0; n < entries.size(); ++n)
        EXPECT_TRUE(entries[n]->visible()) << n;
    EXPECT_EQ(entries[0]->caption(), "Titel && 1");
    EXPECT_EQ(entries[29]->caption(), "Titel && 30");
    EXPECT_EQ(entries[0]->command(), "gcStatehandler.execute2(\"ganaar('11')\")");
    ASSERT_TRUE(entries[0]->run());
    EXPECT_EQ(ran.back(), "gcStatehandler.execute2(\"ganaar('11')\")");

    // A document with fewer parts hides the rest.
    w.titles.resize(2);
    tarnok::toolbar_bestekdelen(*k, w);
    EXPECT_TRUE(entries[1]->visible());
    EXPECT_FALSE(entries[2]->visible());
    EXPECT_FALSE(entries[2]->begin_group());
}

TEST_F(toolbars_test, completed_and_ready_buttons_follow_the_view_the_line_and_the_setting)
{
    auto k = build();
    commandbar::item* edit = k->createmenubar(2, {.name = "mnuAfgerond", .caption = "Voltooid"});
    const commandbar::item& done = *k->otoolbaradministratie->find("mnuAfgerond");
    const commandbar::item& ready = *k->otoolbaradministratie->find("mnuGereed");
    struct row
    {
        const char* why;
        int fold_romp;
        double afgerond;
        bool visible, checked;
    };
    const row rows[] = {
        {"weekly report, a completed item", 3, 1, true, true},
        {"weekly report, an open item", 3, 0, true, false},
        {"tender prices: hidden", 2, 1, false, true},
    };
    fake_window w;
    for (const auto& r : rows) {
        w.locals.fold_romp = r.fold_romp;
        w.line.afgerond = r.afgerond;
        tarnok::knopaanpassen(*k, "mnuAfgerond", w);
        for (const commandbar::item* i : {&done, static_cast<const commandbar::item*>(edit)}) {
            EXPECT_EQ(i->visible(), r.visible) << r.why;
            EXPECT_EQ(i->checked(), r.checked) << r.why;
        }
    }
    for (bool setting : {true, false}) {
        gereedmelden = setting;
        tarnok::knopaanpassen(*k, "mnuGereed", w);
        EXPECT_EQ(ready.visible(), setting);
        EXPECT_FALSE(ready.checked());
        gereedmelden = !setting;
        // Every mirror call, matched or not, shows the ready button by the setting.
        tarnok::toolbar_administratie(*k, "mnuGeenKnop", true);
        EXPECT_EQ(ready.visible(), !setting);
    }
    edit->set_enabled(true);
    edit->set_checked(true);
    tarnok::toolbar_administratie(*k, *edit);
    EXPECT_TRUE(done.enabled());
    EXPECT_TRUE(done.checked());
}

} // namespace
