#pragma once
// The explorer's place in the program: the forms "catalogus" and "catalogustop" (the
// explorer outside the main window) of the application's form list.

namespace tarnok {

class application;
struct startup_hooks;

void register_explorer(application& app);
// Adds the registration to the start-up's form registration.
void add_explorer(startup_hooks& hooks);

} // namespace tarnok
