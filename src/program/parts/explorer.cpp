/*
 * Hooks the explorer window into the application through two forms that open it, two pickers that
 * run it modally and hand back a code, and two function keys. add_explorer wraps the start-up's
 * form registration; when that runs, register_explorer installs closures that hold a reference to
 * the application, so the application must outlive them. Forms and pickers alike build a fresh
 * environment with make_env and then call Init, and a false result from Init ends the attempt.
 */
#include "program/parts/explorer.h"

#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "app/startup/startup.h"
#include "document/explorer_pickers.h"
#include "document/master_data.h"
#include "explorer/catalogus.h"
#include "explorer/document_copy.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QEventLoop>

#include <QKeySequence>
#include <QMainWindow>
#include <QShortcut>

namespace tarnok {

namespace {

// Gives one entry for each argument, in order, so positions keep their meaning: a text, a logical
// and a number give three entries, the middle one empty and the number still at index 2.
std::vector<std::string> texts_of(const std::vector<form_argument>& args)
{
    std::vector<std::string> out;
    for (const form_argument& a : args) {
        if (const auto* s = std::get_if<std::string>(&a))
            out.push_back(*s);
        else if (const auto* n = std::get_if<double>(&a))
            out.push_back(text::str(*n, 10));
        else
            out.emplace_back();
    }
    return out;
}

explorer_env make_env(application& app)
{
    // Static, so that a reference to it stays valid after this function returns. app.global is
    // dereferenced just below, which is why both callers test it first.
    static neutral_master_data nothing;
    explorer_env env{app.session(), *app.global, app.data ? *app.data : nothing,
                     app.global->datadirectory, app.program_folder() / "icons"};
    env.active_document = [&app] { return app.getactivebestek(); };
    env.open_windows = [&app] {
        std::vector<QWidget*> out;
        for (const auto& row : app.forms)
            if (row.form) out.push_back(row.form);
        return out;
    };
    env.ini = [](const std::string& key) { return leesrawini("verkenner", key); };
    env.store_setting = [&app](const std::string& key, double value) {
        if (app.settings) app.settings->setdefaultvalue(key, xbase::value(value));
    };
    env.noactivatecat = &app.noactivatecat;
    env.settings = app.settings.get();
    env.main_window = &app.mainwindow();
    return env;
}

QWidget* open_explorer(application& app, const std::vector<form_argument>& args, bool outside)
{
    if (!app.global) return nullptr;
    auto* w = new catalogus(make_env(app), outside ? nullptr : &app.mainwindow());
    // When Init refuses, the window is freed here and the caller gets null; otherwise the pointer
    // passes to the caller.
    if (!w->Init(texts_of(args))) {
        delete w;
        return nullptr;
    }
    return w;
}

// The picker runs modally until OK or Cancel closes it.
std::string run_picker(application& app, catalogus::picker kind, std::vector<std::string> params)
{
    if (!app.global) return {};
    catalogus w(make_env(app), &app.mainwindow());
    auto* explorer = dynamic_cast<catalogus*>(app.isformactive("_catalogus"));
    w.make_picker(kind, nullptr);
    // The tree picker derives its parameters from the given ones, and must do so before Init reads
    // them.
    if (kind == catalogus::picker::tree) params = w.picker_parameters(params);
    if (!w.Init(params)) return {};
    // The size test comes first because params[1] exists only from two parameters on. The
    // comparison ignores case, so "CAT" also changes the title.
    if (kind == catalogus::picker::modal && params.size() >= 2 && text::lower(params[1]) == "cat")
        w.setWindowTitle("Verkenner - Hoofdcode selecteren");
    w.lookup();
    w.take_place_of(explorer);
    QEventLoop loop;
    // Set before the loop starts: this callback is what ends exec, and hoofdcode_ is read only
    // after that.
    w.closed = [&loop] { loop.quit(); };
    w.show();
    loop.exec();
    return w.hoofdcode_;
}

} // namespace

void register_explorer(application& app)
{
    set_explorer_pickers(
        [&app](const std::vector<std::string>& p) {
            return run_picker(app, catalogus::picker::modal, p);
        },
        [&app](const std::vector<std::string>& p) {
            return run_picker(app, catalogus::picker::tree, p);
        });
    app.explorer_settings_changed = [&app] {
        if (auto* w = dynamic_cast<catalogus*>(app.isformactive("_catalogus")))
            w->follow_settings();
    };
    app.register_form("catalogus", [&app](const std::vector<form_argument>& args) {
        return open_explorer(app, args, false);
    });
    app.register_form("catalogustop", [&app](const std::vector<form_argument>& args) {
        return open_explorer(app, args, true);
    });
    // The menu items that show these keys only show them; the keys act here.
    auto* explorer = new QShortcut(QKeySequence("Ctrl+F3"), &app.mainwindow());
    // With the application context the key also works while another window of the program is
    // active, such as an explorer opened without a parent.
    explorer->setContext(Qt::ApplicationShortcut);
    QObject::connect(explorer, &QShortcut::activated, &app.mainwindow(),
                     [&app] { tooncatalogus(app); });
    auto* tariffs = new QShortcut(QKeySequence("Shift+F3"), &app.mainwindow());
    tariffs->setContext(Qt::ApplicationShortcut);
    QObject::connect(tariffs, &QShortcut::activated, &app.mainwindow(),
                     [&app] { tooncatalogus(app, "tarievenlijst"); });
}

void add_explorer(startup_hooks& hooks)
{
    hooks.register_forms = [before = std::move(hooks.register_forms)](application& app) {
        if (before) before(app);
        // The copies of a run that ended without closing its explorer.
        remove_orphaned_document_copies();
        register_explorer(app);
    };
}

} // namespace tarnok
