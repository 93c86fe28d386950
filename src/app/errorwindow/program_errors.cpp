#include "app/errorwindow/program_errors.h"

#include "app/commands/state.h"
#include "app/errorwindow/ferror.h"
#include "app/procedures/error_resume.h"
#include "app/procedures/questions.h"
#include "app/settings/ini_file.h"
#include "app/shell/application.h"
#include "platform/files/folders.h"
#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

#include <QMainWindow>
#include <QPrinterInfo>
#include <QSysInfo>

#include <csignal>

namespace tarnok {

namespace {

std::string selected_alias()
{
    return oapp ? oapp->session().selected_alias() : std::string();
}

} // namespace

ferror_env program_window_env()
{
    ferror_env e;
    e.support_address = TARNOK_SUPPORT_ADDRESS;
    e.ini = [](std::string_view s, std::string_view k) { return leesrawini(s, k); };
    e.clear_error_flag = [] {
        if (oapp) oapp->foutopgetreden = false;
    };
    // Sent only with the user's consent, which the client checks.
    e.setlog = [](const std::string& entry) {
        if (oapp && oapp->tarnokservice) oapp->tarnokservice->setlog(entry, true);
    };
    e.secrets = [] {
        std::vector<std::string> s;
        if (oapp && oapp->global) {
            const rawglobals& g = *oapp->global;
            s = {g.proxypassword,     g.bolpassword,    g.reedpassword,
                 g.sap_ftpwachtwoord, g.kpd_wachtwoord, g.smtp.smtp_password};
        }
        if (oapp && oapp->visi) s.push_back(oapp->visi->password());
        return s;
    };
    e.facts = [] {
        error_entry_facts f;
        f.machine = QSysInfo::machineHostName().toStdString();
        if (!oapp) return f;
        f.user = oapp->username;
        f.alias = oapp->session().selected_alias();
        if (oapp->session().has_current()) f.dbf = oapp->session().current().path().string();
        if (oapp->global) {
            f.data_folder = oapp->global->datadirectory;
            f.bestek_folder = oapp->global->bestekdirectory;
        }
        return f;
    };
    if (oapp && oapp->global) e.smtp = oapp->global->smtp;
    e.print_destination = QPrinterInfo::defaultPrinterName().toStdString();
    e.clear_status = [] { zetmessage(); };
#ifndef NDEBUG
    e.development = true;
#endif
    return e;
}

error_handler_env program_error_env(const std::filesystem::path& program_file,
                                    const std::string& version)
{
    error_handler_env e;
    e.message = [](const std::string& text, const std::string& title, int code) {
        ui::current().ask(text, title, code);
    };
    e.close_splash = [] { splashweg(); };
    e.open_window = [](_error& h) {
        _ferror::show_for(h, program_window_env(), oapp ? &oapp->mainwindow() : nullptr);
    };
    e.app_exists = [] { return oapp != nullptr; };
    e.set_foutopgetreden = [](bool on) {
        if (oapp) oapp->foutopgetreden = on;
    };
    e.cleanup_after_error = [] {
        oapp->cleanup(true);
        oapp->cleanup2();
    };
    e.debugger_stop = [] { std::raise(SIGTRAP); };
    e.selected_alias = selected_alias;
    e.select_alias = [](const std::string& alias) {
        if (oapp && oapp->session().used(alias)) oapp->session().select(alias);
    };
    e.program_file = program_file.string();
    e.program_name = text::upper(program_file.filename().string());
    if (!version.empty()) e.program_name += " versie " + version;
    return e;
}

program_errors::program_errors(const std::filesystem::path& program_file,
                               const std::string& version)
    : handler_(std::make_unique<_error>(program_error_env(program_file, version)))
{
    runtime_error::selected_alias_probe() = selected_alias;
    gcErrorHandler = handler_.get();
    set_error_handler([](const runtime_error& e) {
        if (gcErrorHandler) gcErrorHandler->handle(e);
    });
}

program_errors::~program_errors()
{
    set_error_handler({});
    gcErrorHandler = nullptr;
    runtime_error::selected_alias_probe() = nullptr;
}

bool tarnok_application::notify(QObject* receiver, QEvent* event)
{
    bool done = false;
    run_entry("event", current_error_handler(),
              [&] { done = QApplication::notify(receiver, event); });
    return done;
}

} // namespace tarnok
