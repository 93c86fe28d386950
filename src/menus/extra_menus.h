#pragma once
// The master-data menu (pad 5, "Stamgegevens") and the Extra menu (pad 10, "Extra"). Both
// are built once, their conditions read at that moment only; the Extra menu's refresh
// follows every show or hide of the document pads.

#include "menus/kelm.h"

#include <functional>
#include <string>

namespace tarnok {

// What the master-data menu reads of the program when it is built.
struct stamgegevens_menu_env
{
    bool levprijzen = false;    // supplier prices held per element
    bool isbeheerder = false;   // administrator
    bool isregistratie = false; // the data folder holds the registration forms table
    bool issap = false;
    // The data folder, where the tables that decide items are looked for.
    std::string data_folder{};
};

// What the Extra menu reads of the program when it is built, and asks at each refresh.
struct extra_menu_env
{
    bool isrvld = false, issap = false, isbeheerder = false;
    std::string progparameter{}; // the start argument
    bool debug = false;          // the installation's [diversen] debug
    // True when a document window is the active form and no modal form is open.
    std::function<bool()> document_active{};
};

// Register the menus as the menu parts of pads 5 and 10 (pad 5 is made only for users who
// may modify master data); the builder keeps the envs. The Extra menu adds its refresh.
void add_stamgegevens_menu(kelm& k, stamgegevens_menu_env env);
void add_extra_menu(kelm& k, extra_menu_env env);

void menu_stamgegevens(kelm& k, const stamgegevens_menu_env& env);
// init true builds pad 10; false refreshes the states that follow the document windows.
void menu_extra(kelm& k, bool init, const extra_menu_env& env);

} // namespace tarnok
