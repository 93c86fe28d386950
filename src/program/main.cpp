/*
 * Starts the program: it sets up the Qt application, error handling and the state dispatcher,
 * fills a set of start-up hooks and hands these to `tarnok_main`, whose status becomes the exit
 * code. The hooks only store what to do; they receive the application object when they are called.
 */
#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/library_list.h"
#include "app/datafolder/tabellenopenen.h"
#include "app/datafolder/xtest.h"
#include "app/procedures/questions.h"
#include "app/procedures/timing_log.h"
#include "app/startup/startup.h"
#include "platform/files/folders.h"

#include "app/commands/state.h"
#include "app/errorwindow/program_errors.h"
#include "app/helpbrowser/frmwiki.h"
#include "app/procedures/error_resume.h"
#include "app/shell/qt_form_host.h"
#include "app/startup/program_version.h"
#include "document/library_update.h"
#include "program/parts/explorer.h"
#include "program/parts/imports.h"
#include "program/parts/masterdata.h"
#include "program/parts/plans.h"
#include "program/parts/print_dialog.h"
#include "program/parts/visi.h"
#include "program/parts/window.h"

namespace {

// A failing start-up step goes to the error handler and the start goes on.
template <class F> void reported(const char* step_name, F&& step)
{
    // The handler is looked up at each step, so a step uses whichever handler is current when it
    // runs.
    tarnok::run_entry(step_name, tarnok::current_error_handler(), step);
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt needs some application-wide settings before its application object exists, so this call
    // stays ahead of `app`.
    tarnok::frmwiki::prepare_application();
    tarnok::tarnok_application app(argc, argv);
    // The error handler, then the dispatcher, both before the application object.
    tarnok::program_errors errors(QCoreApplication::applicationFilePath().toStdString(),
                                  tarnok::build_version());
    tarnok::qt_form_host host;
    // The handler is fetched when an error arrives; when none is set, the error goes no further
    // here.
    tarnok::_state dispatcher(host, [](const tarnok::runtime_error& e) {
        if (const auto& handler = tarnok::current_error_handler()) handler(e);
    });
    // The global points at a local object, so it is valid only until `main` ends.
    tarnok::gcStatehandler = &dispatcher;
    std::vector<std::string> args;
    // Only the first two arguments after the program name are passed on; further ones are ignored.
    for (int i = 1; i < argc && i <= 2; ++i)
        args.emplace_back(argv[i]);

    tarnok::install_library_update(tarnok::update_library);
    tarnok::startup_hooks hooks;
    hooks.index_rebuild = [](tarnok::application& a) {
        reported("indexrebuild", [&] { tarnok::indexrebuild(a.session()); });
    };
    hooks.xtest = [](tarnok::application& a) {
        reported("xtest", [&] {
            tarnok::xtest_context c;
            c.data_folder = a.global->datadirectory;
            // Here the current folder is the temporary folder, not the data folder set above.
            c.current_folder = files::temp_folder();
            c.switches = tarnok::xtest_switches_of(*a.global);
            tarnok::xtest(a.session(), c);
        });
    };
    hooks.tabellenopenen = [](tarnok::application& a) {
        reported("tabellenopenen", [&] { tarnok::tabellenopenen(a.session(), *a.global); });
    };
    hooks.app.components = tarnok::program_components;
    tarnok::add_document_window(hooks);
    tarnok::add_masterdata(hooks);
    tarnok::add_plans(hooks);
    tarnok::add_explorer(hooks);
    tarnok::add_visi(hooks);
    tarnok::add_imports(hooks);
    tarnok::add_print_dialog(hooks);
    hooks.setlog = [](tarnok::application& a, const std::string& text) {
        tarnok::setlog(text);
        // The service is optional; without it the text still reaches the log through the call
        // above.
        if (a.tarnokservice) a.tarnokservice->setlog(text);
    };
    hooks.summary = [](tarnok::application& a) {
        if (a.tarnokservice) a.tarnokservice->setlog("", false, true);
    };
    const int status = tarnok::tarnok_main(app, args, std::move(hooks));
    // Cleared before `dispatcher` is destroyed, so that no later clean-up finds a dangling
    // pointer.
    tarnok::gcStatehandler = nullptr;
    return status;
}
