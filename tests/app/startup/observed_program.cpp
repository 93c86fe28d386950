// The program with an observer linked in: it appends the run's milestones, one a line,
// to handover.log in the temp folder, so that a test can follow a hand-over between two
// real starts.

#include "app/startup/startup.h"
#include "platform/files/folders.h"

#include "../../own_settings.h"

#include <QApplication>

#include <fstream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc && i <= 2; ++i)
        args.emplace_back(argv[i]);
    tarnok::startup_hooks hooks;
    hooks.observe = [log = files::temp_folder() / "handover.log"](const std::string& line) {
        std::ofstream(log, std::ios::app) << line << '\n';
    };
    return tarnok::tarnok_main(
        app, with_own_settings(args, QCoreApplication::applicationDirPath().toStdString()),
        std::move(hooks));
}
