#pragma once
// Real keys on the X server of a test of its own: the layout set with setxkbmap,
// keys pressed with xdotool through the server's test extension, as a keyboard would
// press them. The window may be this process's (the event loop runs while a tool works)
// or another program's (found by its title).
//
//   x_keyboard::set_layout("us", "intl");
//   x_keyboard::focus(window_id);
//   x_keyboard::press({"dead_acute", "e"});   // keysym names, "ctrl+adiaeresis", ...
//   x_keyboard::type(QStringLiteral("äöü"));
//   x_keyboard::wait_until([&] { return seen_it(); });

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace x_keyboard {

struct tool_run
{
    bool ok = false;    // ended by itself with status 0
    std::string output; // its standard output; its error output too when it failed
};

// Runs `program` to its end; events of this process are handled meanwhile.
inline tool_run run(const QString& program, const QStringList& args, int timeout_ms = 10000)
{
    tool_run r;
    QProcess p;
    // Apart: a tool's warnings about a window that went meanwhile are no lines of its answer.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    if (!p.waitForStarted(timeout_ms)) {
        r.output = (program + ": " + p.errorString()).toStdString();
        return r;
    }
    QElapsedTimer clock;
    clock.start();
    while (p.state() != QProcess::NotRunning && clock.elapsed() < timeout_ms) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        p.waitForFinished(10);
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(1000);
        r.output = (program + " " + args.join(' ') + ": no end in time").toStdString();
        return r;
    }
    r.output = p.readAllStandardOutput().toStdString();
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok) r.output += p.readAllStandardError().toStdString();
    return r;
}

// Handles this process's events until `done` holds or the time is up.
inline bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout_ms) return false;
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Lets the programs on the server take in what just changed (a new layout).
inline void settle(int ms = 200)
{
    wait_until([] { return false; }, ms);
}

// The tools these helpers need that are not on PATH, by Debian package; empty when all are.
inline std::string missing_tools()
{
    std::string missing;
    if (QStandardPaths::findExecutable("setxkbmap").isEmpty())
        missing += "setxkbmap (x11-xkb-utils) ";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) missing += "xdotool ";
    return missing;
}

// The keyboard layout and variant ("us" and "intl", "de" and ""), with no options.
inline tool_run set_layout(const QString& layout, const QString& variant = {})
{
    QStringList args{"-layout", layout, "-variant", variant, "-option", ""};
    tool_run r = run("setxkbmap", args);
    if (!r.ok) return r;
    const tool_run query = run("setxkbmap", {"-query"});
    if (query.output.find("layout:     " + layout.toStdString()) == std::string::npos)
        return {false, "setxkbmap did not take " + layout.toStdString() + ": " + query.output};
    settle();
    return r;
}

// Gives the window the keyboard focus, and waits until the server says it has it.
inline tool_run focus(unsigned long window)
{
    // The sync waits for the server's answer, which a loaded machine gives late.
    return run("xdotool", {"windowfocus", "--sync", QString::number(window)}, 60000);
}

// The first visible window whose title matches `pattern` (a regular expression), waiting
// until one shows; 0 when none does.
inline unsigned long find_window(const QString& pattern)
{
    const tool_run r =
        run("xdotool", {"search", "--sync", "--onlyvisible", "--name", pattern}, 15000);
    return r.ok ? std::stoul(r.output) : 0;
}

// Presses and releases each key in turn: keysym names, with "+" for keys held together.
inline tool_run press(const QStringList& keys)
{
    return run("xdotool", QStringList{"key", "--delay", "30"} + keys);
}

// Types the text with the keys of the current layout.
inline tool_run type(const QString& text)
{
    // "--": a text that begins with "-" is typed, not taken for an option.
    return run("xdotool", {"type", "--delay", "30", "--", text});
}

} // namespace x_keyboard
