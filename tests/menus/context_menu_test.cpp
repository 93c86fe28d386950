/*
 * Builds the popup on pad 9 of a kelm against a fake window and reads back which items show, in
 * what order and state, and with which caption or command. A test fills the window's locals, line,
 * column and notes, calls build, and reads the result through shown or caption; both refresh the
 * menu from the window first, so a change to the window counts from the next call. Settings given
 * to build decide which items exist at all, while the fixture's flags are asked for through
 * callbacks. Commands that the menu runs are collected in ran.
 */
#include "menus/context_menu.h"

#include "fake_menu_window.h"
#include "gui_app.h"

#include <QMainWindow>
#include <QMenu>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using tarnok::kelm;

// Gives the text fields it touches a value, empty if need be, so a case differs from a plain item
// line only in what it sets afterwards. The key width of 8 matters: a width of 9 makes the menu
// offer mnuToevoegenWijziging.
tarnok::menu_line row(const char* part, const char* key, double regelnr = 1)
{
    tarnok::menu_line l;
    l.bestekdeel = part;
    l.indicatief = key;
    l.aard_regel = "";
    l.eenheid = "";
    l.versie_rb = "";
    l.defi_inh = "";
    l.regelnr = regelnr;
    l.afgerond = 0;
    l.defi_inh_width = 2;
    l.indicatief_width = 8;
    return l;
}

// with_gui is a base class because bases are constructed before members: whatever it sets up
// exists before window does, and Qt needs its application object before any widget is created.
class context_menu_test : public testing::Test, with_gui
{
protected:
    // The env comes in by value so a test can name just the settings it cares about; the three
    // callbacks are overwritten here whatever the caller put in them. The returned kelm refers to
    // window and, through the callbacks, to this fixture, so it must not outlive the test.
    std::unique_ptr<kelm> build(tarnok::context_menu_env env = {})
    {
        tarnok::kelm_env e;
        e.run = [this](const std::string& c) { ran.push_back(c); };
        auto k = std::make_unique<kelm>(window, e);
        // The lambdas capture the fixture and not the flag's value, so a test may flip a flag
        // after the build and the next call sees it. They have to be set before env is moved into
        // add_context_menu below.
        env.tariefsort = [this] { return tariefsort; };
        env.gereedmelden = [this] { return gereedmelden; };
        env.active = [this] { return active; };
        tarnok::add_context_menu(*k, std::move(env));
        k->initmenu();
        return k;
    }

    // The shown items in order: "name", "name-" when disabled, "name+" when checked.
    std::string shown(kelm& k)
    {
        // The refresh comes first because the items' state is read straight from the pad; without
        // it the string would describe the previous window contents.
        tarnok::refresh_context_menu(k, w);
        std::ostringstream out;
        for (const auto& i : k.omenupad(9)->items()) {
            if (!i->visible()) continue;
            // tellp is 0 until something has been written, which keeps the first name free of a
            // leading blank. Both marks can follow one name: a disabled, checked item would read
            // "name-+".
            out << (out.tellp() > 0 ? " " : "") << i->name() << (i->enabled() ? "" : "-")
                << (i->checked() ? "+" : "");
        }
        return out.str();
    }

    // Gives "none" for an item the pad does not hold, so a missing item fails as a readable
    // mismatch instead of a null dereference. Visibility plays no part: the caption of a hidden
    // item is returned too.
    std::string caption(kelm& k, const char* name)
    {
        tarnok::refresh_context_menu(k, w);
        const commandbar::item* i = k.omenupad(9)->find(name);
        return i ? i->caption() : "none";
    }

    QMainWindow window;
    fake_menu_window w;
    bool tariefsort = true, gereedmelden = false, active = true;
    std::vector<std::string> ran;
};

