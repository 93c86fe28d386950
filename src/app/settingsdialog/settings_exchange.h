#pragma once
// The Extra menu's settings exchange: `exp_settings` writes the current user's settings to
// a settings exchange file, `imp_settings` makes a file's settings the current user's and
// re-initialises the program.

namespace tarnok {

class application;

void exp_settings(application& app);
void imp_settings(application& app);

} // namespace tarnok
