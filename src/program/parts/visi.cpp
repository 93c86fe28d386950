/*
 * Gives the VISI client and the form "frmreed" their access to the program through structs of
 * callbacks, so neither holds the application itself. add_visi hooks make_visi and register_visi
 * into the start-up; the first builds the client over visi_client_env, the second binds the menu
 * commands and registers the form. The callbacks look up the active document window, the settings
 * and goKelm when they are called, because these change or may be absent while the client lives.
 * Most of them capture the application by reference, so it has to outlive the client and its
 * windows.
 */
#include "program/parts/visi.h"

#include "app/procedures/login_question.h"
#include "app/procedures/questions.h"
#include "app/procedures/tarnokservice.h"
#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/startup/startup.h"
#include "grid/document_window.h"
#include "menus/kelm.h"
#include "menus/visi_menu.h"
#include "platform/files/folders.h"
#include "platform/printsurface/printing.h"
#include "program/parts/program_proxy.h"
#include "visi/forms/frmreed.h"
#include "visi/forms/visi_shell.h"
#include "visi/forms/visi_windows.h"
#include "visi/forms/visischerm.h"
#include "visi/visikop.h"
#include "window/frmbestek.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace tarnok {

namespace {

// Dereferences app.global without a test; the form's registration checks it first. The account and
// the request options are read from the globals at each call, so an account stored from the form
// is the one the next call gets.
frmreed_env reed_env(application& app)
{
    frmreed_env env;
    rawglobals& g = *app.global;
    env.account = [&g] { return std::pair{g.reedname, g.reedpassword}; };
    // The globals are set before the settings are tested, so the new account works for this run
    // even when there are no settings to keep it in.
    env.store_account = [&app, &g](const std::string& name, const std::string& password) {
        g.reedname = name;
        g.reedpassword = password;
        if (!app.settings) return;
        app.settings->setdefaultvalue("reedname", xbase::value(name));
        app.settings->setdefaultvalue("reedpassword", xbase::value(password));
    };
    env.url = g.reedurl;
    env.webservice = g.reedwebservice;
    env.request_options = [&g](bool automatic) { return program_request_options(g, automatic); };
    // The target is the window active at the moment of taking over, not the one active when the
    // form opened. An empty optional means that no document window was active, which differs from
    // a text returned by reedovernemen.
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

// The document window as the client stores it: its value table is built from the window's
// table, figures, engine and administration.
// The VISI screen in the document area beside the document windows; its frame gets the
// activation events, as a document window's does.
visischerm* make_screen(application& app, visi& client, std::function<void()> closed)
{
    visischerm_env e;
    e.session = &app.session();
    e.toolbar = [](bool enabled, const std::string& transaction) {
        if (goKelm) toolbar_visi(*goKelm, false, enabled, transaction);
    };
    e.plaatstoolbars = [] {
        if (goKelm) goKelm->plaatstoolbars();
    };
    e.menusvisible = [](bool visible) {
        if (goKelm) goKelm->menusvisible(visible);
    };
    e.documents_open = [&app] {
        for (const auto& row : app.forms)
            if (row.form && application::is_document(row.form)) return true;
        return false;
    };
    e.open_file = [&app](const std::string& file) { app.doform("bestek1", {file}); };
    // Only a failed print gives the message; the other outcomes pass without one.
    e.printer = [&app](const std::string& title, const std::string& text) {
        if (printsurface::print_document(visi_report_pages(title, text), {}, &app.mainwindow()) ==
            printsurface::print_outcome::failed)
            xakkoord("Printer is niet beschikbaar.", "Afdrukken", 48);
    };
    e.schema = files::data_folder() / "visi" / "message_type.xsd";
    e.closed = std::move(closed);
    auto* screen = new visischerm(client, std::move(e));
    // Without a document area the screen becomes a window of its own. No frame then reports
    // activation, so Activate is called by hand once it is shown.
    auto* area = qobject_cast<QMdiArea*>(app.mainwindow().centralWidget());
    if (!area) {
        screen->show();
        screen->Activate();
        return screen;
    }
    QMdiSubWindow* sub = area->addSubWindow(screen);
    // Closing the frame deletes it together with the screen inside it, so the returned pointer is
    // valid only until then.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Connected before showMaximized, so that the first activation reaches the screen too. The
    // screen is the context object, which ends the connection when it is destroyed.
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, screen,
                     [screen](Qt::WindowStates before, Qt::WindowStates now) {
                         // The signal also comes for maximising and minimising, so only a change
                         // of the active bit counts. Going from active to active and maximised
                         // gives was and is both true, and neither method is called.
                         const bool was = before & Qt::WindowActive;
                         const bool is = now & Qt::WindowActive;
                         if (was && !is) screen->Deactivate();
                         if (is && !was) screen->Activate();
                     });
    sub->showMaximized();
    return screen;
}

} // namespace

