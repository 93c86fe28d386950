/*
 * Builds the items of pad 2 and works out, for the active window, which are shown, enabled and
 * checked and how they are captioned. add_edit_menu stores the environment in the kelm and
 * registers the build and a refresh for the windowless case. menu_bewerken condenses the window's
 * state into an edit_state, and set_by_name looks up each item's rule in it by name. Undo and redo
 * take a separate path through set_undo_items, because their step can change without the rest. The
 * copy and paste captions come from watkopieren and watplakken, which read the window themselves
 * and can therefore also be refreshed alone.
 */
#include "menus/edit_menu.h"

#include "menus/format_menus.h"
#include "menus/toolbars.h"
#include "platform/text/strings.h"

#include <memory>

namespace tarnok {

namespace {

constexpr int edit_pad = 2;
// The key under which add_edit_menu stores the environment and env_of finds it again; both must
// use the same one.
const std::string env_key = "edit";

// Gives a null pointer when nothing is stored, so callers test the result. The cast checks no type
// at run time: only an edit_menu_env may be stored under this key.
std::shared_ptr<edit_menu_env> env_of(const kelm& k)
{
    return std::static_pointer_cast<edit_menu_env>(k.part_state(env_key));
}

// A missing field and a blank one both become "", so neither matches a part code such as "23".
std::string trimmed(const std::optional<std::string>& field)
{
    return text::alltrim(field.value_or(""));
}

bool one_of(const std::string& part, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (part == p) return true;
    return false;
}

// The parts whose lines are named as paragraphs when copying. "23" and "30" are left out because
// their keys have a structure of their own, which the caption functions take apart.
bool paragraph_part(const std::string& part)
{
    return one_of(part, {"05", "10", "11", "21", "32", "38"});
}

// The position code of a line: the last two characters of its key.
std::string position_of(const std::optional<std::string>& indicatief)
{
    // Trailing blanks go first, so that a padded key such as "010010CC  " still yields "CC" and
    // not two spaces.
    return text::right(text::rtrim(indicatief.value_or("")), 2);
}

// Makes the items without deciding on their visibility; that is left to the refresh. The names tie
// the two together: an item added here also needs a rule in set_by_name, or menu_bewerken hides it
// and nothing shows it again.
void build(kelm& k, const edit_menu_env& env)
{
    auto add = [&](menubar_args a) { return k.createmenubar(edit_pad, std::move(a)); };
    add({.name = "mnuUndo",
         .caption = "Ongedaan maken",
         .shortcut = "CTRL+Z",
         .picture = "kelm_editundo.bmp",
         .command = window_command("undo.maakongedaan")});
    add({.name = "mnuRedo",
         .caption = "Opnieuw",
         .shortcut = "CTRL+Y",
         .picture = "kelm_editredo.bmp",
         .command = window_command("undo.opnieuw")});
    add({.name = "mnuToevoegen",
         .caption = "Aanvullen...",
         .shortcut = "CTRL+Ins",
         .picture = "kelm_toevoegen.bmp",
         .command = window_command("keypress(146, 2)"),
         .begin_group = true});
    add({.name = "mnuToevoegenWerkpakket",
         .caption = "Werkpakket aanvullen...",
         .shortcut = "CTRL+W",
         .picture = "kelm_toevoegenwerkpakket.bmp",
         .command = window_command("keypress(23, 2)")});
    add({.name = "mnuToevoegenTarief",
         .caption = "Tarief aanvullen...",
         .shortcut = "CTRL+T",
         .picture = "kelm_toevoegentarief.bmp",
         .command = window_command("keypress(20, 2)")});
    // Whether this item and the next exist is settled here, once. The refresh can only hide or
    // disable an item that was made, so a login stored later has no effect until the menu is built
    // again.
    if (env.reed)
        add({.name = "mnuReed",
             .caption = env.reed_name + "...",
             .picture = "reed.bmp",
             .command = window_command("calc.reed")});
    if (env.bol)
        add({.name = "mnuBOL",
             .caption = "Bouwkosten-online...",
             .command = window_command("calc.bol")});
    add({.name = "mnuVerwijderen",
         .caption = "Verwijderen",
         .shortcut = "CTRL+Del",
         .picture = "kelm_wissen.bmp",
         .command = "gcStatehandler.execute('keypress(147, 2)')"});
    add({.name = "mnuSelecteren",
         .caption = "Selecteren",
         .shortcut = "CTRL+A",
         .command = "gcStatehandler.execute('myselect')",
         .begin_group = true});
    add({.name = "mnuKnippen",
         .caption = "Knippen",
         .shortcut = "CTRL+X",
         .picture = "kelm_editcut.bmp",
         .command = window_command("copy('X')")});
    add({.name = "mnuKopieren",
         .caption = "Kopiëren",
         .shortcut = "CTRL+C",
         .picture = "kelm_editcopy.bmp",
         .command = window_command("copy('C')")});
    add({.name = "mnuPlakken",
         .caption = "Plakken",
         .shortcut = "CTRL+V",
         .picture = "kelm_editpaste.bmp",
         .command = window_command("paste")});
    add({.name = "mnuZoeken",
         .caption = "Zoeken...",
         .shortcut = "CTRL+F",
         .picture = "kelm_editfind.bmp",
         .command = window_command("zoeken('Z')"),
         .begin_group = true});
    add({.name = "mnuVervangen",
         .caption = "Vervangen...",
         .shortcut = "CTRL+H",
         .picture = "kelm_editreplace.bmp",
         .command = window_command("zoeken('V')")});
    add({.name = "mnuGaNaar",
         .caption = "Ga naar...",
         .shortcut = "CTRL+G",
         .picture = "kelm_ganaar.bmp",
         .command = window_command("zoeken('G')")});
    add({.name = "mnuHernummeren",
         .caption = "Besteksposten hernummeren...",
         .command = "frmhernummeren()",
         .begin_group = true});
    add({.name = "mnuOverzicht",
         .caption = "Overzicht aannemingssom...",
         .picture = "kelm_som.bmp",
         .command = "frmaannemingssom()",
         .begin_group = true});
    add({.name = "mnuEindtotaal",
         .caption = "Eindtotaal aanpassen...",
         .command = window_command("calc.bewerkeindprijs")});
    add({.name = "mnuFixeren",
         .caption = "Begroting fixeren...",
         .picture = "kelm_fixeren.bmp",
         .command = window_command("calc.fixeren()")});
    // The returned pointer is tested before use, as no item may have been made. The condition set
    // on it holds a reference to k, so k must outlive the item.
    if (commandbar::item* price = add({.name = "mnuPrijsOvernemen",
                                       .caption = "Prijs overnemen",
                                       .picture = "kelm_overnemen.bmp",
                                       .command = window_command("keypress(4, 2)"),
                                       .begin_group = true}))
        price->set_skip_for([&k] {
            // The environment is looked up at each call instead of captured, because the env
            // parameter of build is only a reference. Without an environment or a selected_line
            // function the answer is false, and the item is not skipped.
            const auto env = env_of(k);
            return env && env->selected_line && skip_prijsovernemen(env->selected_line());
        });
    add({.name = "mnuPostenIndexeren",
         .caption = "Inschrijfprijzen indexeren...",
         .command = window_command("calc.IndexerenInschrijfprijzen")});
    add({.name = "mnuVolgensTarieven",
         .caption = "Inschrijfprijzen volgens tarieven...",
         .command = window_command("calc.inschrijfprijzenRefresh")});
    add({.name = "mnuIndexeren",
         .caption = "Tariefbedragen indexeren...",
         .command = window_command("calc.indexerentarieven")});
    add({.name = "mnuMatchen",
         .caption = "Posten matchen",
         .picture = "kelm_matchen.bmp",
         .command = window_command("calc.matchen")});
    // Without this right the item is never made, and its rule in set_by_name then simply finds
    // nothing to act on.
    if (env.stamgegevenswijzigen)
        if (commandbar::item* keep = add({.name = "mnuBewaren",
                                          .caption = "Werkpakket bewaren...",
                                          .command = window_command("calc.bewaarwerkpakket")}))
            keep->set_skip_for([&k] {
                const auto env = env_of(k);
                return env && env->selected_line && skip_bewaren(env->selected_line());
            });
    add({.name = "mnuWeekrapport",
         .caption = "Dag- en/of weekrapport invullen...",
         .picture = "kelm_week.bmp",
         .command = window_command("admi.invullenDagWeekRapport")});
    add({.name = "mnuVolgende",
         .caption = "Volgende dag- of weekrapport",
         .picture = "kelm_navigatenext.bmp",
         .command = window_command("admi.setnextday")});
    add({.name = "mnuVorige",
         .caption = "Vorige dag- of weekrapport",
         .picture = "kelm_navigateprevious.bmp",
         .command = window_command("admi.setprevday")});
    add({.name = "mnuAfgerond",
         .caption = "Bestekspost voltooid",
         .picture = "voltooid.bmp",
         .command = window_command("admi.setafgerond"),
         .begin_group = true});
    add({.name = "mnuGereed",
         .caption = "Gereed verklaren of opheffen",
         .picture = "kelm_akkoord.bmp",
         .command = window_command("admi.setgereed")});
    add({.name = "mnuOpmerking",
         .caption = "Opmerking...",
         .command = window_command("admi.opmerking")});
    add({.name = "mnuBestekswijziging",
         .caption = "Bestekswijziging toevoegen...",
         .command = window_command("admi.addbestekswijziging"),
         .begin_group = true});
    add({.name = "mnuDeclaratie",
         .caption = "Extra declaratie toevoegen...",
         .command = window_command("admi.addextradeclaratie")});
    add({.name = "mnuKorting",
         .caption = "Korting toevoegen...",
         .command = window_command("admi.addkorting")});
    if (env.isvgplan)
        add({.name = "mnuRisicotabel",
             .caption = "Risico-tabel invoegen",
             .command = window_command("edit.selectieplakken('<<risico-tabel>>' + chr(13))"),
             .begin_group = true});
}

// Undo is possible while undonummer is above 0, redo while it differs from undolaatste. With
// undonummer 2 and undolaatste 5 both are enabled; at 0 only redo is, at 5 only undo. An item with
// no step to take gets the bare caption, so that it doesn't go on naming an earlier step.
void set_undo_items(kelm& k, commandbar::pad& pad, const undo_state& u)
{
    if (commandbar::item* undo = pad.find("mnuUndo")) {
        undo->set_visible(u.isundo);
        const bool none = u.undonummer == 0;
        undo->set_caption(none ? k.tekstongedaan
                               : k.tekstongedaan + " " + text::rtrim(u.undo_text));
        undo->set_enabled(!none);
    }
    if (commandbar::item* redo = pad.find("mnuRedo")) {
        redo->set_visible(u.isundo);
        const bool none = u.undonummer == u.undolaatste;
        redo->set_caption(none ? k.tekstopnieuw : k.tekstopnieuw + " " + text::rtrim(u.redo_text));
        redo->set_enabled(!none);
    }
}

// The document's state as the refresh's table reads it.
struct edit_state
{
    // Copies taken once per refresh, so that the rules for all items judge the same moment.
    menu_locals l;
    menu_line line;
    // fixed can only be true in the modes CALC and BSTK, and definitive only in ADMI.
    bool ro = false, fixed = false, definitive = false, levels = false, view3 = false;
    // calc and admi exclude each other, as both compare the same fold_mode. plain_calc is the
    // narrower form of calc: with s_admin set, a CALC window keeps calc but loses plain_calc, so
    // "mnuOverzicht" stays while "mnuFixeren" disappears.
    bool calc = false, admi = false, plain_calc = false;
    bool gereed = false;
};

// Visible and enabled of an item by its name; false for a name the table lacks.
bool set_by_name(kelm& k, commandbar::item& i, const edit_state& s, const menu_window& w)
{
    const std::string& n = i.name();
    // The usual condition for changing the document. In ADMI fixed is false, so there it depends
    // on read-only alone.
    const bool open = !s.ro && !s.fixed;
    // Returns true so that a rule can set the item and report the name as known in one statement.
    auto show = [&](bool visible, bool enabled) {
        i.set_visible(visible);
        i.set_enabled(enabled);
        return true;
    };
    const std::string part = trimmed(s.line.bestekdeel);
    if (n == "mnuToevoegen" || n == "mnuVerwijderen") return show(!s.admi, open);
    if (n == "mnuToevoegenTarief") {
        i.set_caption(s.levels ? k.tekstelementaanvullen : k.teksttariefaanvullen);
        return show(s.calc, open);
    }
    if (n == "mnuToevoegenWerkpakket") return show(s.calc && !s.levels, open);
    if (n == "mnuReed" || n == "mnuBOL") return show(s.calc, open);
    if (n == "mnuSelecteren") return show(!s.admi, true);
    if (n == "mnuKnippen") {
        i.set_caption(watkopieren(&w, "Knippen"));
        return show(!s.admi, !s.fixed);
    }
    if (n == "mnuKopieren") {
        i.set_caption(watkopieren(&w, "Kopiëren"));
        return show(!s.admi, true);
    }
    if (n == "mnuPlakken") {
        i.set_caption(watplakken(&w, "Plakken"));
        return show(!s.admi, !s.fixed);
    }
    if (n == "mnuZoeken" || n == "mnuGaNaar") return show(!s.admi, !s.ro);
    if (n == "mnuVervangen") return show(!s.admi, open);
    if (n == "mnuHernummeren") {
        // The caption is set even when the item ends up hidden. Parts other than "23" and "30" get
        // the paragraph caption, but of those only "10", "11" and "21" show the item.
        if (part == "23")
            i.set_caption(k.tekstbestekspostenhernummeren);
        else if (part == "30")
            i.set_caption(k.tekstbepalingenhernummeren);
        else
            i.set_caption(k.tekstparagrafenhernummeren);
        return show(!s.admi && one_of(part, {"10", "11", "21", "23", "30"}), open);
    }
    if (n == "mnuOverzicht") return show(s.calc || s.admi, !s.ro);
    if (n == "mnuFixeren") {
        // This item must stay usable on a fixed document, since it also lifts the fixing; hence
        // the test on read-only alone and not on open.
        i.set_caption(s.fixed ? k.tekstfixerenopheffen : k.tekstfixeren);
        return show(s.plain_calc, !s.ro);
    }
    if (n == "mnuEindtotaal" || n == "mnuMatchen") return show(s.plain_calc, open);
    // These vanish instead of going grey when the document is not open to change. While
    // "mnuPrijsOvernemen" is shown, its skip-for condition still judges the selected line.
    if (n == "mnuPrijsOvernemen" || n == "mnuPostenIndexeren")
        return show(s.plain_calc && open, true);
    if (n == "mnuIndexeren") {
        i.set_caption(s.levels ? k.tekstelementenindezxeren : k.teksttarievenindexeren);
        return show(s.plain_calc, open);
    }
    if (n == "mnuVolgensTarieven") {
        i.set_caption(s.levels ? k.tekstprijzenvolgenselementen : k.tekstprijzenvolgenstarieven);
        return show(s.plain_calc, open);
    }
    if (n == "mnuBewaren") {
        i.set_caption(s.levels ? k.tekstelementbewaren : k.tekstwerkpakketbewaren);
        return show(s.plain_calc && open, true);
    }
    // definitive already implies ADMI, so this needs no separate test of the mode.
    const bool admi_on = !s.ro && s.definitive;
    // Visibility is wider than use: in ADMI with fold_romp 3 but s_admin off, the stepping items
    // are shown, yet admi_on is false and they are disabled.
    const bool stepping = s.admi && (s.view3 || s.definitive);
    if (n == "mnuWeekrapport") return show(s.admi, admi_on);
    if (n == "mnuVolgende" || n == "mnuVorige") return show(stepping, admi_on);
    if (n == "mnuGereed") return show(stepping && s.gereed, admi_on);
    if (n == "mnuAfgerond") {
        // A missing value counts as 0, which clears the check mark. Setting it on each refresh
        // keeps the mark of a previous line from lingering.
        i.set_checked(s.line.afgerond.value_or(0) == 1);
        return show(s.admi && s.view3, admi_on);
    }
    if (n == "mnuOpmerking" || n == "mnuBestekswijziging" || n == "mnuDeclaratie" ||
        n == "mnuKorting")
        return show(s.admi && (s.l.fold_romp >= 3 || s.definitive), admi_on);
    if (n == "mnuRisicotabel") {
        // A line without a key field enables the item. With the field present, the key must not be
        // blank, regelnr must be at least 1 and the part must be in the list: part "44" with
        // regelnr 2 passes, with regelnr 0 it doesn't.
        const bool on = !s.line.indicatief ||
                        (!trimmed(s.line.indicatief).empty() && s.line.regelnr.value_or(0) >= 1 &&
                         one_of(part, {"42", "44", "46", "48", "68"}));
        return show(s.l.fold_mode == "VGPL", on);
    }
    return false;
}

} // namespace

// Positions count from 1, so the key's sixth character decides: "010010" is not skipped, while
// "01001" is. A missing line or key doesn't skip, and a missing part leaves the decision to the
// key.
bool skip_prijsovernemen(const std::optional<menu_line>& line)
{
    if (!line) return false;
    if (line->bestekdeel && trimmed(line->bestekdeel) != "23") return true;
    return line->indicatief && text::alltrim(text::substr(*line->indicatief, 6, 1)).empty();
}

// Skips a line whose key ends in something other than "CC", the ending that marks tariffs and work
// packages. Without a line or a key there is nothing to judge and the item is left alone.
bool skip_bewaren(const std::optional<menu_line>& line)
{
    return line && line->indicatief && text::right(*line->indicatief, 2) != "CC";
}

void add_edit_menu(kelm& k, edit_menu_env env)
{
    // Stored before the build is registered, because that callback reads the environment back and
    // makes no items when it is absent.
    k.set_part_state(env_key, std::make_shared<edit_menu_env>(std::move(env)));
    k.add_menu_part(edit_pad, [](kelm& k) {
        if (auto env = env_of(k)) build(k, *env);
    });
    // Acts only when visible is false, and then disables the items. Enabling them again takes a
    // call of menu_bewerken with a window.
    k.add_refresh([](kelm& k, bool visible) {
        if (!visible) menu_bewerken(k);
    });
}

// Does nothing when the pad doesn't exist. Otherwise the order matters: the items get their final
// state first, undo and redo included, and only then are they handed to the toolbars.
void menu_bewerken(kelm& k, const menu_window* window)
{
    commandbar::pad* pad = k.omenupad(edit_pad);
    if (!pad) return;
    if (!window) {
        // Only the enabled state changes here; visibility and captions stay as the last refresh
        // left them. Names that is_menu_control rejects are passed over, here as in the loops
        // below.
        for (const auto& i : pad->items()) {
            if (!is_menu_control(i->name())) continue;
            i->set_enabled(false);
            toolbar_standard(k, *i);
            toolbar_administratie(k, *i);
        }
        toolbar_calculatie(k, false);
        toolbar_font(k, false);
        toolbar_opmaak(k, false);
        return;
    }
    edit_state s;
    s.l = window->menu_state();
    s.line = window->current_line();
    s.ro = s.l.isreadonly;
    s.calc = s.l.fold_mode == "CALC";
    s.admi = s.l.fold_mode == "ADMI";
    s.fixed = !s.l.s_tari_aut && (s.calc || s.l.fold_mode == "BSTK");
    s.definitive = s.admi && s.l.s_admin;
    s.levels = s.l.level;
    s.view3 = s.l.fold_romp == 3;
    s.plain_calc = s.calc && !s.l.s_admin;
    const auto env = env_of(k);
    // Without an environment or a gereedmelden function this is false, which hides "mnuGereed".
    s.gereed = env && env->gereedmelden && env->gereedmelden();
    const undo_state undo = window->undo_steps();
    for (const auto& i : pad->items()) {
        const std::string& name = i->name();
        if (!is_menu_control(name)) continue;
        // Starting from hidden and enabled means that nothing of the previous window's state
        // carries over, and that an item unknown to set_by_name stays hidden.
        i->set_visible(false);
        i->set_enabled(true);
        if (name != "mnuUndo" && name != "mnuRedo") set_by_name(k, *i, s, *window);
    }
    set_undo_items(k, *pad, undo);
    // A second loop, because undo and redo only have their final state after set_undo_items;
    // handing items over in the first loop would pass on those two while still hidden.
    for (const auto& i : pad->items()) {
        if (!is_menu_control(i->name())) continue;
        toolbar_standard(k, *i);
        toolbar_administratie(k, *i);
    }
    toolbar_calculatie(k, true, window);
    toolbar_font(k, true, window);
    toolbar_opmaak(k, true, window);
}

void menu_bewerken_undo(kelm& k, const menu_window& window)
{
    if (commandbar::pad* pad = k.omenupad(edit_pad)) set_undo_items(k, *pad, window.undo_steps());
}

// Leaves visibility, enabled state and toolbars untouched, so it relies on menu_bewerken for
// those.
void knoppen_kopierenplakken(kelm& k, const menu_window& window)
{
    commandbar::pad* pad = k.omenupad(edit_pad);
    if (!pad) return;
    if (commandbar::item* i = pad->find("mnuKopieren"))
        i->set_caption(watkopieren(&window, "Kopiëren"));
    if (commandbar::item* i = pad->find("mnuKnippen"))
        i->set_caption(watkopieren(&window, "Knippen"));
    if (commandbar::item* i = pad->find("mnuPlakken"))
        i->set_caption(watplakken(&window, "Plakken"));
}

// Tests from the most specific selection to the least: selected text, then selected rows, then the
// current line. The first that applies names the object. Without a window, a part or a key, or for
// an unknown part, the plain caption comes back.
std::string watkopieren(const menu_window* window, const std::string& caption)
{
    if (!window) return caption;
    const menu_line line = window->current_line();
    if (!line.bestekdeel) return caption;
    const copy_state c = window->copy_paste();
    if (c.sellength != 0) return caption + " van tekst";
    const std::string key = line.indicatief.value_or("");
    if (text::alltrim(key).empty()) return caption;
    // selstart is a string here, beginning with the part code. For part "23" its tenth character
    // separates the kinds: "23010010CC" gives tariffs, a digit in that place gives besteksposten.
    if (!text::alltrim(c.selstart).empty()) {
        const std::string part = text::left(c.selstart, 2);
        if (part == "23")
            return caption + (text::substr(c.selstart, 10, 1) == "C"
                                  ? " van geselecteerde tarieven"
                                  : " van geselecteerde besteksposten");
        if (part == "30") return caption + " van geselecteerde bepalingen";
        if (paragraph_part(part)) return caption + " van geselecteerde paragrafen";
        return caption;
    }
    const std::string part = trimmed(line.bestekdeel);
    if (paragraph_part(part)) return caption + " van paragraaf " + text::left(key, 2);
    if (part == "23") {
        // Lines ending in "CC" are a work package when aard_regel is "W" and otherwise a tariff,
        // each named by its own field. Other lines are named by the first six characters of the
        // key.
        if (position_of(line.indicatief) == "CC")
            return line.aard_regel.value_or("") == "W"
                       ? caption + " van werkpakket " + trimmed(line.wpakket)
                       : caption + " van tarief " + trimmed(line.hoofdcode);
        return caption + " van bestekspost " + text::alltrim(text::left(key, 6));
    }
    if (part == "30") {
        // The key holds four pairs of digits, from chapter down to lid, and "00" means that a
        // level isn't used. "01020300" gives "van artikel 01 02 03" and "01020000" gives "van
        // paragraaf 01 02".
        const std::string h = text::substr(key, 1, 2), p = text::substr(key, 3, 2);
        const std::string a = text::substr(key, 5, 2), l = text::substr(key, 7, 2);
        // Has to come before the test on a: in a chapter key such as "01000000" that pair is "00"
        // as well, and the line would be called a paragraph.
        if (text::substr(key, 3, 4) == "0000") return caption + " van hoofdstuk " + h;
        if (a == "00") return caption + " van paragraaf " + h + " " + p;
        if (l == "00") return caption + " van artikel " + h + " " + p + " " + a;
        return caption + " van lid " + h + " " + p + " " + a + " " + l;
    }
    return caption;
}

// First decides whether the clipboard holds rows or plain text, then names the rows after the
// first copied line. Rows without such a line give the plain caption.
std::string watplakken(const menu_window* window, const std::string& caption)
{
    if (!window) return caption;
    if (!window->current_line().bestekdeel) return caption;
    const copy_state c = window->copy_paste();
    bool rows = c.ispostenkopieren || text::left(c.clipboard, 10) == "9999999999";
    // Without either marker, text counts as rows when its first 13 characters are all digits or
    // spaces: "12 345 678 90" qualifies, "12 345 678,90" fails on the comma. Anything shorter than
    // 13 is plain text.
    if (!rows && text::len(c.clipboard) >= 13) {
        rows = true;
        for (long n = 1; n <= 13 && rows; ++n) {
            const std::string ch = text::substr(c.clipboard, n, 1);
            // The size test comes before ch[0] is used, so an empty or multi-byte character makes
            // the text fail as rows.
            rows = ch == " " || (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9');
        }
    }
    if (!rows) return caption + " van tekst";
    if (!c.copied) return caption;
    // Refers into c, the local copy of the clipboard state, which lives until the function
    // returns.
    const menu_line& first = *c.copied;
    const std::string part = trimmed(first.bestekdeel);
    if (part == "23") {
        if (position_of(first.indicatief) != "CC")
            return caption + " van één of meer besteksposten";
        return first.aard_regel.value_or("") == "W" ? caption + " van één of meer werkpakketten"
                                                    : caption + " van één of meer tarieven";
    }
    if (part == "30")
        return caption + (position_of(first.indicatief) != "00" ? " van één of meer leden"
                                                                : " van één of meer bepalingen");
    if (paragraph_part(part)) return caption + " van één of meer besteksposten";
    return caption;
}

} // namespace tarnok
