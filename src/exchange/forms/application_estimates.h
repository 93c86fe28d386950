#pragma once
// The estimate formats of this library as the program enters them: their settings and the
// bill import's context read from the application object at every call, so that a changed
// INI file or user setting counts. The document window hands in its `after_calc`.

#include "exchange/bill_reader.h"
#include "exchange/estimate_formats.h"
#include "exchange/estimate_frame.h"

namespace tarnok {

class application;
class backup_host;

// The estimate writers' settings: the INI file, the user's quantity decimals, the
// program's production decimals and its master data.
estimates::estimate_settings estimate_settings_of(application& app);
// The bill import's context on `window`: its mother-bestek dialog, the remembered choice,
// the default settlement code and the undo switch.
estimates::bill_context bill_context_of(application& app, backup_host& window);

// `exp_cuf`, `imp_d83`, `exp_d84` and `imp_ravendul` entered with the settings and context
// above; `after_calc` hands a step to the opening window, which runs it once its engine is
// made.
void register_estimate_formats_of(
    application& app, decltype(estimates::estimate_formats_setup::after_calc) after_calc);

} // namespace tarnok
