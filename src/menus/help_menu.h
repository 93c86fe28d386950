#pragma once
// The Help menu (pad 7, "Help"): online help, the maker's web site, the update check, the
// release notes, remote support, the info window and, on request, the support views of
// the tables. Built once; its conditions are read at that moment only, and it has no
// refresh.

#include "menus/kelm.h"

#include <functional>
#include <string>

namespace tarnok {

// What the Help menu reads of the program when it is built.
struct help_menu_env
{
    bool isbeheerder = false;
    bool issap = false;
    bool tabellen = false; // the installation's support switches, [diversen] tabellen
    bool debug = false;    // and debug
    // The program folder, where the user manual of the ERP link is looked for.
    std::string program_folder;
    // The maker's web site; an address that is not http(s) opens nothing.
    std::string web_address;
    // Whether the web-service client can be made; asked once, before the update item.
    std::function<bool()> checksoap;
};

// An http or https address: the only kind the web site's item and window open.
bool is_web_address(const std::string& address);

// Registers the menu as the menu part of pad 7; the builder keeps the env.
void add_help_menu(kelm& k, help_menu_env env);

// Adds the items to pad 7 as the env says (what the menu part runs).
void menu_help(kelm& k, const help_menu_env& env);

} // namespace tarnok
