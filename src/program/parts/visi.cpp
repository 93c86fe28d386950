#include "program/parts/visi.h"

#include "app/procedures/questions.h"
#include "app/procedures/tarnokservice.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/startup/startup.h"
#include "visi/forms/frmreed.h"
#include "window/frmbestek.h"

#include <QMainWindow>

namespace tarnok {

namespace {

frmreed_env reed_env(application& app)
{
    frmreed_env env;
    rawglobals& g = *app.global;
    env.account = [&g] { return std::pair{g.reedname, g.reedpassword}; };
    env.store_account = [&app, &g](const std::string& name, const std::string& password) {
        g.reedname = name;
        g.reedpassword = password;
        if (!app.settings) return;
        app.settings->setdefaultvalue("reedname", xbase::value(name));
        app.settings->setdefaultvalue("reedpassword", xbase::value(password));
    };
    env.url = g.reedurl;
    env.webservice = g.reedwebservice;
    env.request_options = [&g](bool automatic) {
        proxy_settings p{g.proxy == 1, g.proxyauto, g.proxyserver, g.proxyname,
                         [&g] { return g.proxypassword; }};
        return request_options(p, automatic);
    };
    env.take_over = [&app](const std::string& xml) -> std::optional<std::string> {
        auto* w = dynamic_cast<frmbestek*>(app.getactivebestek());
        if (!w) return std::nullopt;
        return w->reedovernemen(xml);
    };
    env.document_frame = [&app] {
        QWidget* w = app.getactivebestek();
        return w ? w->frameGeometry() : QRect();
    };
    env.status = [](const std::string& text) { zetmessage(text); };
    env.icons_folder = (app.program_folder() / "icons").string();
    env.main_window = &app.mainwindow();
    return env;
}

} // namespace

void register_visi(application& app)
{
    app.register_form("frmreed", [&app](const std::vector<form_argument>&) -> QWidget* {
        if (!app.global) return nullptr;
        return frmreed::open(reed_env(app));
    });
}

void add_visi(startup_hooks& hooks)
{
    hooks.register_forms = [before = std::move(hooks.register_forms)](application& app) {
        if (before) before(app);
        register_visi(app);
    };
}

} // namespace tarnok
