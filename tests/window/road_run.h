#pragma once
// A road program run as a new user starts it: its own home, configuration, cache and
// runtime folders under `root`, no shared GL context, and its road.log read back.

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
    namespace fs = std::filesystem;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [var, sub] : {std::pair{"HOME", "home"},
                                   {"XDG_CONFIG_HOME", "config"},
                                   {"XDG_CACHE_HOME", "cache"},
                                   {"XDG_RUNTIME_DIR", "runtime"},
                                   {"TMPDIR", "tmp"}}) {
        fs::create_directories(root / sub);
        env.insert(var, QString::fromStdString((root / sub).string()));
    }
    fs::permissions(root / "runtime", fs::perms::owner_all);
    // The help browser's shared GL context would load the X server's software GL driver,
    // whose unload at exit leaves allocations no leak checker can attribute; the roads
    // open no web page.
    env.insert("QT_XCB_GL_INTEGRATION", "none");

    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    road_run run;
    if (!p.waitForStarted()) return run;
    run.finished = p.waitForFinished(180000);
    if (!run.finished) {
        p.kill();
        p.waitForFinished();
    }
    run.status = p.exitStatus();
    run.code = p.exitCode();
    std::ifstream in(root / "home" / "road.log");
    std::stringstream log;
    log << in.rdbuf();
    run.log = log.str();
    return run;
}
