/*
 * Runs a program to its end in a new user's environment under `root` and returns how it ended
 * together with its log.
 */
#pragma once
// A road program run as a new user starts it (x11/user_session.h), and its road.log read
// back.

#include "../x11/user_session.h"

#include <QProcess>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct road_run
{
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int code = -1;
    std::string log;
};

inline road_run run_road(const QString& program, const std::filesystem::path& root,
                         const QStringList& args = {})
{
    const QProcessEnvironment env = new_user_environment(root);

    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    road_run run;
    if (!p.waitForStarted()) return run;
    // Longer than the 150 seconds `road_watch` allows by default, so that the watch can end the
    // program first and log why.
    run.finished = p.waitForFinished(180000);
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    run.status = p.exitStatus();
    run.code = p.exitCode();
    // A log that was never written leaves `log` empty.
    std::ifstream in(root / "home" / "road.log");
    std::stringstream log;
    log << in.rdbuf();
    run.log = log.str();
    return run;
}