// The result points into the window and its callbacks hold references to it, so it may not be kept
// after the window has closed.
visi_document visi_document_of(application& app, frmbestek& w)
{
    visi_document d{&w.visilocals, w.originalfilename(), [&w] { return w.keep_view_for_store(); }};
    d.window = &w;
    d.koppeltabel = [&app, &w](const std::filesystem::path& temp) {
        document_window& g = w.grid();
        // The values are positional and must follow the field order of visikop_document. They are
        // gathered at each call, and doc with its references lives only as long as this one
        // koppeltabel run.
        visikop_document doc{app.session(),
                             g.document_table(),
                             w.window_locals(),
                             w.calc_engine(),
                             g.getdata(),
                             files::data_folder(),
                             g.admi_table(),
                             &g.getadmi(),
                             w.temporyfilename(),
                             [&w] { w.set_ischanged(true); },
                             app.global && app.global->iskorvel};
        doc.make_print_copies = [&w] { w.make_print_copies(true); };
        doc.remove_print_copies = [&w] { w.remove_print_copies(); };
        koppeltabel(doc, temp);
    };
    return d;
}

visi_env visi_client_env(application& app)
{
    visi_env env;
    env.ini = [](const std::string& key) { return leesrawini("visi", key); };
    env.setting = [&app](const std::string& key) {
        return app.settings ? app.settings->text(key) : std::string();
    };
    env.store_setting = [&app](const std::string& key, const std::string& value) {
        if (app.settings) app.settings->setdefaultvalue(key, xbase::value(value));
    };
    // Captured by value below, since log_in is called long after this function has returned.
    const std::string icons = (app.program_folder() / "icons").string();
    env.log_in = [icons](const std::string& name, const std::string& password,
                         const std::string& caption) {
        return frmdrawinloggen(name, password, caption, icons);
    };
    env.request_options = [&app] {
        return app.global ? program_request_options(*app.global) : net::options{};
    };
    env.temp_folder = files::temp_folder();
    env.session = &app.session();
    // Success is judged by the active window changing, as the result of doform is not used. A
    // refused file leaves the same window active and gives null, and so does a path whose window
    // was already in front. The pointer leads into the window's own visilocals and lasts as long
    // as that window.
    env.open_document = [&app](const std::string& path) -> bestekinstellingen* {
        QWidget* before = app.getactivebestek();
        app.doform("bestek1", {path});
        auto* w = dynamic_cast<frmbestek*>(app.getactivebestek());
        return w && w != before ? &w->visilocals : nullptr;
    };
    env.active_document = [&app]() -> std::optional<visi_document> {
        auto* w = dynamic_cast<frmbestek*>(app.getactivebestek());
        if (!w) return std::nullopt;
        return visi_document_of(app, *w);
    };
    visi_windows_env windows;
    windows.session = &app.session();
    windows.data_folder = files::data_folder();
    windows.temp_folder = env.temp_folder;
    windows.schema = files::data_folder() / "visi" / "message_type.xsd";
    windows.parent = &app.mainwindow();
    // True only when another window has become active; no window at all, or the same one as
    // before, counts as nothing opened.
    windows.open_other = [&app] {
        QWidget* before = app.getactivebestek();
        app.doform("bestek1", {std::string("open")});
        QWidget* after = app.getactivebestek();
        return after && after != before;
    };
    windows.active_document = env.active_document;
    windows.make_screen = [&app](visi& client, std::function<void()> closed) {
        return make_screen(app, client, std::move(closed));
    };
    // Inside the document area the screen's parent is its frame, and the frame must be activated,
    // not the screen. Without a frame it is the separate window that make_screen showed.
    windows.show_screen = [](visischerm& screen) {
        auto* sub = qobject_cast<QMdiSubWindow*>(screen.parentWidget());
        if (!sub || !sub->mdiArea()) {
            screen.showNormal();
            screen.activateWindow();
            return;
        }
        // Only a minimised frame is restored first; a maximised one keeps its size.
        if (sub->isMinimized()) sub->showNormal();
        sub->mdiArea()->setActiveSubWindow(sub);
    };
    env.parts = std::make_shared<visi_windows>(std::move(windows));
    return env;
}

