#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/tabellenopenen.h"
#include "app/datafolder/xtest.h"
#include "app/procedures/questions.h"
#include "app/procedures/timing_log.h"
#include "app/startup/startup.h"
#include "app/startup/view_components.h"
#include "platform/files/folders.h"

#include <QApplication>

#include <exception>

namespace {

// Until the error handler exists, a failing data-folder step is reported and passed over.
template <class F> void reported(F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        tarnok::splashweg();
        tarnok::xakkoord(e.what(), "Opstarten", 16);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc && i <= 2; ++i)
        args.emplace_back(argv[i]);

    tarnok::startup_hooks hooks;
    hooks.index_rebuild = [](tarnok::application& a) {
        reported([&] { tarnok::indexrebuild(a.session()); });
    };
    hooks.xtest = [](tarnok::application& a) {
        reported([&] {
            tarnok::xtest_context c;
            c.data_folder = a.global->datadirectory;
            c.current_folder = files::temp_folder();
            c.switches = tarnok::xtest_switches_of(*a.global);
            tarnok::xtest(a.session(), c);
        });
    };
    hooks.tabellenopenen = [](tarnok::application& a) {
        reported([&] { tarnok::tabellenopenen(a.session(), *a.global); });
    };
    hooks.app.components = tarnok::load_view_components;
    hooks.setlog = [](tarnok::application&, const std::string& text) { tarnok::setlog(text); };
    return tarnok::tarnok_main(app, args, std::move(hooks));
}
