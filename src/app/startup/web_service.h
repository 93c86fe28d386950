#pragma once
// The web-service client as the program makes it: its settings from the INI file and the
// global settings, its addresses opened by the desktop or the help window, the update
// checks with the release-notes window, and the commands the Help menu's items run
// ("oapp.tarnokservice.wiki", ".forum", ".updatenotes", ".checkupdate(.f.)", "shellexec",
// the info and remote-support windows, the support views of the tables).

#include "app/procedures/tarnokservice.h"
#include "app/procedures/update_checks.h"
#include "menus/help_menu.h"

namespace tarnok {

class application;

// [tarnokservice] wsdl, wiki and forum of the INI file; proxy, consent, modules and
// components of the global settings; the connection state of the machine.
tarnokservice_settings service_settings(application& a);

// `checkupdate`'s context: the question with notes in `frmreleasenotes`, without them in
// the question box; installers verified and started by the install procedure.
update_check_context update_context(application& a, bool periodic);

// Binds the service's and the Help menu's commands on the application's command table,
// and registers `frmwiki` (modeless), `frmhulpopafstand` (modal) and `frmsplash` (the info
// window with argument 1) with the form manager.
void bind_service_commands(application& a);

// The Help menu as this installation has it: the roles of the global settings, the
// switches [diversen] tabellen and debug, the web site [tarnokservice] web, and whether
// the service client can be made (asked when the menu is built).
help_menu_env help_menu_of(application& a);

} // namespace tarnok
