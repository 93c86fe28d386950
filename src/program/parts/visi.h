#pragma once
// The online services' place in the program: the form "frmreed" of the application's form
// list, on the active document window's calculation.

namespace tarnok {

class application;
struct startup_hooks;

void register_visi(application& app);
// Adds the registration to the start-up's form registration.
void add_visi(startup_hooks& hooks);

} // namespace tarnok
