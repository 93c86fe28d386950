/*
 * Builds the File and Window menus once and afterwards only changes the items' captions, commands,
 * visibility and enabled state. A single env, stored under the File pad's number, serves both
 * menus and is fetched again at each build or refresh. Its callbacks are asked anew every time,
 * which is how the recent files and open windows stay current. Lists that vary in length are
 * handled with a fixed number of slots, hidden while they have nothing to show, so a refresh never
 * has to create or remove items. Items are recognised by name, so the names used in the build and
 * in the refreshes must agree.
 */
#include "menus/file_menus.h"

#include "menus/toolbars.h"
#include "platform/text/strings.h"

#include <filesystem>

namespace tarnok {

namespace {

constexpr int file_pad = 1;
constexpr int window_pad = 6;

// A string shorter than the prefix is safe to pass: substr from position 0 is cut at the end of
// the string, and the shorter result simply compares unequal.
bool starts_with(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// The static cast is unchecked, so only a file_menu_env may be stored under this pad. The returned
// pointer shares ownership, which keeps the env alive while a caller uses it; callers test it for
// null first.
std::shared_ptr<file_menu_env> env_of(const kelm& k)
{
    return std::static_pointer_cast<file_menu_env>(k.part_state(file_pad));
}

void build_bestand(kelm& k, const file_menu_env& env)
{
    // Decides which store gets the usual keys and names. With the project store on, CTRL+O belongs
    // to mnuOpenenVisi and mnuOpenen has no shortcut; otherwise mnuOpenen has it, so the key is
    // never bound twice.
    const bool project = env.tarnokproject;
    auto add = [&](menubar_args a) { return k.createmenubar(file_pad, std::move(a)); };
    add({.name = "mnuNieuw",
         .caption = "Nieuw...",
         .shortcut = "CTRL+N",
         .picture = "kelm_filenew.bmp",
         .command = "oapp.doform('bestek1', 'new')"});
    if (project)
        add({.name = "mnuOpenenVisi",
             .caption = "Openen uit TarnokProject...",
             .shortcut = "CTRL+O",
             .picture = "visiopen.bmp",
             .command = "oapp.visi.openen"});
    add({.name = "mnuOpenen",
         .caption = "Openen...",
         .shortcut = project ? "" : "CTRL+O",
         .picture = "kelm_fileopen.bmp",
         .command = "oapp.doform('bestek1', 'open')"});
    add({.name = "mnuSluiten",
         .caption = "Sluiten",
         .picture = "kelm_sluiten.bmp",
         .command = "oapp.releasebestek()"});
    // Both branches use the name mnuOpslaan and CTRL+S, so code that looks the item up by name
    // needn't know which store is in use.
    if (project) {
        add({.name = "mnuOpslaan",
             .caption = "Opslaan in TarnokProject...",
             .shortcut = "CTRL+S",
             .picture = "visisave.bmp",
             .command = "oapp.visi.opslaan",
             .begin_group = true});
        add({.name = "mnuOpslaanAlsVisi",
             .caption = "Opslaan als in TarnokProject...",
             .picture = "visisave.bmp",
             .command = "oapp.visi.opslaanals"});
    } else {
        add({.name = "mnuOpslaan",
             .caption = "Opslaan",
             .shortcut = "CTRL+S",
             .picture = "kelm_filesave.bmp",
             .command = window_command("savebestek"),
             .begin_group = true});
    }
    add({.name = "mnuOpslaanAls",
         .caption = "Opslaan als...",
         .picture = "kelm_saveas.bmp",
         .command = window_command("savebestekas")});
    if (env.isssk)
        add({.name = "mnuOpslaanSSK",
             .caption = "Calculatie uitvoeren naar SSK...",
             .command = "oapp.doform('frmexportssk')"});
    // The bound command works on the active document window itself.
    if (env.issap)
        add({.name = "mnuKramel",
             .caption = "Tavrik-SAP-exportbestand verzenden...",
             .command = "exp_kramel()"});
    // The print menus of the two views hang under these items (the print menus' part).
    add({.name = "mnuAfdrukvoorbeeld",
         .caption = "Afdrukvoorbeeld",
         .picture = "kelm_filepreview.bmp",
         .begin_group = true});
    add({.name = "mnuAfdrukken",
         .caption = "Afdrukken",
         .shortcut = "CTRL+P",
         .picture = "kelm_fileprint.bmp"});
    add({.name = "mnuOvereenkomstDefinitief",
         .caption = "Raamovereenkomst definitief...",
         .command = window_command("bestek.raamovereenkomststatus"),
         .begin_group = true});
    add({.name = "mnuEigenschappen",
         .caption = "Eigenschappen...",
         .picture = "kelm_eigenschappen.bmp",
         .command = window_command("eigenschappen"),
         .begin_group = true});
    add({.name = "mnuRepareren",
         .caption = "Repareren...",
         .picture = "kelm_repareren.bmp",
         .command = window_command("bestek.herbouwen")});
    if (commandbar::item* send = add({.name = "mnuVerzenden",
                                      .caption = "Verzenden",
                                      .picture = "kelm_mail.bmp",
                                      .begin_group = true})) {
        // The zip setting changes only the argument of the command, 'mapizip' or 'mapi'; name and
        // caption stay the same.
        k.createmenubar(*send, {.name = "mnuZendBestek",
                                .caption = "Bestek...",
                                .command = window_command(env.zip ? "verzenden('mapizip')"
                                                                  : "verzenden('mapi')"),
                                .begin_group = true});
        k.createmenubar(*send, {.name = "mnuZendRSU",
                                .caption = "RSX-bestand...",
                                .command = window_command("verzenden('mapirsx')")});
        k.createmenubar(*send, {.name = "mnuZendZSU",
                                .caption = "ZSX-bestand...",
                                .command = window_command("verzenden('mapizsx')")});
        if (env.pdf) k.createmenubar(*send, {.name = "mnuZendPDF", .caption = "PDF-bestand"});
    }

    // The recent files: the filled entries numbered from 1, the rest made empty and hidden.
    const std::vector<recent_row> rows = env.arecent ? env.arecent() : std::vector<recent_row>{};
    int j = 0;
    for (const auto& row : rows) {
        // Once nine entries are made the remaining rows are passed over, so a longer list can't
        // produce a tenth item.
        if (row.path.empty() || j == recent_items) continue;
        ++j;
        add({.name = "mnuRecent" + std::to_string(j),
             .caption = std::to_string(j) + " " + row.display,
             .command = open_command(row.path),
             .begin_group = j == 1});
    }
    // Completes the set to nine whatever the list holds. With two filled rows j is 2 and slots 3
    // to 9 are made here; with none, slot 1 is made here too and carries the separator.
    for (int n = j + 1; n <= recent_items; ++n)
        add({.name = "mnuRecent" + std::to_string(n), .begin_group = n == 1, .visible = false});
    add({.name = "mnuAfsluiten",
         .caption = "Afsluiten",
         .command = "oapp.Destroy()",
         .begin_group = true});
}

// The list slots get neither caption nor command here; menu_venster supplies both when it has a
// window to show.
void build_venster(kelm& k)
{
    auto add = [&](menubar_args a) { return k.createmenubar(window_pad, std::move(a)); };
    add({.name = "mnuHor",
         .caption = "Horizontaal schikken",
         .picture = "kelm_schikkenhor.bmp",
         .command = "oapp.schermindelen(1)"});
    add({.name = "mnuVer",
         .caption = "Verticaal schikken",
         .picture = "kelm_schikkenver.bmp",
         .command = "oapp.schermindelen(0)"});
    add({.name = "mnuTrap",
         .caption = "Trapsgewijs schikken",
         .picture = "kelm_schikkentrap.bmp",
         .command = "oapp.schermindelen(2)"});
    for (int n = 1; n <= window_slots; ++n)
        // Only the first slot is ever the first one shown: it alone carries the separator.
        add({.name = "mnuVensterLijst" + std::to_string(n),
             .begin_group = n == 1,
             .visible = false});
}

// Names the items that make sense without a document window. The test on the mnuRecent prefix
// covers the numbered slots, whose visibility menu_bestand then decides separately. A new item
// that must stay usable without a document has to be added here.
bool always_enabled(const std::string& name)
{
    return name == "mnuNieuw" || name == "mnuOpenen" || name == "mnuOpenenVisi" ||
           name == "mnuAfsluiten" || starts_with(name, "mnuRecent");
}

} // namespace

// Used by the build and by the refresh, so a recent file gets the same command either way.
std::string open_command(const std::string& path)
{
    return "oapp.doform('bestek1', " + command_literal(path) + ")";
}

void add_file_and_window_menus(kelm& k, file_menu_env env)
{
    k.set_part_state(file_pad, std::make_shared<file_menu_env>(std::move(env)));
    k.add_menu_part(file_pad, [](kelm& k) {
        if (auto env = env_of(k)) build_bestand(k, *env);
    });
    k.add_menu_part(window_pad, [](kelm& k) { build_venster(k); });
    // The visible flag matters to the File menu only. The Window menu derives its state from the
    // env's callbacks, and no window is passed here, so the test on the agreement's year is
    // skipped in this refresh.
    k.add_refresh([](kelm& k, bool visible) {
        menu_bestand(k, visible);
        menu_venster(k);
    });
}

void menu_bestand(kelm& k, bool enabled, const std::optional<file_menu_window>& window)
{
    commandbar::pad* pad = k.omenupad(file_pad);
    const auto env = env_of(k);
    if (!pad || !env) return;
    const std::vector<recent_row> rows = env->arecent ? env->arecent() : std::vector<recent_row>{};
    int recent = 0;
    for (const auto& item : pad->items()) {
        const std::string& name = item->name();
        if (!is_menu_control(name)) continue;
        // One value drives both enabled and visible, so without a document the other items
        // disappear instead of turning grey. The two tests further down may still change the
        // visibility and therefore have to come after this.
        const bool on = enabled || always_enabled(name);
        item->set_enabled(on);
        item->set_visible(on);
        if (starts_with(name, "mnuRecent")) {
            // Counts the recent slots in pad order, which is the order they were made in. The
            // first has n 0 and reads rows[0], but its caption starts with "&1", making the digit
            // its access key. The size test comes first, so rows is never read past its end.
            const std::size_t n = static_cast<std::size_t>(recent++);
            const bool filled = n < rows.size() && !rows[n].path.empty();
            item->set_visible(filled);
            if (filled) {
                item->set_caption("&" + std::to_string(n + 1) + " " + rows[n].display);
                item->set_command(open_command(rows[n].path));
            }
        }
        // Only hides further: the item must already be on, the window must hold an agreement and
        // the year must be 2015 or later, so 2014 hides it. Without a window it keeps the general
        // state.
        if (name == "mnuOvereenkomstDefinitief" && window)
            item->set_visible(on && window->s_overeenkomst && window->s_versie >= 2015);
        // Comes last in the loop so that the item is passed on with its final state, caption and
        // command.
        toolbar_standard(k, *item);
    }
    // These two names are not among the items build_bestand makes, so the loop above doesn't reach
    // them and they are passed by name with the plain flag.
    for (const char* name : {"mnuAfdrukPDF", "mnuAcad"})
        toolbar_standard(k, name, enabled);
}

void menu_venster(kelm& k)
{
    commandbar::pad* pad = k.omenupad(window_pad);
    const auto env = env_of(k);
    if (!pad || !env) return;
    std::vector<commandbar::item*> list;
    // Hides the slots before filling them, so a window that was closed since the last refresh
    // leaves no entry behind. The raw pointers hold because nothing adds or removes items during
    // this function.
    for (const auto& item : pad->items())
        if (starts_with(item->name(), "mnuVensterLijst")) {
            item->set_visible(false);
            list.push_back(item.get());
        }
    std::size_t n = 0;
    // Takes the next free slot and does nothing once they are used up. n is raised before the
    // caption is made, so list[0] is shown as "&1".
    auto fill = [&](const std::string& caption, const std::string& command) {
        if (n == list.size()) return;
        commandbar::item* slot = list[n++];
        slot->set_caption("&" + std::to_string(n) + " " + caption);
        slot->set_command(command);
        slot->set_visible(true);
    };
    if (env->document_windows)
        for (const auto& w : env->document_windows()) {
            // A window without a file name takes no slot, which keeps the numbering free of gaps.
            // The command carries the window's name and not the shown text, so two files of the
            // same name in different folders can still be told apart.
            if (w.originalfilename.empty()) continue;
            // A new document's caption "NIEUW: 2" is no path.
            const std::string shown =
                starts_with(text::upper(w.originalfilename), "NIEUW: ")
                    ? w.originalfilename
                    : std::filesystem::path(w.originalfilename).filename().string();
            // An '&' of the name is shown, not taken for the access key.
            fill(text::strtran(shown, "&", "&&"),
                 "oapp.activatewindow(" + command_literal(w.name) + ")");
        }
    if (env->visi_screen_open && env->visi_screen_open())
        fill("Z&&P VISI", "oapp.visi.visischermopenen");
}

} // namespace tarnok
