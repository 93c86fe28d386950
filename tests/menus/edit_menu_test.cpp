/*
 * Checks the edit menu on pad 2 of a kelm and the functions behind it, with a fake window
 * supplying the line, locals, selection, clipboard and undo state. watkopieren and watplakken turn
 * that state into a caption; menu_bewerken refreshes the whole menu from the window and passes
 * enabled states on to the toolbar buttons. The skip functions work from another source, the row
 * returned by the selected_line callback, which is asked when an item's effective state is read
 * and not at the refresh. After build the items are disabled until a refresh has run.
 */
#include "menus/edit_menu.h"

#include "menus/format_menus.h"
#include "menus/toolbars.h"

#include "fake_menu_window.h"
#include "gui_app.h"

#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

using tarnok::kelm;

// Sets the three optional texts even when they are left out, so they are present but empty. A case
// that needs fields to be absent starts from a default menu_line instead, and some results below
// depend on that difference.
tarnok::menu_line row(const char* part, const char* key, const char* aard = "",
                      const char* hoofdcode = "", const char* wpakket = "")
{
    tarnok::menu_line l;
    l.bestekdeel = part;
    l.indicatief = key;
    l.aard_regel = aard;
    l.hoofdcode = hoofdcode;
    l.wpakket = wpakket;
    l.regelnr = 1;
    return l;
}

class edit_menu_test : public testing::Test, with_gui
{
protected:
    // The toolbars are added as well because a refresh also writes to their buttons and the tests
    // read them back from the kelm. The two callbacks given here replace any in env, and they look
    // at the fixture's members when called, so selected may be changed after the build.
    std::unique_ptr<kelm> build(tarnok::edit_menu_env env = {})
    {
        tarnok::kelm_env e;
        e.run = [this](const std::string& c) { ran.push_back(c); };
        auto k = std::make_unique<kelm>(window, e);
        tarnok::add_toolbars(*k, {});
        tarnok::add_format_menus(*k, {});
        env.gereedmelden = [this] { return gereedmelden; };
        env.selected_line = [this] { return selected; };
        tarnok::add_edit_menu(*k, std::move(env));
        k->initmenu();
        return k;
    }

    // "name" when shown, "(name)" when hidden, "name-" when disabled.
    static std::string state(const commandbar::pad& p, const char* name)
    {
        const commandbar::item* i = p.find(name);
        if (!i) return "none";
        // The "-" is added before the brackets, so an item both hidden and disabled reads
        // "(mnuGereed-)".
        const std::string n = std::string(name) + (i->enabled() ? "" : "-");
        return i->visible() ? n : "(" + n + ")";
    }

    QMainWindow window;
    bool gereedmelden = false;
    // No value stands for no selected table; a default menu_line stands for a table that lacks the
    // fields.
    std::optional<tarnok::menu_line> selected;
    std::vector<std::string> ran;
};

