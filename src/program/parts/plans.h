#pragma once
// The plans in the program: the inspection-plan master-data windows registered with
// the form manager under the names the master-data menu opens.

namespace tarnok {

class application;
struct startup_hooks;

void register_plans(application& app);
// Chains register_plans after the forms the hooks register already.
void add_plans(startup_hooks& hooks);

} // namespace tarnok
