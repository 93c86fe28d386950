#pragma once
// Makes the settings dialog known to `oapp.doform` as "frmdefault", and binds the
// commands of the settings exchange (`exp_settings`, `imp_settings`).

namespace tarnok {

class application;

void register_settings_dialog(application& app);

} // namespace tarnok