TEST_F(edit_menu_test, the_copy_caption_names_what_would_be_copied)
{
    // sellength counts characters selected within the line, and a filled selstart holds the part
    // and key where a selection of lines began. With 0 and "" the caption comes from the line
    // itself.
    struct copy_case
    {
        const char* why;
        tarnok::menu_line line;
        long sellength;
        const char* selstart;
        const char* caption;
    };
    tarnok::menu_line no_part;
    no_part.indicatief = "01002000";
    // In part 30 the key is read in pairs and the trailing "00" pairs fall away: "03020100" gives
    // article 03 02 01, "03020000" paragraph 03 02. An item shows the first six characters,
    // "01002000" becoming 010020, and the codes of a tariff or work package lose their blanks.
    // With lines selected, selstart decides: its first two characters are the part, and "CC" at
    // the end of "23010020CC" makes it tarieven. A sellength of 4 overrules a filled selstart.
    const copy_case rows[] = {
        {"part 30: a chapter", row("30", "03000000"), 0, "", "Kopiëren van hoofdstuk 03"},
        {"part 30: a paragraph", row("30", "03020000"), 0, "", "Kopiëren van paragraaf 03 02"},
        {"part 30: an article", row("30", "03020100"), 0, "", "Kopiëren van artikel 03 02 01"},
        {"part 30: a clause", row("30", "03020105"), 0, "", "Kopiëren van lid 03 02 01 05"},
        {"an item's text line", row("23", "01002000"), 0, "", "Kopiëren van bestekspost 010020"},
        {"a tariff line", row("23", "010020CC", "T", " 12.34 "), 0, "",
         "Kopiëren van tarief 12.34"},
        {"a work package", row("23", "010020CC", "W", "", " 007 "), 0, "",
         "Kopiëren van werkpakket 007"},
        {"a paragraph part", row("21", "04"), 0, "", "Kopiëren van paragraaf 04"},
        {"lines selected from a calculation line", row("23", "01002000"), 0, "23010020CC",
         "Kopiëren van geselecteerde tarieven"},
        {"items selected", row("23", "01002000"), 0, "2301002000",
         "Kopiëren van geselecteerde besteksposten"},
        {"provisions selected", row("30", "03020100"), 0, "3003020100",
         "Kopiëren van geselecteerde bepalingen"},
        {"paragraphs selected", row("05", "01"), 0, "0501",
         "Kopiëren van geselecteerde paragrafen"},
        {"text selected in the line", row("23", "01002000"), 4, "2301002000",
         "Kopiëren van tekst"},
        {"a title row has no key", row("30", ""), 0, "", "Kopiëren"},
        {"a tariff-list row has no suffix", row("80", "000123"), 0, "", "Kopiëren"},
        {"a table without the part field", no_part, 0, "", "Kopiëren"},
    };
    fake_menu_window w;
    for (const auto& r : rows) {
        w.line = r.line;
        w.copy.sellength = r.sellength;
        w.copy.selstart = r.selstart;
        EXPECT_EQ(tarnok::watkopieren(&w, "Kopiëren"), r.caption) << r.why;
    }
    // Without a window the word passed in comes back unchanged, so a caller needs no check of its
    // own.
    EXPECT_EQ(tarnok::watkopieren(nullptr, "Knippen"), "Knippen");
}

// Two steps are tested: whether the clipboard text stands for copied rows, and, if so, what kind
// of row the copied line is. Ordinary text gives "Plakken van tekst" even though a copied row is
// present.
TEST_F(edit_menu_test, the_paste_caption_names_what_the_clipboard_holds)
{
    struct paste_case
    {
        const char* why;
        const char* clipboard;
        std::optional<tarnok::menu_line> copied;
        const char* caption;
    };
    // Thirteen leading digits or blanks count as rows: "0100 20000000" is 4 + 1 + 8 = 13
    // characters, and the text after it does not matter. Twelve digits remain text, yet ten nines
    // are accepted as a marker too.
    const paste_case rows[] = {
        {"ordinary text", "Ontgraven van grond", row("23", "010020CC"), "Plakken van tekst"},
        {"nothing at all", "", row("23", "010020CC"), "Plakken van tekst"},
        {"twelve digits are text", "123456789012", row("23", "010020CC"), "Plakken van tekst"},
        {"the rows marker, a tariff line", "9999999999999", row("23", "010020CC", "T"),
         "Plakken van één of meer tarieven"},
        {"the rows marker, a work package", "9999999999", row("23", "010020CC", "W"),
         "Plakken van één of meer werkpakketten"},
        {"thirteen digits and blanks, an item", "0100 20000000 tekst", row("23", "01002000"),
         "Plakken van één of meer besteksposten"},
        {"a clause", "9999999999999", row("30", "03020105"), "Plakken van één of meer leden"},
        {"a provision", "9999999999999", row("30", "03020100"),
         "Plakken van één of meer bepalingen"},
        {"a paragraph", "9999999999999", row("05", "01"), "Plakken van één of meer besteksposten"},
        {"the clipboard table is not open", "9999999999999", std::nullopt, "Plakken"},
    };
    fake_menu_window w;
    // The line under the caret stays the same for every case, so the differences in caption come
    // from the clipboard and the copied row.
    w.line = row("23", "01002000");
    for (const auto& r : rows) {
        w.copy.clipboard = r.clipboard;
        w.copy.copied = r.copied;
        EXPECT_EQ(tarnok::watplakken(&w, "Plakken"), r.caption) << r.why;
    }
    // The window's own drag of items counts as rows whatever the clipboard holds.
    w.copy.clipboard = "tekst";
    w.copy.ispostenkopieren = true;
    // Set again because the last case of the table left copied empty, which would give the bare
    // "Plakken".
    w.copy.copied = row("23", "010020CC", "T");
    EXPECT_EQ(tarnok::watplakken(&w, "Plakken"), "Plakken van één of meer tarieven");
}

