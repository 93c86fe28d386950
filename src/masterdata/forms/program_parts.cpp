/*
 * Creates the shared master-data object at start-up and binds a command that runs its repair and
 * shows the log in a modal memo. The start-up hook runs an earlier registration first, then puts
 * the object on the application and binds the command over that same object.
 */
#include "masterdata/forms/program_parts.h"

#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "app/startup/startup.h"
#include "masterdata/data.h"
#include "menus/kelm.h"
#include "window/memo/frmmemo.h"

#include <QCursor>
#include <QGuiApplication>

namespace tarnok {

namespace {

class busy_cursor
{
public:
    busy_cursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~busy_cursor() { QGuiApplication::restoreOverrideCursor(); }
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;
};

void show_repair_log(application& app, data& lookup)
{
    std::string log;
    {
        // The inner block gives back the normal cursor before the modal memo opens.
        busy_cursor busy;
        log = lookup.repareren();
        statusbarzetplaatstekst("");
    }
    // Without goKelm the repair has still run; only its log is not shown.
    if (!goKelm) return;
    memo_env env;
    env.start_folder = app.program_folder();
    if (app.vertaal)
        env.vertaal = [&app](const std::string& text) { return app.vertaal->vertalen(text); };
    frmmemo::open_modal(*goKelm, env, log, "Werkpakketten repareren", true);
}

} // namespace

void register_masterdata(application& app)
{
    // The data folder is read once, here, while extelementnr is read from the application at each
    // call, so a later change to it counts.
    auto lookup = std::make_shared<data>(
        app.session(),
        app.global ? std::filesystem::path(app.global->datadirectory) : std::filesystem::path(),
        [&app] { return app.global && app.global->extelementnr; });
    app.data = lookup;
    app.commands().bind("oapp.data.repareren",
                        [&app, lookup](const std::vector<form_argument>&) -> form_argument {
                            show_repair_log(app, *lookup);
                            return true;
                        });
}

void add_masterdata(startup_hooks& hooks)
{
    // The earlier hook moves into the new one, so chaining several parts keeps their order.
    hooks.register_forms = [before = std::move(hooks.register_forms)](application& app) {
        if (before) before(app);
        register_masterdata(app);
    };
}

} // namespace tarnok