TEST_F(context_menu_test, each_module_and_line_offers_what_applies_there)
{
    // One line of the table: the window state to set up and the whole list that shown must then
    // give. The last two members have defaults, so a case names them only when it departs from the
    // plain state.
    struct popup_case
    {
        const char* why;
        const char* module;
        tarnok::menu_line line;
        const char* column;
        const char* expected;
        // Runs after the module is set and may change any of the locals; an empty function leaves
        // them as they are.
        std::function<void(tarnok::menu_locals&)> locals = {};
        // Copied to the fixture's tariefsort, not to the window. The two cases that pass false are
        // the ones on keys ending in CC, and the one with aard_regel "O" then expects
        // mnuVerplaatsOmhoog and mnuVerplaatsOmlaag.
        bool sorted = true;
    };
    tarnok::menu_line item = row("23", "01001500");
    item.eenheid = "m3";
    tarnok::menu_line tariff = row("23", "010015CC");
    tariff.aard_regel = "O";
    // Copied from tariff after its aard_regel was set, so the two lines differ in that letter
    // alone. With sorting off in both cases, "W" loses the two mnuVerplaats items,
    // mnuWijzigOpslagelement and mnuPostenBijTarief.
    tarnok::menu_line package = tariff;
    package.aard_regel = "W";
    // Against the plain item on the same module and with no column, a filled defi_inh adds
    // mnuKopieren2 and takes mnuMeetstaat away.
    tarnok::menu_line deficode = row("23", "01001503");
    deficode.defi_inh = "05";
    tarnok::menu_line variation = row("23", "01001500");
    variation.versie_rb = "*";
    // The expected text is compared as a whole, so an item that is missing, extra, out of place or
    // wrongly disabled fails the case. Adjacent literals are joined by the compiler: each piece
    // except the last needs its trailing blank, or two names would run together.
    const popup_case cases[] = {
        {"an item's first text line in the bestek, on its quantity", "BSTK", item,
         "posthoeveelheid",
         "mnuToevoegen mnuVerwijderen mnuSelecteren mnuKnippen mnuKopieren mnuPlakken "
         "mnuDeficodes mnuDeficodesWeg mnuHernummeren mnuFormule mnuMeetstaat mnuNotitie"},
        {"the same line on its text: no formula", "BSTK", item, "posttekst",
         "mnuToevoegen mnuVerwijderen mnuSelecteren mnuKnippen mnuKopieren mnuPlakken "
         "mnuDeficodes mnuDeficodesWeg mnuHernummeren mnuMeetstaat mnuNotitie"},
        {"the deficode items only in the work-descriptions view", "BSTK", item, "",
         "mnuToevoegen mnuVerwijderen mnuSelecteren mnuKnippen mnuKopieren mnuPlakken "
         "mnuHernummeren mnuMeetstaat mnuNotitie",
         [](tarnok::menu_locals& l) { l.fold_all = 2; }},
        {"a deficode line copies its deficode", "BSTK", deficode, "",
         "mnuToevoegen mnuVerwijderen mnuSelecteren mnuKnippen mnuKopieren mnuKopieren2 "
         "mnuPlakken mnuDeficodes mnuDeficodesWeg mnuHernummeren mnuNotitie"},
        {"an item in the calculation", "CALC", item, "",
         "mnuToevoegen mnuToevoegenWerkpakket mnuToevoegenTarief mnuVerwijderen "
         "mnuToevoegenOpslagelement mnuZoekOpslagelementen mnuSelecteren mnuKnippen "
         "mnuKopieren mnuPlakken mnuDeficodes mnuDeficodesWeg mnuHernummeren "
         "mnuPrijsOvernemen mnuMatchen mnuFixeren mnuBewaren mnuMeetstaat mnuNotitie"},
        {"a surcharge-element line with tariff sorting off, on its quantity",
         "CALC",
         tariff,
         "posthoeveelheid",
         "mnuToevoegen mnuToevoegenWerkpakket mnuToevoegenTarief mnuVerwijderen "
         "mnuToevoegenOpslagelement mnuWijzigOpslagelement mnuZoekOpslagelementen "
         "mnuOpenElement mnuVerplaatsOmhoog mnuVerplaatsOmlaag mnuSelecteren mnuKnippen "
         "mnuKopieren mnuPlakken mnuDeficodes mnuDeficodesWeg mnuHernummeren "
         "mnuPrijsOvernemen mnuMatchen mnuFixeren mnuPostenBijTarief mnuBewaren "
         "mnuFormuleTarief mnuNotitie",
         {},
         false},
        {"a work package moves not and finds no items",
         "CALC",
         package,
         "",
         "mnuToevoegen mnuToevoegenWerkpakket mnuToevoegenTarief mnuVerwijderen "
         "mnuToevoegenOpslagelement mnuZoekOpslagelementen mnuOpenElement mnuSelecteren "
         "mnuKnippen mnuKopieren mnuPlakken mnuDeficodes mnuDeficodesWeg mnuHernummeren "
         "mnuPrijsOvernemen mnuMatchen mnuFixeren mnuBewaren mnuNotitie",
         {},
         false},
        {"a tariff-list line", "CALC", row("80", "00000012"), "",
         "mnuToevoegen mnuVerwijderen mnuSelecteren mnuKnippen mnuKopieren mnuPlakken "
         "mnuIndexeren mnuTarievenlijstOpschonen mnuTariefStam mnuFixeren "
         "mnuPostenBijTarief"},
        {"the administration's weekly report, definitive", "ADMI", item, "",
         "mnuWeekrapport mnuVolgende mnuVorige mnuAfgerond mnuOpmerking mnuBestekswijziging "
         "mnuDeclaratie mnuKorting mnuNotitie",
         [](tarnok::menu_locals& l) {
             // The two cases that set fold_romp to 3 are the two that expect mnuAfgerond. The
             // value of s_admin then decides between enabled and disabled: without it each item
             // but mnuNotitie carries the "-".
             l.fold_romp = 3;
             l.s_admin = true;
         }},
        {"a not definitive administration offers its items disabled", "ADMI", item, "",
         "mnuWeekrapport- mnuVolgende- mnuVorige- mnuAfgerond- mnuOpmerking- "
         "mnuBestekswijziging- mnuDeclaratie- mnuKorting- mnuNotitie",
         [](tarnok::menu_locals& l) { l.fold_romp = 3; }},
        {"a variation line in the administration is deleted as one", "ADMI", variation, "",
         "mnuVerwijderen mnuWeekrapport mnuVolgende mnuVorige mnuOpmerking "
         "mnuBestekswijziging mnuDeclaratie mnuKorting mnuNotitie",
         [](tarnok::menu_locals& l) { l.s_admin = true; }},
        {"an extra claim", "ADMI", row("27", "00000100"), "",
         "mnuWeekrapport mnuVolgende mnuVorige mnuBestekswijziging mnuDeclaratie mnuKorting "
         "mnuVerwijderenAdmi",
         [](tarnok::menu_locals& l) { l.s_admin = true; }},
        // The protection as the window hands it to the menus (no window below this layer).
        {"a read-only bestek", "BSTK", item, "",
         "mnuToevoegen- mnuVerwijderen- mnuSelecteren mnuKnippen mnuKopieren mnuPlakken "
         "mnuDeficodes mnuDeficodesWeg mnuHernummeren- mnuMeetstaat- mnuNotitie-",
         [](tarnok::menu_locals& l) { l.isreadonly = true; }},
        {"a fixed estimate", "CALC", row("80", "00000012"), "",
         "mnuToevoegen- mnuVerwijderen- mnuSelecteren mnuKnippen- mnuKopieren mnuPlakken- "
         "mnuIndexeren- mnuTarievenlijstOpschonen- mnuTariefStam- mnuFixeren "
         "mnuPostenBijTarief",
         [](tarnok::menu_locals& l) { l.s_tari_aut = false; }},
        {"a definitive administration keeps surcharge elements in the calculation", "CALC", tariff,
         "",
         "mnuToevoegen mnuToevoegenWerkpakket mnuToevoegenTarief mnuVerwijderen "
         "mnuToevoegenOpslagelement- mnuWijzigOpslagelement- mnuZoekOpslagelementen "
         "mnuOpenElement mnuSelecteren mnuKnippen mnuKopieren mnuPlakken mnuDeficodes "
         "mnuDeficodesWeg mnuHernummeren mnuPrijsOvernemen mnuMatchen mnuFixeren "
         "mnuPostenBijTarief mnuBewaren mnuNotitie",
         [](tarnok::menu_locals& l) { l.s_admin = true; }},
        {"an inspection point", "KEUR", row("60", "010203KP"), "",
         "mnuToevoegen mnuVerwijderen mnuSelecteren mnuKnippen mnuKopieren mnuPlakken "
         "mnuKopieKPRegel"},
        {"a clause of part 30", "BSTK", row("30", "03020105"), "",
         "mnuToevoegen mnuVerwijderen mnuSelecteren mnuKnippen mnuKopieren mnuPlakken "
         "mnuHernummeren mnuLeden mnuNotitie"},
    };
    for (const popup_case& c : cases) {
        // Starts every case from a fresh window, so locals set by an earlier case cannot leak into
        // this one. It has to come before the assignments below.
        w = {};
        w.locals.fold_mode = c.module;
        // The test for emptiness is needed: calling an empty std::function throws
        // std::bad_function_call.
        if (c.locals) c.locals(w.locals);
        w.line = c.line;
        w.column = c.column;
        tariefsort = c.sorted;
        // Both settings are on because the expected lists name mnuDeficodes, mnuBewaren and
        // mnuMeetstaat, which exist only if their setting held at the build.
        auto k = build({.stamgegevenswijzigen = true, .meetstaat = true});
        EXPECT_EQ(shown(*k), c.expected) << c.why;
    }
}

