/*
 * Connects the explorer window to the application: two form names open the same window type, with
 * or without the main window as its second argument, and two shortcuts call `tooncatalogus`.
 * `add_explorer` hangs this registration behind whatever the startup hooks already register. The
 * window gets its surroundings as an environment of references and callbacks built in
 * `open_explorer`.
 */
#include "explorer/program_parts.h"

#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/main_window_services.h"
#include "app/startup/startup.h"
#include "document/master_data.h"
#include "explorer/catalogus.h"
#include "platform/text/number.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QShortcut>

namespace tarnok {

namespace {

// Keeps positions: an argument that is neither text nor number becomes an empty string instead of
// being left out.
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

QWidget* open_explorer(application& app, const std::vector<form_argument>& args, bool outside)
{
    if (!app.global) return nullptr;
    // Stands in when the application has no master data; being static, it still exists after this
    // call returns.
    static neutral_master_data nothing;
    explorer_env env{app.session(), *app.global, app.data ? *app.data : nothing,
                     app.global->datadirectory, app.program_folder() / "icons"};
    // The callbacks hold `app` by reference and ask it at the time of the call, so they follow
    // later changes and `app` must outlive the window.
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
    auto* w = new catalogus(std::move(env), outside ? nullptr : &app.mainwindow());
    // A window whose `Init` fails is deleted here, and the caller gets nullptr.
    if (!w->Init(texts_of(args))) {
        delete w;
        return nullptr;
    }
    return w;
}

} // namespace

void register_explorer(application& app)
{
    app.register_form("catalogus", [&app](const std::vector<form_argument>& args) {
        return open_explorer(app, args, false);
    });
    app.register_form("catalogustop", [&app](const std::vector<form_argument>& args) {
        return open_explorer(app, args, true);
    });
    // The menu items that show these keys only show them; the keys act here.
    auto* explorer = new QShortcut(QKeySequence("Ctrl+F3"), &app.mainwindow());
    // Lets the key work from any window of the application, not just the main window.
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
    // The earlier hook is moved into the closure before the member is overwritten. It runs first,
    // and an empty one is skipped.
    hooks.register_forms = [before = std::move(hooks.register_forms)](application& app) {
        if (before) before(app);
        register_explorer(app);
    };
}

} // namespace tarnok