// Drives one menu through a series of window states, so each refresh must also undo what the one
// before it hid or disabled.
TEST_F(edit_menu_test, items_follow_module_and_state_and_hand_enabled_state_to_the_buttons)
{
    // mnuBewaren is among the expected items and depends on this setting.
    auto k = build({.stamgegevenswijzigen = true});
    const commandbar::pad& pad = *k->omenupad(2);
    struct state_case
    {
        const char* why;
        const char* module;
        bool tari_aut, admin, readonly, level;
        int romp;
        // Pairs of item name and expected state in the notation of state; items that are not
        // listed are not checked.
        std::vector<std::pair<const char*, const char*>> expect;
    };
    // A fixed estimate disables cutting and pasting but leaves copying, and leaves mnuFixeren on
    // since that item then lifts the fixing. A read-only estimate disables mnuFixeren as well. In
    // the administration that is not definitive, mnuToevoegen is hidden yet enabled, which tells
    // enabled state and visibility apart in the button check below.
    const state_case rows[] = {
        {"an open bestek",
         "BSTK",
         true,
         false,
         false,
         false,
         1,
         {{"mnuToevoegen", "mnuToevoegen"},
          {"mnuKnippen", "mnuKnippen"},
          {"mnuToevoegenTarief", "(mnuToevoegenTarief)"},
          {"mnuFixeren", "(mnuFixeren)"},
          {"mnuWeekrapport", "(mnuWeekrapport-)"},
          {"mnuHernummeren", "mnuHernummeren"}}},
        {"a fixed estimate",
         "CALC",
         false,
         false,
         false,
         false,
         1,
         {{"mnuFixeren", "mnuFixeren"},
          {"mnuEindtotaal", "mnuEindtotaal-"},
          {"mnuToevoegenTarief", "mnuToevoegenTarief-"},
          {"mnuKnippen", "mnuKnippen-"},
          {"mnuPlakken", "mnuPlakken-"},
          {"mnuKopieren", "mnuKopieren"},
          {"mnuPrijsOvernemen", "(mnuPrijsOvernemen)"}}},
        {"an estimate on levels",
         "CALC",
         true,
         false,
         false,
         true,
         1,
         {{"mnuToevoegenWerkpakket", "(mnuToevoegenWerkpakket)"},
          {"mnuBewaren", "mnuBewaren"},
          {"mnuPrijsOvernemen", "mnuPrijsOvernemen"}}},
        {"a read-only estimate",
         "CALC",
         true,
         false,
         true,
         false,
         1,
         {{"mnuFixeren", "mnuFixeren-"},
          {"mnuZoeken", "mnuZoeken-"},
          {"mnuKopieren", "mnuKopieren"},
          {"mnuBewaren", "(mnuBewaren)"}}},
        {"an administration, not definitive: add hidden but enabled",
         "ADMI",
         true,
         false,
         false,
         false,
         3,
         {{"mnuToevoegen", "(mnuToevoegen)"},
          {"mnuVerwijderen", "(mnuVerwijderen)"},
          {"mnuKopieren", "(mnuKopieren)"},
          {"mnuZoeken", "(mnuZoeken)"},
          {"mnuWeekrapport", "mnuWeekrapport-"},
          {"mnuAfgerond", "mnuAfgerond-"},
          {"mnuOverzicht", "mnuOverzicht"},
          {"mnuGereed", "(mnuGereed-)"}}},
        {"a definitive administration in the tender prices",
         "ADMI",
         true,
         true,
         false,
         false,
         2,
         {{"mnuWeekrapport", "mnuWeekrapport"},
          {"mnuVolgende", "mnuVolgende"},
          {"mnuAfgerond", "(mnuAfgerond)"},
          {"mnuKorting", "mnuKorting"},
          {"mnuFixeren", "(mnuFixeren)"}}},
        {"a definitive administration binds the estimate's items",
         "CALC",
         true,
         true,
         false,
         false,
         1,
         {{"mnuFixeren", "(mnuFixeren)"},
          {"mnuMatchen", "(mnuMatchen)"},
          {"mnuOverzicht", "mnuOverzicht"}}},
    };
    fake_menu_window w;
    w.line = row("23", "01002000");
    for (const auto& r : rows) {
        // Every local that the table varies is written in each round, so the shared window carries
        // nothing over between cases.
        w.locals.fold_mode = r.module;
        w.locals.s_tari_aut = r.tari_aut;
        w.locals.s_admin = r.admin;
        // The facts a window hands the menus; no window is below this layer to open one so.
        w.locals.isreadonly = r.readonly;
        w.locals.level = r.level;
        w.locals.fold_romp = r.romp;
        tarnok::menu_bewerken(*k, &w);
        for (const auto& [name, expected] : r.expect)
            EXPECT_EQ(state(pad, name), expected) << r.why;
        // The buttons take the items' enabled state, whatever the items show.
        for (const char* name : {"mnuToevoegen", "mnuKnippen", "mnuZoeken"})
            EXPECT_EQ(k->otoolbarstandard->find(name)->enabled(), pad.find(name)->enabled())
                << r.why << " " << name;
    }

    // Captions that speak of elements on levels, or of the estimate's fixing.
    w.locals = {};
    // The locals were reset just above because the last case left s_admin true, and with it
    // mnuFixeren is hidden.
    w.locals.fold_mode = "CALC";
    w.locals.level = true;
    tarnok::menu_bewerken(*k, &w);
    EXPECT_EQ(pad.find("mnuToevoegenTarief")->caption(), "Element aanvullen...");
    EXPECT_EQ(pad.find("mnuIndexeren")->caption(), "Elementprijzen indexeren...");
    EXPECT_EQ(pad.find("mnuVolgensTarieven")->caption(), "Inschrijfprijzen volgens elementen...");
    EXPECT_EQ(pad.find("mnuBewaren")->caption(), "Element bewaren");
    EXPECT_EQ(pad.find("mnuFixeren")->caption(), "Begroting fixeren...");
    // Both flags change before one refresh, but each has its own caption: s_tari_aut turns
    // mnuFixeren into lifting the fixing, level turns mnuBewaren from an element into a work
    // package.
    w.locals.s_tari_aut = false;
    w.locals.level = false;
    tarnok::menu_bewerken(*k, &w);
    EXPECT_EQ(pad.find("mnuFixeren")->caption(), "Fixeren opheffen...");
    EXPECT_EQ(pad.find("mnuBewaren")->caption(), "Werkpakket bewaren");
}