TEST_F(context_menu_test, captions_follow_the_line_and_the_document)
{
    struct caption_case
    {
        const char* why;
        const char* module;
        tarnok::menu_line line;
        const char* name;
        const char* caption;
        bool level = false;
        // Stored the other way round in the window: fixed becomes s_tari_aut false.
        bool fixed = false;
    };
    // The caption shows the code as a number without leading zeros: "05" ends up as "deficode 5".
    tarnok::menu_line deficode = row("23", "01001503");
    deficode.defi_inh = "05";
    tarnok::menu_line variation = row("23", "01001500");
    variation.versie_rb = "*";
    const caption_case cases[] = {
        {"deficode text without its zeros", "BSTK", deficode, "mnuKopieren2",
         "Kopiëren van de tekst van deficode 5"},
        {"a variation in the administration", "ADMI", variation, "mnuVerwijderen",
         "Bestekswijziging verwijderen..."},
        {"the same line in the bestek", "BSTK", variation, "mnuVerwijderen", "Verwijderen"},
        {"a discount", "ADMI", row("29", "00000100"), "mnuVerwijderenAdmi",
         "Korting verwijderen..."},
        {"an extra claim", "ADMI", row("27", "00000100"), "mnuVerwijderenAdmi",
         "Extra declaratie verwijderen..."},
        {"a tariff in an element estimate", "CALC", row("23", "01001500"), "mnuToevoegenTarief",
         "Element aanvullen...", true},
        {"the tariff list of an element estimate", "CALC", row("80", "00000012"),
         "mnuTarievenlijstOpschonen", "Elementenlijst opschonen...", true},
        {"indexing tariffs", "CALC", row("80", "00000012"), "mnuIndexeren",
         "Tariefbedragen indexeren..."},
        {"a fixed estimate", "CALC", row("23", "01001500"), "mnuFixeren", "Fixeren opheffen...",
         false, true},
        {"storing an element", "CALC", row("23", "01001500"), "mnuBewaren", "Element bewaren",
         true},
        {"paragraphs", "BSTK", row("21", "01000000"), "mnuHernummeren",
         "Paragrafen hernummeren..."},
        {"provisions", "BSTK", row("30", "03020105"), "mnuHernummeren",
         "Bepalingen hernummeren..."},
        {"open element", "CALC", row("23", "010015CC"), "mnuOpenElement", "Open element..."},
    };
    for (const caption_case& c : cases) {
        w = {};
        w.locals.fold_mode = c.module;
        w.locals.level = c.level;
        w.locals.s_tari_aut = !c.fixed;
        w.line = c.line;
        auto k = build({.stamgegevenswijzigen = true});
        EXPECT_EQ(caption(*k, c.name), c.caption) << c.why;
    }
}

