/*
 * Builds the Insert pad and keeps its items in step with the active document. Registration stores
 * the settings under a text key and hands the builder two callbacks: one adds the items when pad 4
 * is built, the other turns them off when the menus are hidden. Items are known by name, so the
 * names given at the build must match those tested in the refresh. Document commands are wrapped
 * for gcStatehandler, except the drawing export, which is called directly.
 */
#include "menus/insert_menu.h"

#include "platform/text/strings.h"

#include <memory>

namespace tarnok {

namespace {

constexpr int insert_pad = 4;
const std::string env_key = "insert";

std::shared_ptr<insert_menu_env> env_of(const kelm& k)
{
    // The cast is unchecked: only an insert_menu_env may be stored under this key. The result is
    // null before registration, or when the site-hut switch kept the menu away.
    return std::static_pointer_cast<insert_menu_env>(k.part_state(env_key));
}

void build_plans(kelm& k, commandbar::item& vg, commandbar::item& kp, const insert_menu_env& env)
{
    auto entry = [&](commandbar::item& popup, const char* name, const char* caption,
                     const char* call) {
        k.createmenubar(popup,
                        {.name = name, .caption = caption, .command = window_command(call)});
    };
    // mnuVG1 makes the same call in both cases; with the plan library its caption names the design
    // phase, and mnuVG2 is added with argument 2 for the execution phase.
    if (env.vgplanu) {
        entry(vg, "mnuVG1", "V&&G-plan (ontwerpfase) genereren uit de stamgegevens",
              "bestek.invoegenvgplan(1)");
        entry(vg, "mnuVG2", "V&&G-plan (uitvoeringsfase) genereren uit de stamgegevens",
              "bestek.invoegenvgplan(2)");
    } else {
        entry(vg, "mnuVG1", "V&&G-plan genereren uit de stamgegevens", "bestek.invoegenvgplan(1)");
    }
    entry(vg, "mnuVG3",
          "Kennisgevingsformulier, V&&G-plan, V&&G-dossier ophalen uit een bestek...",
          "bestek.invoegenvgplan(3)");
    entry(kp, "mnuKP1", "Kwaliteits- en keuringsplan genereren uit de stamgegevens",
          "bestek.invoegenkeuringsplan(1)");
    entry(kp, "mnuKP3", "Kwaliteits- en keuringsplandocumenten ophalen uit een bestek...",
          "bestek.invoegenkeuringsplan(3)");
}

void build(kelm& k, const insert_menu_env& env)
{
    auto add = [&](const char* name, const char* caption, const std::string& call,
                   bool group = false) {
        // An empty call stays an empty command, for entries that serve as parents of a submenu;
        // wrapping it would give execute2('') instead. The result is null when pad 4 does not
        // exist, which is why code that adds children tests it first.
        return k.createmenubar(insert_pad, {.name = name,
                                            .caption = caption,
                                            .command = call.empty() ? "" : window_command(call),
                                            .begin_group = group});
    };
    add("mnuVrij1", "Paragraaf in het vrije gedeelte voor bestek", "bestek.insertparagraaf('05')");
    if (env.v_isbestek) {
        add("mnu10", "Paragraaf in deel 0. Totstandkoming overeenkomst",
            "bestek.insertparagraaf('10')");
        add("mnu11", "Paragraaf in deel 1. Algemeen", "bestek.insertparagraaf('11')");
        add("mnu21", "Paragraaf in deel 2.1. Algemene gegevens", "bestek.insertparagraaf('21')");
    }
    add("mnu22", "Bestekspost in deel 2.2. Werkbeschrijvingen", "bestek.addbestekspost");
    if (commandbar::item* part3 = add("mnu30", "Bepaling in deel 3. Bepalingen", "")) {
        // No callback or no value leaves the chapter popup out; an empty list still makes the
        // popup, without entries.
        const auto chapters = env.chapters ? env.chapters() : std::nullopt;
        if (chapters) {
            commandbar::item& popup =
                k.createmenubar(*part3, {.name = "mnu30Hoofdstuk", .caption = "Hoofdstuk"});
            for (const catalogue_chapter& c : *chapters) {
                // The caption doubles an ampersand so that it shows as a character, while the
                // command keeps the plain title. Code 01 with title Sloop & grond gives the
                // caption "01  Sloop && grond" and the call bestek.insertbepaling('01', 'Sloop &
                // grond'), which window_command then quotes as a whole.
                const std::string title = text::alltrim(c.title);
                // The title is data: the command carries it whole as a literal.
                k.createmenubar(popup, {.name = "mnu30Hoofdstuk" + c.code,
                                        .caption = c.code + "  " + text::strtran(title, "&", "&&"),
                                        .command = window_command("bestek.insertbepaling(" +
                                                                  command_literal(c.code) + ", " +
                                                                  command_literal(title) + ")")});
            }
        }
        k.createmenubar(*part3, {.name = "mnumnu30Paragraaf",
                                 .caption = "Paragraaf, artikel of lid...",
                                 .command = window_command("bestek.addbepaling")});
    }
    add("mnuVrij2", "Paragraaf in het vrije gedeelte na bestek", "bestek.insertparagraaf('32')");
    add("mnuVrij3", "Paragraaf in het vrije gedeelte voor inschrijvingsdocumenten",
        "bestek.insertparagraaf('38')");
    add("mnuDoc", "Document...", "bestek.insertdocument");
    add("mnuNota", "Nota van inlichtingen...", "bestek.invoegennota", true);
    add("mnuAcad", "RAW Autocad-bestand inlezen...", "bestek.invoegenrawautocad('?')", true);
    // The writer takes the active window itself.
    k.createmenubar(insert_pad, {.name = "mnuAcadOpslaan",
                                 .caption = "RAW Autocad-bestand opslaan...",
                                 .command = "exp_rawacad()"});
    add("mnuRavendul", "Hoeveelhedenstaat...", "bestek.invoegenravendul('?')");
    add("mnuIns", "Zelfstandige inschrijvingsstaat...", "calc.invoegeninschrijfstaat", true);
    add("mnuRef", "Referentiebegroting...", "calc.invoegenreferentiebegroting");
    add("mnuBudget", "Budgetten", "calc.invoegenbudget");
    if (env.isrvld) add("mnuMateriaallijst", "Materiaallijst...", "calc.invoegenmateriaallijst");
    add("mnuInsbiljet", "Inschrijvingsbiljet", "calc.invoegeninschrijvingsbiljet", true);
    add("mnuWeekrap", "Weekrapporten administratie...", "admi.invoegenkeetadministratie", true);
    commandbar::item* vg = add("mnuVG", "Veiligheids- en gezondheidsplan", "", true);
    commandbar::item* kp = add("mnuKP", "Kwaliteits- en keuringsplan", "");
    if (vg && kp) build_plans(k, *vg, *kp, env);
    if (env.isregistratie)
        add("mnuForm", "Registratieformulieren", "bestek.invoegenregistratieformulieren");
}

} // namespace

void add_insert_menu(kelm& k, insert_menu_env env)
{
    // Returning before anything is stored leaves env_of null, so later calls of menu_invoegen do
    // nothing.
    if (env.iskeet) return;
    k.set_part_state(env_key, std::make_shared<insert_menu_env>(std::move(env)));
    k.add_menu_part(insert_pad, [](kelm& k) {
        if (auto env = env_of(k)) build(k, *env);
    });
    // Only hiding is handled here; with the menus visible, the state has to come from a
    // menu_invoegen call that passes the window.
    k.add_refresh([](kelm& k, bool visible) {
        if (!visible) menu_invoegen(k);
    });
}

void menu_invoegen(kelm& k, const menu_window* window)
{
    commandbar::pad* pad = k.omenupad(insert_pad);
    const auto env = env_of(k);
    if (!pad || !env) return;
    if (!window) {
        // Only the direct items go off; the pad's own enabled state stays as the last window left
        // it.
        for (const auto& i : pad->items())
            if (is_menu_control(i->name())) i->set_enabled(false);
        return;
    }
    const menu_locals l = window->menu_state();
    const menu_line line = window->current_line();
    pad->set_enabled(!l.isreadonly);
    // fixed needs mode BSTK or CALC and administering needs ADMI, so the two never hold together.
    // Mode CALC with s_tari_aut off is fixed and therefore blocked; with it on, only isreadonly
    // can block.
    const bool fixed = !l.s_tari_aut && (l.fold_mode == "BSTK" || l.fold_mode == "CALC");
    const bool administering = l.fold_mode == "ADMI" && l.s_admin;
    const bool estimate = line.defi_inh_width == 3;
    const bool blocked = administering || l.isreadonly || fixed;
    for (const auto& i : pad->items()) {
        const std::string& n = i->name();
        if (!is_menu_control(n)) continue;
        // The default for names the chain below does not list, such as mnuMateriaallijst: they
        // stay on while a window is open, whatever blocked says. It also undoes the disabling done
        // when there was no window.
        i->set_enabled(true);
        if (n == "mnuVrij1") {
            i->set_enabled(!blocked);
            // The caption is set in both directions at each refresh, since the same item serves
            // estimates and other documents in turn.
            i->set_caption(estimate ? "Paragraaf in het vrije ge&deelte voor begroting"
                                    : "Paragraaf in het vrije ge&deelte voor bestek");
        } else if (n == "mnu10" || n == "mnu11" || n == "mnu21" || n == "mnu30" ||
                   n == "mnuVrij3") {
            i->set_enabled(!blocked);
            i->set_visible(!estimate);
        } else if (n == "mnuVrij2") {
            i->set_enabled(!blocked);
            i->set_caption(estimate ? "Paragraaf in het vrije gedeelte &na begroting"
                                    : "Paragraaf in het vrije gedeelte &na bestek");
        } else if (n == "mnu22") {
            i->set_enabled(!blocked);
            i->set_caption(estimate ? "&Bestekspost in de werkbeschrijvingen"
                                    : "Bestekspost in deel 2.2. &Nadere beschrijving");
        } else if (n == "mnuDoc" || n == "mnuVG" || n == "mnuKP" || n == "mnuForm") {
            // These stay usable in a fixed document and while administering; only isreadonly turns
            // them off.
            i->set_enabled(!l.isreadonly);
        } else if (n == "mnuNota" || n == "mnuAcad" || n == "mnuAcadOpslaan" ||
                   n == "mnuRavendul" || n == "mnuIns" || n == "mnuRef" || n == "mnuBudget") {
            i->set_enabled(!blocked);
        } else if (n == "mnuWeekrap") {
            i->set_enabled(!l.isreadonly);
            i->set_visible(administering);
        } else if (n == "mnuInsbiljet") {
            // This equals !blocked; the visibility below depends on s_nota alone.
            i->set_enabled(!l.isreadonly && !administering && !fixed);
            i->set_visible(!l.s_nota);
        }
    }
}

} // namespace tarnok