TEST_F(edit_menu_test, renumbering_is_named_by_the_part_and_the_risk_table_by_the_line)
{
    auto k = build({.isvgplan = true});
    const commandbar::pad& pad = *k->omenupad(2);
    fake_menu_window w;
    struct part_case
    {
        const char* part;
        const char* caption;
        bool shown;
    };
    // Part "05" would be called paragraphs too, but the item is hidden there, so its caption in
    // the table is not compared.
    const part_case parts[] = {{"10", "Paragrafen hernummeren...", true},
                               {"21", "Paragrafen hernummeren...", true},
                               {"23", "Besteksposten hernummeren...", true},
                               {"30", "Bepalingen hernummeren...", true},
                               {"05", "Paragrafen hernummeren...", false}};
    for (const auto& p : parts) {
        w.line = row(p.part, "01");
        tarnok::menu_bewerken(*k, &w);
        EXPECT_EQ(pad.find("mnuHernummeren")->visible(), p.shown) << p.part;
        if (p.shown) {
            EXPECT_EQ(pad.find("mnuHernummeren")->caption(), p.caption) << p.part;
        }
    }
    struct risk_case
    {
        const char* why;
        tarnok::menu_line line;
        bool enabled;
    };
    // row gives regelnr 1, a text line; 0 makes this the head row, where the risk table is
    // disabled although part and key would do.
    tarnok::menu_line heading = row("42", "0100");
    heading.regelnr = 0;
    // The last two cases look alike but differ: an empty key disables the item, while a line whose
    // key field is absent leaves it enabled.
    const risk_case risks[] = {
        {"a text line of the plan", row("44", "01"), true},
        {"an inspection document", row("68", "0100"), true},
        {"a head row", heading, false},
        {"an item", row("23", "01002000"), false},
        {"no key", row("42", ""), false},
        {"a table without the key field", tarnok::menu_line{}, true},
    };
    w.locals.fold_mode = "VGPL";
    for (const auto& r : risks) {
        w.line = r.line;
        tarnok::menu_bewerken(*k, &w);
        // Visibility follows the module and must hold for every line; only the enabled state
        // depends on the line.
        EXPECT_TRUE(pad.find("mnuRisicotabel")->visible()) << r.why;
        EXPECT_EQ(pad.find("mnuRisicotabel")->enabled(), r.enabled) << r.why;
    }
}