// Keeps one menu and changes just the module and the notes, which shows that a refresh alone swaps
// both caption and command. The note "OB" counts for BSTK; CALC needs "OC", and "OB" does not
// count for ADMI either.
TEST_F(context_menu_test, the_note_item_adds_or_removes_the_note_of_the_module)
{
    w.line = row("23", "01001500");
    w.notes = {"OB"};
    auto k = build();
    for (const auto& [module, expected, command] :
         {std::tuple{"BSTK", "Notitie verwijderen", "bestek.aantekeningwissen"},
          std::tuple{"CALC", "Notitie toevoegen", "bestek.aantekeninginvoegen"},
          std::tuple{"ADMI", "Notitie toevoegen", "bestek.aantekeninginvoegen"}}) {
        w.locals.fold_mode = module;
        EXPECT_EQ(caption(*k, "mnuNotitie"), expected) << module;
        // Looked up after caption has refreshed the menu, so the command belongs to the module of
        // this round. Caption and command have to change together, or the item would say one thing
        // and do the other.
        const commandbar::item* note = k->omenupad(9)->find("mnuNotitie");
        EXPECT_EQ(note->command(), tarnok::window_command(command)) << module;
    }
    w.notes = {"OB", "OC"};
    w.locals.fold_mode = "CALC";
    EXPECT_EQ(caption(*k, "mnuNotitie"), "Notitie verwijderen");
}

