#pragma once
// Makes the settings dialog known to `oapp.doform` as "frmdefault".

namespace tarnok {

class application;

void register_settings_dialog(application& app);

} // namespace tarnok
