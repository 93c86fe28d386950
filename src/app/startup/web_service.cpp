/*
 * Connects the application to its web service. service_settings gathers what the service client
 * needs from the INI file, the globals and the user; bind_service_commands registers the menu
 * commands and forms that reach the service, and help_menu_of supplies what the Help menu depends
 * on. An update check runs through update_context, which packs the settings, the questions to the
 * user and the installer into one object of callbacks. Those callbacks hold references to the
 * application, so it must outlive them.
 */
#include "app/startup/web_service.h"

#include "app/helpbrowser/frmwiki.h"
#include "app/helpwindows/frmhulpopafstand.h"
#include "app/helpwindows/frmreleasenotes.h"
#include "app/procedures/questions.h"
#include "app/procedures/shell_open.h"
#include "app/procedures/update_install.h"
#include "app/procedures/winversie.h"
#include "app/settings/ini_file.h"
#include "app/shell/application.h"
#include "app/windows/frmsplash.h"
#include "app/windows/work_areas.h"
#include "menus/kelm.h"
#include "platform/files/folders.h"
#include "platform/net/connection.h"
#include "platform/registry/registry.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

#include <QMainWindow>

namespace tarnok {

namespace fs = std::filesystem;

tarnokservice_settings service_settings(application& a)
{
    tarnokservice_settings s;
    s.url = leesrawini("tarnokservice", "wsdl");
    s.wiki_default = leesrawini("tarnokservice", "wiki");
    s.forum_default = leesrawini("tarnokservice", "forum");
    // Without the globals these fields keep the defaults of the settings struct; the INI addresses
    // above and the fields below are filled either way.
    if (rawglobals* g = a.global.get()) {
        // Just the value 1 switches the proxy on; a 2 would leave it off.
        s.proxy = g->proxy == 1;
        s.proxyauto = g->proxyauto;
        s.proxyserver = g->proxyserver;
        s.proxyname = g->proxyname;
        // The password is read from the globals at each call, while the server and name beside it
        // are copies made now. The globals must therefore outlive these settings.
        s.proxypassword = [g] { return g->proxypassword; };
        s.tarnoklog = g->tarnoklog;
        s.versie = g->versie;
        s.v_isbestek = g->v_isbestek;
        s.iscalc = g->iscalc;
        s.isadmin = g->isadmin;
        s.isvgplan = g->isvgplan;
        s.isnacalculatie = g->isnacalculatie;
        s.isnacalculatie2 = g->isnacalculatie2;
        s.isrisico = g->isrisico;
        s.iskoppelingword = g->iskoppelingword;
        s.iskoppelingexcel = g->iskoppelingexcel;
        s.iskoppelingautocad = g->iskoppelingautocad;
        s.vsview = g->vsview;
        s.pdf = g->pdf;
        s.zip = g->zip;
        s.flexcell = g->flexcell;
        s.wspell = g->wspell;
        s.crowlicentienr = g->crowlicentienr;
    }
    s.username = a.username;
    s.winversie = winversie();
    s.connected = net::connected;
    // The user name and the settings store are looked up when the callback runs, not when it is
    // made; without a store the choice is dropped silently.
    s.store_proxyauto = [&a](bool on) {
        if (a.default_) a.default_->setkey(a.username, "algemeen", "proxyauto", xbase::value(on));
    };
    s.open_address = [](const std::string& url) { shellexec("open", url); };
    // Help opens through the "frmwiki" form, which bind_service_commands registers.
    s.show_help = [&a](const std::string& url) { a.doform("frmwiki", {url}); };
    return s;
}

namespace {

// The offer of a newer version: with notes in the release-notes window, else asked.
bool offer_accepted(application& a, const std::string& question, const std::string& notes,
                    int code)
{
    // The code applies only to the plain question; with notes the release-notes window asks and
    // the code is ignored. In both cases the answer "J" accepts.
    if (notes.empty()) return xakkoord(question, "Controle op updates", code) == "J";
    return frmreleasenotes::vraag(question, notes, &a.mainwindow()) == "J";
}

// Downloads, verifies and starts an installer; the error text, empty when started.
std::function<std::string(const std::string&, const std::string&)> installer_of(application& a)
{
    // The registry store and the context are made anew for each download and last until
    // download_and_start returns. a.global is used unchecked here; update_context makes this
    // callback only after it has found the globals present.
    return [&a](const std::string& installer, const std::string& log) {
        registry::store reg;
        install_context i{a.tarnokservice.get(),
                          files::temp_folder(),
                          a.program_folder(),
                          a.global->datadirectory,
                          a.program_folder() / "tarnok-update.pem",
                          &reg,
                          installer.starts_with("Install tarnokv8"),
                          {},
                          {}};
        return download_and_start(installer, log, i);
    };
}

// The Help menu's own commands beside the service's: the desktop's open action, the info
// window, the support view of the work areas.
void bind_help_commands(application& a)
{
    using commandbar::argument;
    // The four arguments are passed on by position as text. The command answers true whatever the
    // outcome of the open action.
    a.commands().bind("shellexec", [](const std::vector<argument>& args) {
        shellexec(commandbar::text_argument(args, 0), commandbar::text_argument(args, 1),
                  commandbar::text_argument(args, 2), commandbar::text_argument(args, 3));
        return argument(true);
    });
    a.commands().bind("oapp.show_work_areas", [&a](const std::vector<argument>&) {
        // The window lives on the stack, so exec must hold the handler here until the user closes
        // it.
        work_areas window(a.session(), &a.mainwindow());
        window.exec();
        return argument(true);
    });
    a.register_form("frmsplash", [&a](const std::vector<form_argument>& args) -> QWidget* {
        splash_facts facts;
        // facts is a local that ends with this call, so the pointer handed to frmsplash holds only
        // while the window is being made. Without globals a null goes in its place.
        if (a.global) facts = splash_facts_of(*a.global, a.visi.get());
        // The mode comes as a number or as the text "1".
        const double mode = !args.empty() && std::holds_alternative<std::string>(args[0])
                                ? text::val(std::get<std::string>(args[0]))
                                : commandbar::number_argument(args, 0);
        auto* splash = new frmsplash(static_cast<int>(mode), a.global ? &facts : nullptr);
        // The contact is set only when the INI value passes as a web address, so a blank or
        // malformed entry leaves the window's own contact in place.
        if (const std::string web = leesrawini("tarnokservice", "web"); is_web_address(web))
            splash->set_contact({}, QString::fromStdString(web));
        return splash;
    });
}

} // namespace

update_check_context update_context(application& a, bool periodic)
{
    update_check_context c;
    // If one of the three is missing, the caller gets a context with nothing filled in. The
    // callbacks below rely on this check and use the store and globals without testing again.
    if (!a.tarnokservice || !a.global || !a.default_) return c;
    rawglobals& g = *a.global;
    tarnokservice& service = *a.tarnokservice;
    const xbase::value last = a.default_->getkey(a.username, "algemeen", "updatedatum", {}, "D");
    c.service = &service;
    c.periodic = periodic;
    c.checkupdates = g.checkupdates;
    c.checkupdateperiode = g.checkupdateperiode;
    c.today = text::date::today();
    // A user with no stored date gets an empty date instead of a conversion of null.
    c.updatedatum = last.is_null() ? text::date() : last.as_date();
    c.store_updatedatum = [&a](text::date d) {
        a.default_->setkey(a.username, "algemeen", "updatedatum", xbase::value(d));
    };
    c.isbeheerder = g.isbeheerder;
    c.isvgplan = g.isvgplan;
    c.ask = [&a](const std::string& question, const std::string& notes, int code) {
        return offer_accepted(a, question, notes, code);
    };
    c.install = installer_of(a);
    // The installer is copied into this callback, so c.install must be set first; a copy made
    // earlier would be empty. The globals and the service are held by reference and must still
    // exist when the data check runs.
    c.checkdataupdate = [&a, &g, &service, install = c.install] {
        data_update_context d;
        d.service = &service;
        d.datadirectory = g.datadirectory;
        d.ask = [&a](const std::string& question, const std::string& notes) {
            return offer_accepted(a, question, notes, 36);
        };
        d.install = install;
        return checkdataupdate("vgplan", d);
    };
    return c;
}

void bind_service_commands(application& a)
{
    using commandbar::argument;
    // Wraps a service method without parameters as a menu command. The service is tested at each
    // call, so commands may be bound before it exists and answer false until then. The method
    // pointer is captured by value because this wrapper's own parameter is gone by the time the
    // command runs.
    const auto service_call = [&a](void (tarnokservice::*operation)()) {
        return [&a, operation](const std::vector<argument>&) {
            if (!a.tarnokservice) return argument(false);
            ((*a.tarnokservice).*operation)();
            return argument(true);
        };
    };
    a.commands().bind("oapp.tarnokservice.wiki", service_call(&tarnokservice::wiki));
    a.commands().bind("oapp.tarnokservice.forum", service_call(&tarnokservice::forum));
    a.commands().bind("oapp.tarnokservice.updatenotes", service_call(&tarnokservice::updatenotes));
    a.commands().bind("oapp.tarnokservice.checkupdate", [&a](const std::vector<argument>& args) {
        if (!a.tarnokservice) return argument(false);
        // A check counts as periodic only when the first argument is the boolean true. No
        // argument, or a number or text such as "1", makes it a check the user asked for.
        const bool periodic =
            !args.empty() && std::holds_alternative<bool>(args[0]) && std::get<bool>(args[0]);
        // The context is a temporary that lasts for this call. True means the check was run, not
        // that an update was found.
        checkupdate(update_context(a, periodic));
        return argument(true);
    });
    a.register_form("frmwiki", [&a](const std::vector<form_argument>& args) -> QWidget* {
        const std::string url = args.empty() ? std::string() : commandbar::text_argument(args, 0);
        frmwiki_env env;
        env.icons_folder = (a.program_folder() / "icons").string();
        env.status = [](const std::string& t) { zetmessage(t); };
        // The menu builder is read when the form opens, so the window gets the one current at that
        // moment.
        env.builder = goKelm;
        return new frmwiki(url, std::move(env), &a.mainwindow());
    });
    a.register_form("frmhulpopafstand", [&a](const std::vector<form_argument>&) -> QWidget* {
        frmhulpopafstand window(a.program_folder(), &a.mainwindow());
        window.exec();
        // The window has already run and closed inside exec, so there is no widget to hand back.
        return nullptr;
    });
    bind_help_commands(a);
}

help_menu_env help_menu_of(application& a)
{
    help_menu_env env;
    // Without globals the two user flags keep their defaults, and the menu can still be described.
    if (const rawglobals* g = a.global.get()) {
        env.isbeheerder = g->isbeheerder;
        env.issap = g->issap;
    }
    // Both switches are compared as numbers and need exactly 1; a value of 2 leaves them off.
    env.tabellen = text::val(leesrawini("diversen", "tabellen")) == 1;
    env.debug = text::val(leesrawini("diversen", "debug")) == 1;
    env.program_folder = a.program_folder().string();
    env.web_address = leesrawini("tarnokservice", "web");
    // The service is asked when the menu calls this, not while the environment is built; without a
    // service the answer is false.
    env.checksoap = [&a] { return a.tarnokservice && a.tarnokservice->checksoap(); };
    return env;
}

} // namespace tarnok