// The caption is the fixed word plus the name of the step, with trailing blanks removed: "Typen  "
// gives "Ongedaan maken Typen". Without a step the bare word remains, with no blank after it.
TEST_F(edit_menu_test, undo_and_redo_name_their_step_and_the_buttons_take_it_as_tooltip)
{
    auto k = build();
    const commandbar::pad& pad = *k->omenupad(2);
    fake_menu_window w;
    struct undo_case
    {
        const char* why;
        tarnok::undo_state undo;
        const char *undo_caption, *redo_caption;
        bool undo_on, redo_on;
    };
    // The two numbers decide what is possible. With 0 and 0 there is nothing to undo or redo; with
    // 1 and 1 only undo is on; with 0 and 1 the step has been undone and only redo is on.
    const undo_case rows[] = {
        {"nothing recorded", {true, 0, 0}, "Ongedaan maken", "Opnieuw", false, false},
        {"one step", {true, 1, 1, "Typen  "}, "Ongedaan maken Typen", "Opnieuw", true, false},
        {"the step undone",
         {true, 0, 1, "", "Typen"},
         "Ongedaan maken",
         "Opnieuw Typen",
         false,
         true},
    };
    for (const auto& r : rows) {
        w.undo = r.undo;
        tarnok::menu_bewerken(*k, &w);
        EXPECT_EQ(pad.find("mnuUndo")->caption(), r.undo_caption) << r.why;
        EXPECT_EQ(pad.find("mnuRedo")->caption(), r.redo_caption) << r.why;
        EXPECT_EQ(pad.find("mnuUndo")->enabled(), r.undo_on) << r.why;
        EXPECT_EQ(pad.find("mnuRedo")->enabled(), r.redo_on) << r.why;
        // The button has no caption of its own to compare; it must repeat the item's full caption,
        // step name included, as its tooltip.
        EXPECT_EQ(k->otoolbarstandard->find("mnuUndo")->tooltip(), r.undo_caption) << r.why;
        EXPECT_EQ(k->otoolbarstandard->find("mnuUndo")->enabled(), r.undo_on) << r.why;
    }
    w.undo.isundo = false;
    // Called by itself, without the full refresh, so hiding the two items is shown to be the work
    // of this function.
    tarnok::menu_bewerken_undo(*k, w);
    EXPECT_FALSE(pad.find("mnuUndo")->visible());
    EXPECT_FALSE(pad.find("mnuRedo")->visible());
}

