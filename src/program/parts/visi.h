#pragma once
// The online services' place in the program: the form "frmreed" of the application's form
// list, on the active document window's calculation, and the VISI client with its
// commands.

#include <memory>

namespace tarnok {

class application;
class visi_service;
struct startup_hooks;

// The VISI client `oapp.visi` over the program's settings, dialogs and document windows.
std::unique_ptr<visi_service> make_visi(application& app);
void register_visi(application& app);
// Adds the registration to the start-up's form registration.
void add_visi(startup_hooks& hooks);

} // namespace tarnok
