/*
 * Makes the master-data imports and the ERP export reachable as named commands, as a dialog form
 * and as start-up hooks. The commands and the hooks meet in the same run_ functions, which gather
 * settings from the application's globals and pass them on to the import procedures. Environments
 * are built at the moment of the call, so a changed folder or account counts from the next run.
 * Globals may be absent: the paths that need them then do nothing, while the others fall back on
 * default folders.
 */
#include "program/parts/imports.h"

#include "app/procedures/login_question.h"
#include "app/procedures/tarnokservice.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/startup/startup.h"
#include "document/backup.h"
#include "document/master_data.h"
#include "imports/erp/forms/frmkramelexport.h"
#include "imports/erp/kramel_export.h"
#include "imports/erp/kramel_import.h"
#include "imports/forms/frmimporteermisset.h"
#include "imports/forms/import_procedures.h"
#include "imports/publisher/elsevier_web.h"
#include "imports/publisher/publisher_imports.h"
#include "imports/zpcalculatie.h"
#include "menus/kelm.h"
#include "program/parts/program_proxy.h"
#include "window/memo/frmmemo.h"
#include "platform/files/folders.h"
#include "platform/xbase/session.h"

#include <QMainWindow>

#include <tuple>

namespace tarnok {

namespace {

// The lookup when the master data did not make one: it finds nothing.
master_data& lookup_of(application& app)
{
    // Static because the function returns a reference, which has to stay valid after the call.
    static neutral_master_data none;
    return app.data ? *app.data : none;
}

// The order of the values is the order of the members of import_env: session, lookup, data folder,
// temporary folder. Without globals the data folder comes from files::data_folder().
import_env env_of(application& app)
{
    return {app.session(), lookup_of(app),
            app.global ? std::filesystem::path(app.global->datadirectory) : files::data_folder(),
            files::temp_folder()};
}

void run_zpcalculatie(application& app, const std::filesystem::path& file)
{
    zpcalculatie_options o;
    o.file = file;
    // Without globals the calculator folder keeps the default of the options, and the import still
    // runs.
    if (app.global) o.calculatordirectory = app.global->calculatordirectory;
    imp_zpcalculatie(env_of(app), o);
}

kramel_settings kramel_of(const rawglobals& g)
{
    kramel_settings k;
    k.host = g.sap_ftpadres;
    k.user = g.sap_ftpgebruiker;
    k.password = g.sap_ftpwachtwoord;
    k.password_unreadable = g.sap_ftpwachtwoord_unreadable;
    k.require_tls = g.sap_ftptls;
    k.article_folder = g.sap_ftpdir;
    k.exchange_folder = g.xml_ftpdir;
    k.local_folder = g.sap_ftpdoel;
    k.calculatordirectory = g.calculatordirectory;
    return k;
}

// Before the start opens the master tables (IMP_SAP) the link opens the three it rewrites
// itself, and closes them again afterwards.
void run_kramel(application& app, bool script)
{
    if (!app.global) return;
    xbase::session& s = app.session();
    const std::filesystem::path data = app.global->datadirectory;
    // Remembers just the aliases opened here. If "pm" was open already, the list becomes "tari"
    // and "calcsets", and "pm" is still open for its owner afterwards.
    std::vector<std::string> opened;
    for (const auto& [file, alias, order] : {std::tuple{"_element.dbf", "tari", "tari_n"},
                                             std::tuple{"_koppeling.dbf", "pm", "pmn"},
                                             std::tuple{"calcsets.dbf", "calcsets", "nummer"}}) {
        if (s.used(alias)) continue;
        // The order is set only on tables opened here; one that was already open keeps the order
        // its user chose.
        s.open(data / file, alias).set_order(order);
        opened.emplace_back(alias);
    }
    imp_kramel(env_of(app), kramel_of(*app.global), script);
    // The alias is tested again because the import may have closed the table itself in the
    // meantime.
    for (const std::string& alias : opened)
        if (s.used(alias)) s.close(alias);
}

// The export of the active document window, whose memo window shows the check log.
void run_kramel_export(application& app)
{
    auto* w = dynamic_cast<backup_host*>(app.getactivebestek());
    // Three conditions must hold: the active window can act as a backup host, globals exist, and
    // the window's own table is still open in its session. Otherwise the command ends without a
    // message.
    if (!w || !app.global || !w->session().used(w->name())) return;
    const rawglobals& g = *app.global;
    kramel_export_settings k;
    k.host = g.sap_ftpadres;
    k.user = g.sap_ftpgebruiker;
    k.password = g.sap_ftpwachtwoord;
    k.password_unreadable = g.sap_ftpwachtwoord_unreadable;
    k.require_tls = g.sap_ftptls;
    k.sap_folder = g.sap_ftpdir;
    k.bw_folder = g.zp_ftpdir;
    k.temp_folder = files::temp_folder();
    // The lookup is optional here and goes in as a plain pointer, null without master data, unlike
    // lookup_of, which puts a neutral object in its place.
    k.data = app.data ? app.data.get() : nullptr;
    QWidget* parent = &app.mainwindow();
    k.memo = [](const std::string& log) {
        // The log is shown only when the menu object exists, since the memo window is built on it.
        if (!goKelm) return;
        memo_env env;
        env.start_folder = std::filesystem::current_path();
        frmmemo::open_modal(*goKelm, env, log, "Tavrik-elementen exporteren", true);
    };
    k.choose = [parent](int stored) { return frmkramelexport::run(stored, parent); };
    exp_kramel(*w, k);
}

// The web import's account, proxy and folders, read when it starts.
elsevierweb_settings elsevierweb_of(application& app)
{
    elsevierweb_settings w;
    // Dereferenced without a test, so callers check app.global first, as modules_of does. The
    // closures below keep this reference and need the globals to exist when they run.
    rawglobals& g = *app.global;
    w.webservice = g.reedwebservice;
    w.name = g.reedname;
    w.password = g.reedpassword;
    const std::string icons = (app.program_folder() / "icons").string();
    // The icon folder is captured as a text of its own, so the closure does not depend on this
    // function's locals.
    w.log_in = [icons](const std::string& name, const std::string& password,
                       const std::string& caption) {
        return frmdrawinloggen(name, password, caption, icons);
    };
    w.store_account = [&app, &g](const std::string& name, const std::string& password) {
        // The globals are updated first, so the new account holds for the rest of the session even
        // when there is no settings store to keep it.
        g.reedname = name;
        g.reedpassword = password;
        if (!app.settings) return;
        app.settings->setdefaultvalue("reedname", xbase::value(name));
        app.settings->setdefaultvalue("reedpassword", xbase::value(password));
    };
    w.request_options = [&g] { return program_request_options(g); };
    w.temp_folder = files::temp_folder();
    return w;
}

import_modules modules_of(application& app)
{
    // Passes a function instead of a finished environment, so that each module can ask for the
    // state of the moment it runs.
    import_modules m = modules_over([&app] { return env_of(app); });
    m["imp_elsevierweb"] = [&app](double set) {
        if (app.global) imp_elsevierweb(env_of(app), elsevierweb_of(app), set);
    };
    return m;
}

} // namespace

void register_imports(application& app)
{
    app.commands().bind("imp_zpcalculatie", [&app](const std::vector<form_argument>& args) {
        run_zpcalculatie(app, commandbar::text_argument(args, 0));
        return form_argument(std::string());
    });
    app.commands().bind("imp_kramel", [&app](const std::vector<form_argument>& args) {
        // The first argument decides the script flag; the start-up hook further down passes true
        // instead.
        run_kramel(app, commandbar::logical_argument(args, 0));
        return form_argument(std::string());
    });
    app.commands().bind("exp_kramel", [&app](const std::vector<form_argument>&) {
        run_kramel_export(app);
        return form_argument(std::string());
    });
    // Nothing in the menus starts it; its caller names the set.
    app.commands().bind("imp_mis", [&app](const std::vector<form_argument>& args) {
        return form_argument(imp_mis(env_of(app), commandbar::number_argument(args, 0)));
    });
    app.register_form("frmimporteermisset",
                      [&app](const std::vector<form_argument>& args) -> QWidget* {
                          xbase::table* sets = app.session().find("calcsets");
                          // Without an open "calcsets" table there is no set to import into, so
                          // the dialog is not shown.
                          if (!sets) return nullptr;
                          frmimporteermisset::run(*sets, commandbar::text_argument(args, 0),
                                                  modules_of(app), &app.mainwindow());
                          // The dialog has already run by now, so there is no window to hand to
                          // the form manager.
                          return nullptr;
                      });
}

void add_imports(startup_hooks& hooks)
{
    // The earlier registration is moved into the closure before the member is assigned, so the
    // chain keeps it: with A registered before, the start runs A and then register_imports. The
    // test covers the case of nothing registered earlier.
    hooks.register_forms = [before = std::move(hooks.register_forms)](application& app) {
        if (before) before(app);
        register_imports(app);
    };
    hooks.imp_zpcalculatie = [](application& app, const std::filesystem::path& file) {
        run_zpcalculatie(app, file);
    };
    // The start passes true for the script flag, where the command takes it from its argument.
    hooks.imp_kramel = [](application& app) { run_kramel(app, true); };
}

} // namespace tarnok
