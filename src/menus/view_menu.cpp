/*
 * Fills pad 3 with its items and, at each refresh, works out which of them show, are enabled and
 * carry a check mark. The env is stored in the kelm under a fixed key at registration; the builder
 * and the refresh both fetch it from there, so add_view_menu has to run before menu_beeld can do
 * anything. With a window, menu_beeld reads the window's state once, passes each item's name
 * through rule_of, applies the answer and then refreshes the other menus. Without a window it
 * turns the items off apart from the explorer.
 */
#include "menus/view_menu.h"

#include "menus/file_menus.h"
#include "menus/format_menus.h"
#include "menus/insert_menu.h"
#include "menus/print_menus.h"
#include "menus/toolbars.h"

#include <memory>

namespace tarnok {

namespace {

constexpr int view_pad = 3;
const std::string env_key = "view";

// The cast is unchecked, so nothing but a view_menu_env may be stored under env_key. Both callers
// test the result for null before using it.
std::shared_ptr<view_menu_env> env_of(const kelm& k)
{
    return std::static_pointer_cast<view_menu_env>(k.part_state(env_key));
}

void build(kelm& k, const view_menu_env& env)
{
    auto add = [&](menubar_args a) { k.createmenubar(view_pad, std::move(a)); };
    // The module codes passed here are the ones rule_of compares with fold_mode to set the check
    // marks, so a code changed in one place has to change in the other.
    auto module = [](const char* code) {
        return window_command("mychangefoldmode(" + command_literal(code) + ")");
    };
    auto view = [](const char* code) {
        return window_command("mychangeview(" + command_literal(code) + ")");
    };
    // Decided once, at the build: without the bestek module the item does not exist at all, and
    // rule_of is then never asked about it.
    if (env.v_isbestek)
        add({.name = "mnuB",
             .caption = "DOR-Ediriv",
             .picture = "modB.bmp",
             .command = module("BSTK")});
    add({.name = "mnuC",
         .caption = "Calculatie",
         .picture = "modC.bmp",
         .command = module("CALC")});
    add({.name = "mnuA",
         .caption = "ZID-Udozazevodeva",
         .picture = "modA.bmp",
         .command = module("ADMI")});
    add({.name = "mnuV",
         .caption = "Veiligheids- en gezondheidsplan",
         .picture = "modV.bmp",
         .command = module("VGPL")});
    add({.name = "mnuK",
         .caption = "Kwaliteits- en keuringsplan",
         .picture = "modK.bmp",
         .command = module("KEUR")});
    add({.name = "mnuWerkbeschrijvingen",
         .caption = "Werkbeschrijvingen",
         .picture = "kelm_Werkbeschrijvingen.bmp",
         .command = view("hoofd- en deficodes"),
         .begin_group = true});
    add({.name = "mnuInschrijvingsstaat",
         .caption = "Inschrijvingsstaat",
         .picture = "kelm_Inschrijvingsstaat.bmp",
         .command = view("inschrijfstaat")});
    add({.name = "mnuRompteksten",
         .caption = "Rompteksten",
         .command = view("rompteksten"),
         .begin_group = true});
    add({.name = "mnuAanwijzingen",
         .caption = "Aanwijzingen",
         .shortcut = "F9",
         .picture = "kelm_notities.bmp",
         .command = view("Aanwijzingen CROW")});
    add({.name = "mnuOnderbouwing",
         .caption = "Onderbouwingen",
         .shortcut = "F8",
         .picture = "kelm_onderbouwing.bmp",
         .command = view("tarieven")});
    add({.name = "mnuMaatregelen", .caption = "Risico's", .command = view("maatregelen")});
    // These three share a single rule in rule_of, so they appear and disappear together.
    if (env.v_isbestek) {
        add({.name = "mnuDeficodesPost",
             .caption = "Deficodes tonen of verbergen",
             .shortcut = "Ctrl+K",
             .command = window_command("bestek.postklappen"),
             .begin_group = true});
        add({.name = "mnuDeficodes",
             .caption = "Alle deficodes bij alle posten tonen",
             .command = window_command("bestek.adddeficodes")});
        add({.name = "mnuDeficodesWeg",
             .caption = "Niet geselecteerde deficodes bij alle posten verbergen",
             .command = window_command("bestek.removedeficodes")});
    }
    // Same caption as mnuWerkbeschrijvingen, but another name and view. rule_of shows this one
    // under ADMI and the other outside it, so after a window refresh the user sees just one of
    // them.
    add({.name = "mnuAdmiWerkbeschrijvingen",
         .caption = "Werkbeschrijvingen",
         .command = view("admiwerkbeschrijvingen"),
         .begin_group = true});
    add({.name = "mnuInschrijfprijzen",
         .caption = "Inschrijfprijzen",
         .command = view("inschrijfprijzen")});
    add({.name = "mnuWeekrapport", .caption = "Weekrapport", .command = view("weekrapport")});
    add({.name = "mnuGwijzigdeInschrijfprijzen",
         .caption = "Gewijzigde verrekenprijzen",
         .command = view("gewijzigde inschrijfprijzen")});
    // Of these two, rule_of shows at most one: admi_isrisicoraam picks mnuRRRaam when true and
    // mnuRR when false.
    if (!env.iskeet) {
        add({.name = "mnuRRRaam",
             .caption = "Risicoregeling raambestek",
             .command = view("risicoregeling raambestek")});
        add({.name = "mnuRR", .caption = "Risicoregeling", .command = view("risicoregeling")});
    }
    add({.name = "mnuKostenverdeling",
         .caption = "Kostenverdeling",
         .command = view("budgetten administratie")});
    // The command goes to oapp and not through window_command, which fits with this item staying
    // enabled when there is no window.
    add({.name = "mnuVerkenner",
         .caption = "Verkenner",
         .shortcut = "Ctrl+F3",
         .picture = "kelm_verkenner.bmp",
         .command = "oapp.tooncatalogus()",
         .begin_group = true});
    add({.name = "mnuTarievenlijst",
         .caption = "Tarieven in dit bestek",
         .shortcut = "Shift+F3",
         .command = "oapp.tooncatalogus('tarievenlijst')"});
    add({.name = "mnuStructuur",
         .caption = "Bestekstructuur",
         .shortcut = "F4",
         .picture = "kelm_structuur.bmp",
         .command = window_command("initbestektree(.t.)")});
}

// What one refresh does to an item. An empty member means "leave as it is", which is not the same
// as false: menu_beeld calls a setter only for a member that holds a value.
struct rule
{
    std::optional<bool> visible, enabled, checked;
};

// Looks the item up by name and answers from the window's state alone, changing nothing. For
// example, with fold_mode "CALC" and fold_all 1, mnuWerkbeschrijvingen yields visible, enabled and
// checked, while mnuInschrijvingsstaat yields visible and enabled but unchecked, since it wants
// fold_all 3. A name without a rule gets an empty one, so the item is enabled and keeps its
// visibility and check mark.
rule rule_of(const std::string& n, const menu_locals& l, const menu_line& line, bool v_isbestek)
{
    const std::string& m = l.fold_mode;
    const bool admi = m == "ADMI";
    // Both conditions must hold: with the module present, s_versie 2009 leaves the item disabled
    // and 2010 enables it.
    if (n == "mnuB") return {{}, v_isbestek && l.s_versie >= 2010, m == "BSTK"};
    if (n == "mnuC") return {{}, true, m == "CALC"};
    if (n == "mnuA") return {{}, true, admi};
    if (n == "mnuV") return {{}, l.isvgplan, m == "VGPL"};
    if (n == "mnuK") return {{}, l.iskeuringsplan, m == "KEUR"};
    if (n == "mnuWerkbeschrijvingen") return {!admi, true, l.fold_all == 1};
    if (n == "mnuInschrijvingsstaat") return {!admi, true, l.fold_all == 3};
    // The module test matters because fold_romp 5 also occurs under ADMI, where the two risk items
    // use it. A hidden item's check mark still counts, as the toolbar button copies it.
    if (n == "mnuRompteksten")
        return {!admi, true, l.fold_all == 1 && l.fold_romp == 5 && (m == "BSTK" || m == "CALC")};
    if (n == "mnuOnderbouwing") return {!admi, true, l.fold_calc == 1};
    if (n == "mnuAanwijzingen") return {m == "BSTK" || m == "VGPL", true, l.showaanwijzing};
    if (n == "mnuMaatregelen")
        return {l.isvgplan && (m == "BSTK" || m == "VGPL"), true, l.fold_vgplan == 1};
    if (n == "mnuDeficodesPost" || n == "mnuDeficodes" || n == "mnuDeficodesWeg")
        return {l.fold_all == 1 && line.defi_inh_width == 2, true, {}};
    if (n == "mnuAdmiWerkbeschrijvingen") return {admi, true, l.fold_romp == 7};
    if (n == "mnuInschrijfprijzen") return {admi, true, l.fold_romp == 2};
    if (n == "mnuWeekrapport") return {admi, true, l.fold_romp == 3};
    if (n == "mnuGwijzigdeInschrijfprijzen") return {admi, true, l.fold_romp == 4};
    // Both risk items need fold_romp 5; fold_risico then tells them apart, 2 for this one and 1
    // for mnuRR.
    if (n == "mnuRRRaam")
        return {admi && l.admi_isrisico && l.admi_isrisicoraam, true,
                l.fold_romp == 5 && l.fold_risico == 2};
    if (n == "mnuRR")
        return {admi && l.admi_isrisico && !l.admi_isrisicoraam, true,
                l.fold_romp == 5 && l.fold_risico == 1};
    if (n == "mnuKostenverdeling") return {admi, true, l.fold_romp == 6};
    if (n == "mnuTarievenlijst") return {m == "CALC", true, {}};
    // The limit is exclusive: a kantlijn of 44 gives no check mark, 45 does, provided bestektree
    // is set.
    if (n == "mnuStructuur") return {{}, true, l.bestektree && l.kantlijn > 44};
    return {};
}

} // namespace

void add_view_menu(kelm& k, view_menu_env env)
{
    // Stored before the part is registered, so that the builder finds its env whenever it runs.
    k.set_part_state(env_key, std::make_shared<view_menu_env>(std::move(env)));
    k.add_menu_part(view_pad, [](kelm& k) {
        if (auto env = env_of(k)) build(k, *env);
    });
    // Acts only when `visible` is false, with the windowless form of the refresh; for true this
    // callback changes nothing.
    k.add_refresh([](kelm& k, bool visible) {
        if (!visible) menu_beeld(k);
    });
}

void menu_beeld(kelm& k, const menu_window* window)
{
    commandbar::pad* pad = k.omenupad(view_pad);
    const auto env = env_of(k);
    // Leaving here also skips the Insert, Format, print, Window and File refreshes further down.
    if (!pad || !env) return;
    if (!window) {
        // explorer_open may be an empty function, and calling an empty std::function throws, hence
        // the test before the call.
        const bool explorer = env->explorer_open && env->explorer_open();
        for (const auto& i : pad->items()) {
            if (!is_menu_control(i->name())) continue;
            const bool verkenner = i->name() == "mnuVerkenner";
            // Only the enabled state is reset; visibility, and the check marks of items other than
            // the explorer, stay as the last refresh left them.
            i->set_enabled(verkenner);
            if (verkenner) i->set_checked(explorer);
            toolbar_standard(k, *i);
        }
        // No item of this pad has this name, so the loop cannot reach the button and it is
        // switched by name.
        toolbar_standard(k, "mnuDeel", false);
        return;
    }
    const menu_locals l = window->menu_state();
    const menu_line line = window->current_line();
    for (const auto& i : pad->items()) {
        const std::string& n = i->name();
        if (!is_menu_control(n)) continue;
        // Undoes the windowless pass, which disabled the items. It comes before the rule so that a
        // rule's own enabled value wins, and items without a rule still come back on.
        i->set_enabled(true);
        const rule r = rule_of(n, l, line, env->v_isbestek);
        if (r.visible) i->set_visible(*r.visible);
        if (r.enabled) i->set_enabled(*r.enabled);
        if (r.checked) i->set_checked(*r.checked);
        if (n == "mnuWerkbeschrijvingen") i->set_caption("Werkbeschrijvingen");
        // Has to follow the setters, because the button takes over the state the item has at this
        // moment.
        toolbar_standard(k, *i);
    }
    menu_invoegen(k, window);
    menu_opmaak(k, window);
    menu_afdrukken_all(k, *window);
    menu_venster(k);
    menu_bestand(k, true, file_menu_window{l.s_overeenkomst, l.s_versie});
    toolbar_standard(k, "mnuDeel", true);
}

} // namespace tarnok
