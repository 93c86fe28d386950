/*
 * Fills the Help pad from a settings struct that is stored at registration and read back when the
 * builder runs the part for pad 7. Conditions decide which items are added at all, so a later
 * change of a setting leaves the menu as it was built. Each item carries its action as command
 * text; files and web addresses go into a shellexec command with quoted arguments.
 */
#include "menus/help_menu.h"

#include "platform/files/lookup.h"
#include "platform/text/strings.h"

#include <filesystem>

namespace tarnok {

namespace {

constexpr int help_pad = 7;
constexpr const char* erp_manual = "vorad gebruiksinstructie.doc";

std::string open_command(const std::string& file, const std::string& folder = {})
{
    // With a folder the command gets four arguments, the third an empty string: a.doc in C:\p
    // gives shellexec('Open', 'a.doc', '', 'C:\p').
    std::string c = "shellexec('Open', " + command_literal(file);
    if (!folder.empty()) c += ", '', " + command_literal(folder);
    return c + ")";
}

} // namespace

bool is_web_address(const std::string& address)
{
    const std::string a = text::lower(address);
    return a.starts_with("https://") || a.starts_with("http://");
}

void add_help_menu(kelm& k, help_menu_env env)
{
    k.set_part_state(help_pad, std::make_shared<help_menu_env>(std::move(env)));
    k.add_menu_part(help_pad, [](kelm& k) {
        if (auto env = std::static_pointer_cast<help_menu_env>(k.part_state(help_pad)))
            menu_help(k, *env);
    });
}

void menu_help(kelm& k, const help_menu_env& env)
{
    auto add = [&](menubar_args a) { k.createmenubar(help_pad, std::move(a)); };
    add({.name = "mnuRawHelp",
         .caption = "Z&&P Tarnok Help",
         .shortcut = "F1",
         .picture = "icons\\kelm_help2.bmp",
         .command = "oapp.tarnokservice.wiki"});
    if (env.issap && !env.program_folder.empty())
        if (const auto manual =
                files::find_nocase(std::filesystem::path(env.program_folder) / erp_manual))
            add({.name = "mnuKramel",
                 .caption = "VORAD gebruiksinstructie",
                 .command = open_command(manual->filename().string(), env.program_folder)});
    // The item is added in any case; an address of another kind leaves its command empty.
    add({.name = "mnuWeb",
         .caption = "Zandrel && Pormis op het web",
         .picture = "icons\\kelm_Internet.bmp",
         .command = is_web_address(env.web_address) ? open_command(env.web_address) : "",
         .begin_group = true});
    // Asked once for both items below; an unset callback counts as no.
    const bool soap = env.checksoap && env.checksoap();
    if (env.isbeheerder && soap)
        add({.name = "mnuUpdate",
             .caption = "Controle op updates...",
             .picture = "icons\\updates.ico",
             .command = "oapp.tarnokservice.checkupdate(.f.)"});
    if (soap)
        add({.name = "mnuNotes",
             .caption = "Release notes",
             .command = "oapp.tarnokservice.updatenotes"});
    add({.name = "mnuTeamViewer",
         .caption = "Hulp op afstand...",
         .command = "oapp.doform('frmhulpopafstand')"});
    add({.name = "mnuInfo",
         .caption = "Info",
         .command = "oapp.doform('frmsplash', 1)",
         .begin_group = true});
    // The debug switch alone shows nothing: its item lies behind this return.
    if (!env.tabellen) return;
    add({.name = "mnuTabellen2",
         .caption = "Onderwaterscherm",
         .command = "oapp.onderwaterscherm(2)",
         .begin_group = true});
    add({.name = "mnuTabellen1",
         .caption = "Onderwaterscherm Admi",
         .command = "oapp.onderwaterscherm(1)"});
    if (env.debug)
        add({.name = "mnuTabellen0", .caption = "Tabellen", .command = "oapp.show_work_areas()"});
}

} // namespace tarnok