// Makes no call to menu_bewerken, so what is checked is the state that building the menu leaves
// behind.
TEST_F(edit_menu_test, without_a_document_every_item_and_the_buttons_they_drive_are_off)
{
    auto k = build();
    for (const auto& i : k->omenupad(2)->items())
        EXPECT_FALSE(i->enabled()) << i->name();
    for (const char* name : {"mnuKnippen", "mnuUndo", "mnuZoeken", "mnuToevoegen"})
        EXPECT_FALSE(k->otoolbarstandard->find(name)->enabled()) << name;
    // This button sits on the other toolbar, which has to be switched off along with the standard
    // one.
    EXPECT_FALSE(k->otoolbaradministratie->find("mnuWeekrapport")->enabled());
}

// True means that the item is to be skipped, thus disabled. The two answers differ on a plain item
// line: the price may be taken over there, but storing is skipped until the key ends in "CC".
TEST_F(edit_menu_test, skip_for_conditions_read_the_selected_row_and_never_fail)
{
    tarnok::menu_line no_fields;
    // Four characters, so there is no sixth one to look at; the functions must cope with that and
    // answer as they do for a heading.
    tarnok::menu_line short_key = row("23", "0100");
    struct skip_case
    {
        const char* why;
        std::optional<tarnok::menu_line> line;
        bool price, keep;
    };
    // In "0100  00" the fifth and sixth characters are blank, which marks a heading. If fields are
    // absent or no row is selected, neither function skips, so the item keeps the state the
    // refresh gave it.
    const skip_case rows[] = {
        {"an item's line", row("23", "01002000"), false, true},
        {"a calculation line", row("23", "010020CC"), false, false},
        {"another part", row("30", "03020100"), true, true},
        {"a heading: its sixth character is blank", row("23", "0100  00"), true, true},
        {"a short key", short_key, true, true},
        {"a table without these fields", no_fields, false, false},
        {"no table selected", std::nullopt, false, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(tarnok::skip_prijsovernemen(r.line), r.price) << r.why;
        EXPECT_EQ(tarnok::skip_bewaren(r.line), r.keep) << r.why;
    }
    // At idle the items take them from the selected row.
    auto k = build({.stamgegevenswijzigen = true});
    fake_menu_window w;
    w.locals.fold_mode = "CALC";
    // Needed first, because the build leaves the items disabled and a condition that does not skip
    // cannot enable them.
    tarnok::menu_bewerken(*k, &w);
    commandbar::item& price = *k->omenupad(2)->find("mnuPrijsOvernemen");
    commandbar::item& keep = *k->omenupad(2)->find("mnuBewaren");
    selected = row("23", "010020CC");
    EXPECT_TRUE(price.effective_enabled());
    EXPECT_TRUE(keep.effective_enabled());
    // No refresh ran after selected changed, so the condition is evaluated anew whenever
    // effective_enabled is called. The window's own line was never set here and plays no part.
    selected = row("30", "03020100");
    EXPECT_FALSE(price.effective_enabled());
    EXPECT_FALSE(keep.effective_enabled());
}

TEST_F(edit_menu_test, the_copy_captions_follow_the_caret_without_touching_the_rest)
{
    auto k = build();
    const commandbar::pad& pad = *k->omenupad(2);
    fake_menu_window w;
    w.line = row("23", "01002000");
    // Runs right after the build, without menu_bewerken, so anything beyond the three captions
    // would show up as a change from the disabled starting state.
    tarnok::knoppen_kopierenplakken(*k, w);
    EXPECT_EQ(pad.find("mnuKopieren")->caption(), "Kopiëren van bestekspost 010020");
    // Cutting names its object the same way as copying; only the verb differs.
    EXPECT_EQ(pad.find("mnuKnippen")->caption(), "Knippen van bestekspost 010020");
    EXPECT_EQ(pad.find("mnuPlakken")->caption(), "Plakken van tekst");
    EXPECT_FALSE(pad.find("mnuKopieren")->enabled()) << "enabling is the refresh's";
}

} // namespace