namespace {

// The client's commands of the menus, the toolbar and the VISI pad.
void bind_visi_commands(application& app)
{
    using commandbar::argument;
    // Each command tests app.visi when it runs, so binding does not need the client to exist.
    // Without a client the two store commands return false, as they do when storing fails; the
    // others return true either way.
    commandbar::bound_commands& c = app.commands();
    c.bind("oapp.visi.openen", [&app](const std::vector<argument>&) {
        if (app.visi) app.visi->openen();
        return argument(true);
    });
    c.bind("oapp.visi.opslaan", [&app](const std::vector<argument>&) {
        return argument(app.visi && app.visi->opslaan());
    });
    c.bind("oapp.visi.opslaanals", [&app](const std::vector<argument>&) {
        return argument(app.visi && app.visi->opslaanals());
    });
    c.bind("oapp.visi.visischermopenen", [&app](const std::vector<argument>&) {
        if (app.visi) app.visi->visischermopenen();
        return argument(true);
    });
    c.bind("oapp.visi.visischerm.afdrukken", [&app](const std::vector<argument>& a) {
        if (app.visi)
            app.visi->visischermafdrukken(static_cast<int>(commandbar::number_argument(a, 0)));
        return argument(true);
    });
    c.bind("oapp.visi.visischerm.verversen", [&app](const std::vector<argument>&) {
        if (app.visi) app.visi->visischermverversen();
        return argument(true);
    });
    c.bind("oapp.visi.visischerm.visitransactions.newtransaction",
           [&app](const std::vector<argument>&) {
               if (app.visi) app.visi->visischermnieuw();
               return argument(true);
           });
}

} // namespace

void register_visi(application& app)
{
    bind_visi_commands(app);
    app.register_form("frmreed", [&app](const std::vector<form_argument>&) -> QWidget* {
        // reed_env needs the globals, so without them the form does not open.
        if (!app.global) return nullptr;
        return frmreed::open(reed_env(app));
    });
}

std::unique_ptr<visi_service> make_visi(application& app)
{
    return std::make_unique<visi_shell>(visi_client_env(app));
}

void add_visi(startup_hooks& hooks)
{
    hooks.make_visi = make_visi;
    // The capture moves the earlier registration out before the new function is assigned, so the
    // chain does not call itself. An empty earlier hook is allowed. add_document_window assigns
    // register_forms outright, so add_visi has to come after it or this registration is lost.
    hooks.register_forms = [before = std::move(hooks.register_forms)](application& app) {
        if (before) before(app);
        register_visi(app);
    };
}

} // namespace tarnok
