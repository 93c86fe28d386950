#pragma once
// The cost master data in the program: `oapp.data` made on the application object, and
// the commands of the master data bound.

namespace tarnok {

class application;
struct startup_hooks;

// Once the application object exists: makes `oapp.data` over the program's session and
// binds "oapp.data.repareren".
void register_masterdata(application& app);
// Chains register_masterdata after the forms the hooks register already.
void add_masterdata(startup_hooks& hooks);

} // namespace tarnok
