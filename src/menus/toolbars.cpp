#include "menus/toolbars.h"

#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <array>
#include <memory>

namespace tarnok {

namespace {

const std::string env_key = "toolbars";

std::shared_ptr<toolbar_env> env_of(const kelm& k)
{
    return std::static_pointer_cast<toolbar_env>(k.part_state(env_key));
}

bool starts_with(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// A direct button of the toolbar by name, without regard to case; entries inside
// drop-down and split buttons are not searched.
commandbar::item* button_of(commandbar::toolbar* bar, std::string_view name)
{
    if (!bar) return nullptr;
    const std::string wanted = text::upper_ascii(name);
    for (const auto& b : bar->items())
        if (text::upper_ascii(b->name()) == wanted) return b.get();
    return nullptr;
}

// A freshly built toolbar starts with every button off and unchecked.
void switch_off(commandbar::toolbar& bar)
{
    for (const auto& b : bar.items())
        if (is_menu_control(b->name())) {
            b->set_enabled(false);
            b->set_checked(false);
        }
}

void build_standard(kelm& k, const toolbar_env& env)
{
    commandbar::toolbar& bar = *k.otoolbarstandard;
    auto add = [&](menubar_args a) -> commandbar::item& {
        return k.createmenubar(bar, std::move(a));
    };
    add({.name = "mnuNieuw",
         .caption = "Nieuw bestek",
         .picture = "kelm_filenew.bmp",
         .command = "oapp.doform('bestek1', 'new')"});
    const std::string open_dialog = "oapp.doform('bestek1', 'open')";
    if (env.tarnokproject) {
        commandbar::item& open = add({.name = "mnuOpenenVisi",
                                      .caption = "Bestand openen",
                                      .picture = "kelm_fileopen.bmp",
                                      .kind = commandbar::button_kind::dropdown});
        k.createmenubar(open, {.name = "mnuOpenenVisi",
                               .caption = "Openen uit TarnokProject...",
                               .picture = "visiopen.bmp",
                               .command = "oapp.visi.openen"});
        k.createmenubar(open, {.name = "mnuOpenen",
                               .caption = "Openen uit bestandssysteem...",
                               .picture = "kelm_fileopen.bmp",
                               .command = open_dialog});
    } else {
        add({.name = "mnuOpenen",
             .caption = "Bestand openen",
             .picture = "kelm_fileopen.bmp",
             .command = open_dialog});
    }
    commandbar::item& save =
        add({.name = "mnuOpslaan",
             .caption = env.tarnokproject ? "Bestek opslaan" : "Bestand opslaan",
             .picture = "kelm_filesave.bmp",
             .command = window_command(env.tarnokproject ? "savebestekselect" : "savebestek"),
             .picture_only = true,
             .kind = commandbar::button_kind::split});
    if (env.tarnokproject) {
        k.createmenubar(save, {.name = "mnuOpslaan",
                               .caption = "Opslaan in TarnokProject...",
                               .picture = "visisave.bmp",
                               .command = "oapp.visi.opslaan"});
        k.createmenubar(save, {.name = "mnuOpslaanAlsVisi",
                               .caption = "Opslaan als in TarnokProject...",
                               .picture = "visisave.bmp",
                               .command = "oapp.visi.opslaanals"});
    } else {
        k.createmenubar(save, {.name = "mnuOpslaan",
                               .caption = "Opslaan",
                               .picture = "kelm_filesave.bmp",
                               .command = window_command("savebestek")});
    }
    k.createmenubar(save, {.name = "mnuOpslaanAls",
                           .caption = "Opslaan als...",
                           .picture = "kelm_saveas.bmp",
                           .command = window_command("savebestekas")});
    k.obuttonopslaan = &save;

    // The print drop-downs; their entries are the print menus' entries.
    k.obuttonafdrukken[1] = &add({.name = "mnuAfdrukken",
                                  .caption = "Afdrukken",
                                  .picture = "kelm_fileprint.bmp",
                                  .begin_group = true,
                                  .popup = true});
    k.obuttonafdrukken[2] = &add({.name = "mnuAfdrukvoorbeeld",
                                  .caption = "Afdrukvoorbeeld",
                                  .picture = "kelm_filepreview.bmp",
                                  .popup = true});
    k.obuttonafdrukken[3] = &add({.name = "mnuAfdrukPDF",
                                  .caption = "PDF-bestand maken",
                                  .picture = "pdf.bmp",
                                  .popup = true});

    add({.name = "mnuKnippen",
         .caption = "Knippen",
         .picture = "kelm_editcut.bmp",
         .command = window_command("copy('X')"),
         .begin_group = true});
    add({.name = "mnuKopieren",
         .caption = "Kopiëren",
         .picture = "kelm_editcopy.bmp",
         .command = window_command("copy('C')")});
    add({.name = "mnuPlakken",
         .caption = "Plakken",
         .picture = "kelm_editpaste.bmp",
         .command = window_command("paste")});
    add({.name = "mnuUndo",
         .caption = "Ongedaan maken",
         .picture = "kelm_editundo.bmp",
         .command = window_command("undo.maakongedaan"),
         .begin_group = true});
    add({.name = "mnuRedo",
         .caption = "Opnieuw",
         .picture = "kelm_editredo.bmp",
         .command = window_command("undo.opnieuw")});

    commandbar::item& part = add({.name = "mnuDeel",
                                  .caption = "Ga naar besteksdeel",
                                  .picture = "kelm_ganaardeel.bmp",
                                  .begin_group = true,
                                  .popup = true});
    for (int n = 1; n <= part_slots; ++n)
        k.createmenubar(part, {.name = "mnuDeel" + std::to_string(n), .visible = false});
    k.obuttondeel = &part;

    commandbar::item& find = add({.name = "mnuZoeken",
                                  .caption = "Zoeken",
                                  .picture = "kelm_editfind.bmp",
                                  .command = window_command("zoeken('Z')"),
                                  .picture_only = true,
                                  .kind = commandbar::button_kind::split});
    k.createmenubar(find, {.name = "mnuZoeken",
                           .caption = "Zoeken...",
                           .picture = "kelm_editfind.bmp",
                           .command = window_command("zoeken('Z')")});
    k.createmenubar(find, {.name = "mnuVervangen",
                           .caption = "Vervangen...",
                           .picture = "kelm_editreplace.bmp",
                           .command = window_command("zoeken('V')")});
    k.createmenubar(find, {.name = "mnuGaNaar",
                           .caption = "Ga naar...",
                           .picture = "kelm_ganaar.bmp",
                           .command = window_command("zoeken('G')")});
    add({.name = "mnuSpelling",
         .caption = "Spellingcontrole",
         .picture = "kelm_spelling.bmp",
         .command = window_command("spelling")});
    k.obuttonverkenner = &add({.name = "mnuVerkenner",
                               .caption = "Verkenner",
                               .picture = "kelm_verkenner.bmp",
                               .command = "oapp.tooncatalogus()",
                               .begin_group = true,
                               .picture_only = true});
    add({.name = "mnuToevoegen",
         .caption = "Aanvullen",
         .picture = "kelm_toevoegen.bmp",
         .command = window_command("keypress(146, 2)")});
    add({.name = "mnuVerwijderen",
         .caption = "Verwijderen",
         .picture = "kelm_wissen.bmp",
         .command = window_command("keypress(147, 2)")});

    struct module_button
    {
        const char *name, *picture, *module;
    };
    static const module_button modules[] = {{"mnuB", "modB.bmp", "BSTK"},
                                            {"mnuC", "modC.bmp", "CALC"},
                                            {"mnuA", "modA.bmp", "ADMI"},
                                            {"mnuV", "modV.bmp", "VGPL"},
                                            {"mnuK", "modK.bmp", "KEUR"}};
    bool first = true;
    for (const auto& m : modules) {
        if (std::string_view(m.name) == "mnuB" && !env.v_isbestek) continue;
        add({.name = m.name,
             .picture = m.picture,
             .command = window_command("mychangefoldmode(" + command_literal(m.module) + ")"),
             .begin_group = first,
             .picture_only = true});
        first = false;
    }
    add({.name = "mnuEigenschappen",
         .caption = "Eigenschappen",
         .picture = "kelm_eigenschappen.bmp",
         .command = window_command("eigenschappen"),
         .begin_group = true});
    add({.name = "mnuAcad",
         .caption = "RAW Autocad-bestand inlezen",
         .picture = "dwg.bmp",
         .command = window_command("bestek.invoegenrawautocad('?')"),
         .begin_group = true});

    switch_off(bar);
    for (const char* name : {"mnuNieuw", "mnuOpenen"})
        if (commandbar::item* b = bar.find(name)) b->set_enabled(true);
}

void build_calculatie(kelm& k, const toolbar_env& env)
{
    commandbar::toolbar& bar = *k.otoolbarcalculatie;
    auto add = [&](menubar_args a) -> commandbar::item& {
        return k.createmenubar(bar, std::move(a));
    };
    // The caption is the total once one is shown; the tooltip stays.
    add({.name = "mnuOverzicht",
         .caption = "Overzicht aannemingssom",
         .picture = "kelm_som.bmp",
         .command = "frmaannemingssom()"})
        .set_caption({});
    add({.name = "mnuWord",
         .caption = "Word",
         .picture = "kelm_word.bmp",
         .command = "oapp.doform('frmword')",
         .begin_group = true});
    add({.name = "mnuExcel",
         .caption = "Excel",
         .picture = "kelm_excel.bmp",
         .command = window_command("bestek.excel")});
    if (env.meetstaat)
        add({.name = "mnuMeetstaat",
             .caption = "Meetstaat",
             .picture = "kelm_meetstaat.bmp",
             .command = window_command("calc.meetstaat")});
    if (!env.tariefsort) {
        add({.name = "mnuVerplaatsOmhoog",
             .caption = "Verplaats omhoog",
             .picture = "kelm_omhoog.bmp",
             .command = window_command("calc.verplaatselement(-1)"),
             .begin_group = true});
        add({.name = "mnuVerplaatsOmlaag",
             .caption = "Verplaats omlaag",
             .picture = "kelm_omlaag.bmp",
             .command = window_command("calc.verplaatselement(1)")});
    }
    switch_off(bar);
}

void build_administratie(kelm& k)
{
    commandbar::toolbar& bar = *k.otoolbaradministratie;
    struct button
    {
        const char *name, *caption, *picture, *method;
        bool group;
    };
    static const button buttons[] = {
        {"mnuWeekrapport", "Invoeren dag- of weekrapport", "kelm_week.bmp",
         "admi.invullendagweekrapport", false},
        {"mnuVorige", "Vorige dag- of weekrapport", "kelm_navigateprevious.bmp", "admi.setprevday",
         false},
        {"mnuVolgende", "Volgende dag- of weekrapport", "kelm_navigatenext.bmp", "admi.setnextday",
         false},
        {"mnuAfgerond", "Bestekspost voltooid", "voltooid.bmp", "admi.setafgerond", true},
        {"mnuGereed", "Gereed verklaren of opheffen", "kelm_akkoord.bmp", "admi.setgereed", false},
    };
    for (const auto& b : buttons)
        k.createmenubar(bar, {.name = b.name,
                              .caption = b.caption,
                              .picture = b.picture,
                              .command = window_command(b.method),
                              .begin_group = b.group});
    switch_off(bar);
}

void build_font(kelm& k, const toolbar_env& env)
{
    commandbar::toolbar& bar = *k.otoolbarfont;
    auto add = [&](menubar_args a) { k.createmenubar(bar, std::move(a)); };
    add({.name = "mnuStructuur",
         .caption = "Bestekstructuur",
         .picture = "kelm_structuur.bmp",
         .command = window_command("initbestektree(.t.)"),
         .begin_group = true});
    add({.name = "mnuWerkbeschrijvingen",
         .caption = "Werkbeschrijvingen",
         .picture = "kelm_Werkbeschrijvingen.bmp",
         .command = window_command("mychangeview('hoofd- en deficodes')"),
         .begin_group = true});
    add({.name = "mnuInschrijvingsstaat",
         .caption = "Inschrijvingsstaat",
         .picture = "kelm_Inschrijvingsstaat.bmp",
         .command = window_command("mychangeview('inschrijfstaat')")});
    add({.name = "mnuOnderbouwing",
         .caption = "Onderbouwingen aan/uit",
         .picture = "kelm_onderbouwing.bmp",
         .command = window_command("mychangeview('tarieven')")});
    if (env.v_isbestek)
        add({.name = "mnuAanwijzingen",
             .caption = "Aanwijzingen",
             .picture = "kelm_notities.bmp",
             .command = window_command("mychangeview('Aanwijzingen CROW')")});
    switch_off(bar);
}

bool ready_shown(const kelm& k)
{
    const auto env = env_of(k);
    return env && env->gereedmelden && env->gereedmelden();
}

void show_ready(kelm& k)
{
    if (commandbar::item* ready = button_of(k.otoolbaradministratie, "mnuGereed"))
        ready->set_visible(ready_shown(k));
}

// The total's button is as wide as its digits need: six per character, three per point.
int total_width(const std::string& caption)
{
    const long points = text::occurs(".", caption);
    const long rest = static_cast<long>(text::len(caption)) - points;
    return static_cast<int>(45 + 6 * (rest - 3) + 3 * points);
}

std::string position_code(const menu_line& line)
{
    return line.indicatief ? text::right(*line.indicatief, 2) : std::string{};
}

bool move_buttons_on(const menu_window* w)
{
    if (!w) return false;
    const menu_line line = w->current_line();
    if (!line.indicatief || line.has_level) return false;
    return w->menu_state().fold_mode == "CALC" && position_code(line) == "CC" &&
           line.aard_regel.value_or("") != "W";
}

bool take_off_sheet_on(const menu_window* w)
{
    if (!w) return false;
    const menu_line line = w->current_line();
    if (!line.indicatief) return false;
    const std::string module = w->menu_state().fold_mode;
    return (module == "CALC" || module == "BSTK") && position_code(line) <= "99" &&
           line.regelnr.value_or(0) >= 1 && text::substr(*line.indicatief, 6, 1) != " " &&
           text::len(*line.indicatief) >= 6 && !text::alltrim(line.eenheid.value_or("")).empty();
}

struct title_rule
{
    const char* start;
    const char* becomes;
};

const title_rule title_rules[] = {
    {"VRIJE GEDEELTE VOOR BES", "Vrije gedeelte voor bestek"},
    {"VRIJE GEDEELTE NA BESTE", "Vrije gedeelte na bestek"},
    {"VRIJE GEDEELTE VOOR INS", "Vrije gedeelte voor inschrijvingsdocumenten"},
    {"DEEL 2.2 VERKLARING", "Verklaring Deel 2.2"},
    {"DEEL 2.2", "Deel 2.2. Nadere beschrijving"},
    {"DEEL 3", "Deel 3. Bepalingen"},
    {"DEEL 2.1", "Deel 2.1. Algemene gegevens"},
    {"DEEL 0", "Deel 0. Totstandkoming overeenkomst"},
    {"DEEL 1", "Deel 1. Algemeen"},
};

} // namespace

std::string part_caption(const part_title& title)
{
    std::string plain = text::chrtran(title.text, "\r\n", "");
    plain = text::strtran(text::rtrim(plain), "- ", "");
    const std::string up = text::upper(plain);
    for (const auto& r : title_rules)
        if (starts_with(up, r.start)) return r.becomes;
    if (starts_with(up, "VOORBLAD INSCH") || text::alltrim(title.bestekdeel) == "39")
        return "Voorblad inschrijvingsstaat";
    if (starts_with(up, "VEILIGHEID"))
        return up.find("DOSSIER") != std::string::npos ? "Veiligheids- en gezondheidsdossier"
                                                       : "Veiligheids- en gezondheidsplan";
    return plain;
}

void add_toolbars(kelm& k, toolbar_env env)
{
    k.set_part_state(env_key, std::make_shared<toolbar_env>(std::move(env)));
    k.add_bar_part(kelm::bar_step::standard_toolbar, [](kelm& k) {
        if (auto env = env_of(k)) build_standard(k, *env);
    });
    k.add_bar_part(kelm::bar_step::toolbars, [](kelm& k) {
        const auto env = env_of(k);
        if (!env) return;
        build_calculatie(k, *env);
        build_administratie(k);
        build_font(k, *env);
    });
    // Without a document the buttons the View and Edit menus drive go off, the explorer
    // excepted.
    k.add_refresh([](kelm& k, bool visible) {
        if (visible) return;
        toolbar_calculatie(k, false);
        toolbar_font(k, false);
        toolbar_standard(k, "mnuDeel", false);
        toolbar_standard(k, "mnuVerkenner", true);
    });
}

void toolbar_standard(kelm& k, const commandbar::item& item)
{
    commandbar::item* button = button_of(k.otoolbarstandard, item.name());
    if (!button) return;
    button->set_enabled(item.enabled());
    button->set_checked(item.checked());
    if (button->name() == "mnuUndo" || button->name() == "mnuRedo")
        button->set_tooltip(commandbar::without_access_keys(item.caption()));
}

void toolbar_standard(kelm& k, std::string_view name, bool enabled)
{
    commandbar::item* button = button_of(k.otoolbarstandard, name);
    if (!button) return;
    button->set_enabled(enabled);
    button->set_checked(false);
}

void toolbar_administratie(kelm& k, const commandbar::item& item)
{
    if (commandbar::item* button = button_of(k.otoolbaradministratie, item.name())) {
        button->set_enabled(item.enabled());
        button->set_checked(item.checked());
    }
    show_ready(k);
}

void toolbar_administratie(kelm& k, std::string_view name, bool enabled)
{
    if (commandbar::item* button = button_of(k.otoolbaradministratie, name))
        button->set_enabled(enabled);
    show_ready(k);
}

void toolbar_calculatie(kelm& k, bool enabled, const menu_window* window)
{
    commandbar::toolbar* bar = k.otoolbarcalculatie;
    if (!bar) return;
    for (const auto& b : bar->items()) {
        b->set_enabled(enabled);
        const std::string& name = b->name();
        if (name == "mnuOverzicht") {
            if (!enabled) {
                b->set_caption({});
                continue;
            }
            if (!window) continue;
            const menu_locals l = window->menu_state();
            if (!l.s_totaal) continue;
            const double total =
                l.fold_mode == "ADMI" ? l.s_totaaladmi + l.s_subtotadmi : *l.s_totaal + l.s_subtot;
            const std::string caption = text::maakgetal(total, true, 2);
            b->set_caption(caption);
            b->set_width(total_width(caption));
        } else if (enabled && (name == "mnuVerplaatsOmhoog" || name == "mnuVerplaatsOmlaag")) {
            b->set_enabled(move_buttons_on(window));
        } else if (enabled && name == "mnuMeetstaat") {
            b->set_enabled(take_off_sheet_on(window));
        }
    }
}

void toolbar_font(kelm& k, bool enabled, const menu_window* window)
{
    commandbar::toolbar* bar = k.otoolbarfont;
    if (!bar) return;
    if (!enabled || !window) {
        for (const auto& b : bar->items())
            b->set_enabled(false);
        return;
    }
    const menu_locals l = window->menu_state();
    const bool admi = l.fold_mode == "ADMI";
    const bool instructions = l.fold_mode == "BSTK" || l.fold_mode == "VGPL";
    struct state
    {
        const char* name;
        bool enabled, checked;
    };
    const state states[] = {
        {"mnuStructuur", true, l.bestektree && l.kantlijn > 44},
        {"mnuAanwijzingen", instructions, instructions && l.showaanwijzing},
        {"mnuWerkbeschrijvingen", !admi, l.fold_all == 1},
        {"mnuInschrijvingsstaat", !admi, l.fold_all == 3},
        {"mnuOnderbouwing", !admi, l.fold_calc == 1},
    };
    for (const auto& s : states)
        if (commandbar::item* b = bar->find(s.name)) {
            b->set_enabled(s.enabled);
            b->set_checked(s.checked);
        }
}

void toolbar_bestekdelen(kelm& k, const menu_window& window)
{
    commandbar::item* list = k.obuttondeel;
    if (!list) return;
    std::vector<commandbar::item*> entries;
    for (const auto& entry : list->items()) {
        entry->set_visible(false);
        entries.push_back(entry.get());
    }
    std::size_t n = 0;
    // Beyond the last slot the titles are not listed.
    for (const part_title& title : window.part_titles()) {
        if (n == entries.size()) break;
        commandbar::item* slot = entries[n++];
        slot->set_caption(text::strtran(part_caption(title), "&", "&&"));
        slot->set_command(
            window_command("ganaar(" + command_literal(text::alltrim(title.bestekdeel)) + ")"));
        slot->set_visible(true);
    }
}

void knopaanpassen(kelm& k, std::string_view name, const menu_window& window)
{
    bool visible = false, checked = false;
    if (name == "mnuAfgerond") {
        visible = window.menu_state().fold_romp == 3;
        checked = window.current_line().afgerond.value_or(0) == 1;
    } else if (name == "mnuGereed") {
        visible = ready_shown(k);
    } else {
        return;
    }
    commandbar::item* targets[] = {button_of(k.otoolbaradministratie, name),
                                   k.omenupad(2) ? k.omenupad(2)->find(name) : nullptr};
    for (commandbar::item* t : targets)
        if (t) {
            t->set_visible(visible);
            t->set_checked(checked);
        }
}

} // namespace tarnok
