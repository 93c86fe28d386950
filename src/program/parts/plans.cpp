/*
 * Registers the inspection-plan windows and the risk library with the form manager, and binds the
 * command that starts the latter. All three windows get their environment from master_window_env
 * and their printing from print_master_list. The plan windows share one template that first checks
 * for their two tables, while the risk library has a factory of its own with extra settings.
 */
#include "program/parts/plans.h"

#include "app/procedures/questions.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/startup/startup.h"
#include "program/parts/masterdata.h"
#include "program/parts/print_dialog.h"
#include "menus/kelm.h"
#include "app/shell/main_window_services.h"
#include "plans/forms/frmkeuringsplan.h"
#include "plans/forms/frmvgplan.h"
#include "platform/files/folders.h"

#include <QMainWindow>

#include <filesystem>

namespace tarnok {

namespace {

template <class window>
void register_plan_window(application& app, const char* form, const char* lines, const char* links)
{
    // The table names are captured as bare pointers, so callers must pass texts that live on, such
    // as string literals.
    app.register_form(form, [&app, lines, links](const std::vector<form_argument>&) -> QWidget* {
        const stam_env env = master_window_env(app);
        // Checks the lines table first and then the links: for "plandir" and "plandirh" the files
        // are plandir.dbf and plandirh.dbf in the data folder. The first one missing is reported
        // and ends the attempt.
        for (const char* stem : {lines, links})
            if (!std::filesystem::exists(env.data_folder / (std::string(stem) + ".dbf"))) {
                xakkoord("De tabel " + std::string(stem) + " ontbreekt in de datamap.",
                         "Keuringsplan", 48);
                return nullptr;
            }
        if (!goKelm) return nullptr;
        auto* w = new window(*goKelm, env);
        // Assigned before Init, so the callback is in place whatever Init sets going.
        w->maakrapportbasis = [&app](const std::string& report) { print_master_list(app, report); };
        w->Init();
        return w;
    });
}

void register_risk_library(application& app)
{
    app.register_form("frmvgplan3", [&app](const std::vector<form_argument>& args) -> QWidget* {
        if (!goKelm) return nullptr;
        vgplan_env extra;
        extra.globals = app.global.get();
        extra.icons_folder = app.program_folder() / "icons";
        std::error_code e;
        // The error-code form of exists does not throw: a folder that cannot be read simply counts
        // as the file being absent.
        extra.outside = std::filesystem::exists(files::temp_folder() / "Aboma.raw", e);
        auto* w = new frmVGPlan(*goKelm, master_window_env(app), extra,
                                commandbar::logical_argument(args, 0));
        w->maakrapportbasis = [&app](const std::string& report) { print_master_list(app, report); };
        w->Init();
        return w;
    });
    app.commands().bind("oapp.startstamvgplan", [&app](const std::vector<form_argument>& a) {
        startstamvgplan(app, commandbar::logical_argument(a, 0));
        return form_argument(true);
    });
}

} // namespace

void register_plans(application& app)
{
    register_risk_library(app);
    register_plan_window<frmkeuringsplandirectie>(app, "frmkeuringsplandirectie", "plandir",
                                                  "plandirh");
    register_plan_window<frmkeuringsplanopzichter>(app, "frmkeuringsplanopzichter", "planopz",
                                                   "planopzh");
}

void add_plans(startup_hooks& hooks)
{
    // Whatever was registered before runs first, and the test allows for an empty chain.
    hooks.register_forms = [before = std::move(hooks.register_forms)](application& app) {
        if (before) before(app);
        register_plans(app);
    };
}

} // namespace tarnok