TEST_F(context_menu_test, a_notice_offers_its_amendment_text_on_every_item_line)
{
    tarnok::menu_line line = row("23", "010015000");
    line.indicatief_width = 9;
    for (const char* module : {"BSTK", "CALC", "ADMI"}) {
        w = {};
        w.locals.fold_mode = module;
        w.line = line;
        auto k = build();
        EXPECT_NE(shown(*k).find("mnuToevoegenWijziging"), std::string::npos) << module;
    }
    // Only the width changes; the nine-character key and the last module, ADMI, stay. The item
    // disappearing shows that the width decides, not the length of the key text.
    w.line.indicatief_width = 8;
    auto k = build();
    EXPECT_EQ(shown(*k).find("mnuToevoegenWijziging"), std::string::npos);
}

TEST_F(context_menu_test, five_items_exist_only_when_their_setting_holds_at_the_build)
{
    auto bare = build({.v_isbestek = false});
    for (const char* name :
         {"mnuReed", "mnuBOL", "mnuDeficodes", "mnuDeficodesWeg", "mnuBewaren", "mnuMeetstaat"})
        EXPECT_EQ(bare->omenupad(9)->find(name), nullptr) << name;
    // The six names above are what the bare menu lacks: 39 items here and 6 more give the 45 of
    // the full build.
    EXPECT_EQ(bare->omenupad(9)->items().size(), 39u);
    auto full = build({.reed = true,
                       .bol = true,
                       .reed_name = "Kostendata",
                       .stamgegevenswijzigen = true,
                       .meetstaat = true});
    EXPECT_EQ(full->omenupad(9)->items().size(), 45u);
    EXPECT_EQ(full->omenupad(9)->find("mnuReed")->caption(), "Kostendata...");
    // Shown on an item of the calculation; the pad itself never on the menu bar.
    w.locals.fold_mode = "CALC";
    w.line = row("23", "01001500");
    const std::string items = shown(*full);
    // Looking for both names with one blank between them also proves that mnuReed is enabled and
    // unchecked and that mnuBOL follows it directly, since a "-" or "+" would break the match.
    EXPECT_NE(items.find("mnuReed mnuBOL"), std::string::npos) << items;
    EXPECT_FALSE(full->omenupad(9)->visible());
}

// Goes through menu_popup and the real QMenu instead of reading the pad, and triggers the action
// by hand in place of a mouse click.
TEST_F(context_menu_test, the_popup_opens_at_the_pointer_and_runs_the_chosen_command)
{
    w.locals.fold_mode = "BSTK";
    w.line = row("23", "01001500");
    auto k = build();
    tarnok::menu_popup(*k, w);
    QMenu* menu = k->omenupad(9)->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    commandbar::item* paste = k->omenupad(9)->find("mnuPlakken");
    paste->action()->trigger();
    menu->close();
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.back(), tarnok::window_command("paste"));
    // A hidden item never runs.
    k->omenupad(9)->find("mnuWeekrapport")->action()->trigger();
    // The last command is still the paste: mnuWeekrapport is not offered in BSTK, and triggering
    // its action added no command of its own.
    EXPECT_EQ(ran.back(), tarnok::window_command("paste"));
}

} // namespace
