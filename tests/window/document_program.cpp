// The program with the document window and an observer linked in: it appends the run's
// milestones, one a line, to handover.log in the temp folder, so that a test can follow
// a start with a document and a hand-over from a second start.

#include "app/commands/state.h"
#include "app/errorwindow/program_errors.h"
#include "app/procedures/error_resume.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/qt_form_host.h"
#include "app/startup/program_version.h"
#include "app/startup/startup.h"
#include "platform/files/folders.h"
#include "program/parts/window.h"

#include "../own_settings.h"

#include <QApplication>

#include <fstream>

int main(int argc, char* argv[])
{
    // As the program's own main: the error handler, then the dispatcher.
    tarnok::tarnok_application app(argc, argv);
    tarnok::program_errors errors(QCoreApplication::applicationFilePath().toStdString(),
                                  tarnok::build_version());
    tarnok::qt_form_host host;
    tarnok::_state dispatcher(host, [](const tarnok::runtime_error& e) {
        if (const auto& handler = tarnok::current_error_handler()) handler(e);
    });
    tarnok::gcStatehandler = &dispatcher;
    std::vector<std::string> args;
    for (int i = 1; i < argc && i <= 2; ++i)
        args.emplace_back(argv[i]);
    tarnok::startup_hooks hooks;
    tarnok::add_document_window(hooks);
    // This run's user has "always ask to save on close" off: only changes are asked about.
    hooks.register_forms = [before = std::move(hooks.register_forms)](tarnok::application& a) {
        if (before) before(a);
        if (a.global) a.global->isaltijdbewaren = false;
    };
    hooks.observe = [log = files::temp_folder() / "handover.log"](const std::string& line) {
        std::ofstream(log, std::ios::app) << line << '\n';
    };
    const int status = tarnok::tarnok_main(
        app, with_own_settings(args, QCoreApplication::applicationDirPath().toStdString()),
        std::move(hooks));
    tarnok::gcStatehandler = nullptr;
    return status;
}
