/*
 * Connects the estimate readers and writers to the application object. Registration hands over
 * functions instead of values, and the settings and context functions build a fresh struct from
 * the application when called. Those structs hold pointers and references into the application and
 * the window, so they must not outlive either.
 */
#include "exchange/forms/application_estimates.h"

#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "document/backup.h"
#include "settings_store/settings_store.h"

namespace tarnok {

estimates::estimate_settings estimate_settings_of(application& app)
{
    estimates::estimate_settings s;
    s.ini = [](std::string_view section, std::string_view key) {
        return leesrawini(section, key);
    };
    // Without globals the struct keeps its own defaults, such as 5 production decimals and no undo
    // switch.
    if (rawglobals* g = app.global.get()) {
        // The address, not the value, so that undo_off can change the program's own flag and
        // restore it.
        s.isundo = &g->isundo;
        s.ishoeveelhedenonderbouwing3cijfers = g->ishoeveelhedenonderbouwing3cijfers;
        s.decimalenproductie = g->decimalenproductie;
    }
    s.data = app.data.get();
    return s;
}

estimates::bill_context bill_context_of(application& app, backup_host& window)
{
    estimates::bill_context c;
    c.choose_mother = [&window] { return window.frmcommondialog(15, {}); };
    c.remember_mother = [&app](const std::string& path) {
        // The running value and the stored user setting are updated independently; one may be
        // absent.
        if (app.global) app.global->moederbestekravendul = path;
        if (app.settings)
            app.settings->setdefaultvalue("moederbestekravendul", xbase::value(path));
    };
    if (rawglobals* g = app.global.get()) {
        c.defaultcode_aanw = g->defaultcode_aanw;
        c.isundo = &g->isundo;
    }
    return c;
}

void register_estimate_formats_of(
    application& app, decltype(estimates::estimate_formats_setup::after_calc) after_calc)
{
    estimates::estimate_formats_setup estimate;
    estimate.settings = [&app] { return estimate_settings_of(app); };
    estimate.bills = [&app](backup_host& host) { return bill_context_of(app, host); };
    estimate.after_calc = std::move(after_calc);
    estimates::register_estimate_formats(std::move(estimate));
}

} // namespace tarnok
