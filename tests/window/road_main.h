#pragma once
// The main of a road program, as the program's own main: the error handler, then the
// dispatcher, with the document window; `args` are the command line's. `watch` looks on
// from the first event (road_watch.h); `start` runs once the program listens; `ended`
// when it has ended.

#include "app/commands/state.h"
#include "app/errorwindow/program_errors.h"
#include "app/procedures/error_resume.h"
#include "app/settings/rawglobals.h"
#include "app/shell/application.h"
#include "app/shell/qt_form_host.h"
#include "app/startup/program_version.h"
#include "app/startup/startup.h"
#include "program/parts/window.h"

#include "../own_settings.h"
#include "road_watch.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

inline int road_main(int argc, char* argv[], road_watch watch, std::function<void()> start,
                     std::function<void()> ended, const std::vector<std::string>& args = {})
{
    tarnok::tarnok_application app(argc, argv);
    start_road_watch(std::move(watch));
    tarnok::program_errors errors(QCoreApplication::applicationFilePath().toStdString(),
                                  tarnok::build_version());
    tarnok::qt_form_host host;
    tarnok::_state dispatcher(host, [](const tarnok::runtime_error& e) {
        if (const auto& handler = tarnok::current_error_handler()) handler(e);
    });
    tarnok::gcStatehandler = &dispatcher;
    tarnok::startup_hooks hooks;
    tarnok::add_document_window(hooks);
    // This run's user has "always ask to save on close" off: only changes are asked about.
    hooks.register_forms = [before = std::move(hooks.register_forms)](tarnok::application& a) {
        if (before) before(a);
        if (a.global) a.global->isaltijdbewaren = false;
    };
    hooks.observe = [start, ended](const std::string& line) {
        if (line == "listening") QTimer::singleShot(500, start);
        if (line == "ended") ended();
    };
    const int status = tarnok::tarnok_main(
        app, with_own_settings(args, QCoreApplication::applicationDirPath().toStdString()),
        std::move(hooks));
    tarnok::gcStatehandler = nullptr;
    return status;
}
