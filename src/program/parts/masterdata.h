#pragma once
// The cost master data in the program: `oapp.data` made on the application object, and
// the commands of the master data bound.

#include "masterdata/forms/frmstamgegevens.h"

namespace tarnok {

class application;
struct startup_hooks;

// What a master-data window of the program is given: the data folder, the translator,
// the icon, the settings store and the main window.
stam_env master_window_env(application& app);

// Once the application object exists: makes `oapp.data` over the program's session and
// binds "oapp.data.repareren".
void register_masterdata(application& app);
// Chains register_masterdata after the forms the hooks register already.
void add_masterdata(startup_hooks& hooks);

} // namespace tarnok
