#include "real_program.h"

#include "screen_judge.h"
#include "x_screen.h"

#include "x11/user_session.h"

#include "../sample_data_lock.h"
#include "platform/text/strings.h"
#include "platform/xbase/session.h"
#include "settings_store/settings_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

real_program::real_program(fs::path root) : root_(std::move(root)) {}

std::string settings_texts(const fs::path& table)
{
    xbase::session s;
    xbase::open_options read;
    read.read_only = true;
    xbase::table& t = s.open(table, "settings", read);
    std::string out;
    for (t.go_top(); !t.eof(); t.skip())
        for (const auto& f : t.fields())
            if (f.type == xbase::field_type::character || f.type == xbase::field_type::memo)
                out += text::rtrim(t.get(f.name).as_string()) + "\n";
    return out;
}

namespace {

// The program folder's INI file with the data folder moved to a copy of its own under
// `root`, made once: the start opens master tables exclusively, which other tests may
// hold open in the shared sample folder at that moment.
fs::path private_ini(const fs::path& program_folder, const fs::path& root)
{
    const fs::path ini = root / "tarnok.ini";
    if (fs::exists(ini)) return ini;
    std::ifstream in(program_folder / "tarnok.ini");
    std::ostringstream out;
    std::string line;
    fs::path data;
    while (std::getline(in, line)) {
        if (line.starts_with("data=")) {
            data = line.substr(5);
            line = "data=" + (root / "data").string();
        }
        out << line << '\n';
    }
    if (data.empty() || !fs::is_directory(data)) return {};
    {
        sample_data_lock lock;
        fs::copy(data, root / "data", fs::copy_options::recursive);
    }
    std::ofstream(ini) << out.str();
    return ini;
}

// The folders of the program's own under `root` made the user's, and the child given the
// user's ids before the program runs.
void hand_to_user(const fs::path& root, uid_t uid, QProcess& p)
{
    if (::chown(root.c_str(), uid, uid) != 0) ADD_FAILURE() << "chown " << root;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (::lchown(e.path().c_str(), uid, uid) != 0) ADD_FAILURE() << "chown " << e.path();
    p.setChildProcessModifier([uid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(127);
    });
}

// The leak checker's suppressions copied where the user can read them: the checkout that
// holds them may be closed to other users.
void suppressions_for_user(const fs::path& root, QProcessEnvironment& env)
{
    QString options = env.value("LSAN_OPTIONS");
    const int at = options.indexOf("suppressions=");
    if (at < 0) return;
    const int from = at + int(std::strlen("suppressions="));
    const int end = options.indexOf(':', from);
    const QString file = options.mid(from, end < 0 ? -1 : end - from);
    const fs::path copy = root / "lsan.supp";
    std::error_code ec;
    fs::copy_file(file.toStdString(), copy, fs::copy_options::overwrite_existing, ec);
    if (ec) return;
    options.replace(from, file.size(), QString::fromStdString(copy.string()));
    env.insert("LSAN_OPTIONS", options);
}

} // namespace

real_program::~real_program()
{
    if (p_.state() != QProcess::NotRunning) {
        p_.kill();
        p_.waitForFinished();
    }
}

fs::path real_program::own_data_folder(const QString& program)
{
    fs::create_directories(root_);
    if (private_ini(fs::path(program.toStdString()).parent_path(), root_).empty()) return {};
    return root_ / "data";
}

bool real_program::store_setting(const std::string& key, const xbase::value& v)
{
    // Where the start's own INI file points the program (`own_settings_table`).
    const fs::path settings = root_ / "settings_table";
    new_settings_table(settings);
    const char* login = std::getenv("USER");
    const std::string user = std::string("ZPT") + (login && *login ? login : "root");
    xbase::session s;
    tarnok::default_store_options where;
    where.start_folder = root_;
    where.zoekpaden_default = settings;
    tarnok::default_store store(s, where);
    if (store.setkey(user, "algemeen", key, v)) return true;
    ADD_FAILURE() << key << " not stored: " << store.errmessage();
    return false;
}

bool real_program::start(const QString& program, const QStringList& args,
                         const fs::path& working_folder)
{
    QProcessEnvironment env = new_user_environment(root_);
    env.remove("QT_QPA_PLATFORM");
    if (uid_ != 0) {
        suppressions_for_user(root_, env);
        hand_to_user(root_, uid_, p_);
    }
    // A heap the program damages ends it at once (an ASan build has its own checks).
    env.insert("MALLOC_CHECK_", "3");
    env.insert("MALLOC_PERTURB_", "165");
    p_.setProcessEnvironment(env);
    p_.setWorkingDirectory(QString::fromStdString(working_folder.string()));
    p_.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList all = args;
    const bool ini_named =
        std::any_of(args.begin(), args.end(), [](const QString& a) { return a.contains("INI="); });
    const fs::path program_folder = fs::path(program.toStdString()).parent_path();
    if (!ini_named && args.size() < 2 && uid_ == 0) {
        const fs::path ini = private_ini(program_folder, root_);
        if (!ini.empty()) all << QString::fromStdString("INI=" + ini.string());
    }
    for (const QString& a : all)
        if (a.startsWith("INI=")) own_settings_table(fs::path(a.mid(4).toStdString()), root_);
    QElapsedTimer waited;
    waited.start();
    p_.start(program, all);
    if (!p_.waitForStarted()) {
        ADD_FAILURE() << program.toStdString()
                      << " did not start: " << p_.errorString().toStdString();
        return false;
    }
    // Mapped is not drawn: a loaded machine shows the server's bare screen a while longer,
    // and whatever a test takes as its first screen must be the program's.
    const int limit = 180000;
    const unsigned long window = x_screen::window_of(p_.processId(), "Z&P Tarnok", limit);
    if (!window) {
        ADD_FAILURE() << "no main window \"Z&P Tarnok\" within " << limit / 1000 << " s";
        return false;
    }
    x_screen::window_paint seen;
    if (x_screen::drawn(p_.processId(), "Z&P Tarnok",
                        std::max<int>(limit - int(waited.elapsed()), 5000), seen)
            .isNull()) {
        if (const char* keep = getenv("PROGRAM_ROAD_SHOTS"))
            x_screen::shot().save(QString(keep) + "/not-drawn.png");
        ADD_FAILURE() << "the main window was not drawn within " << limit / 1000 << " s: of its "
                      << seen.area.width() << "x" << seen.area.height() << " pixels "
                      << int(seen.background * 100) << " % still the bare screen, "
                      << seen.menu_words << " words in its menu bar";
        return false;
    }
    return true;
}

bool real_program::document_shown(const QString& name, int max_ms)
{
    QElapsedTimer waited;
    waited.start();
    if (!eventually([&] { return main_title().contains(name, Qt::CaseInsensitive); }, max_ms)) {
        ADD_FAILURE() << "the main window's title does not name " << name.toStdString()
                      << " after " << max_ms / 1000 << " s: " << main_title().toStdString()
                      << "; it shows:" << shown_titles();
        return false;
    }
    // The caption comes with the document window, its lines with its first paint.
    const QRect window = x_screen::geometry_of(x_screen::window_of(pid(), "Z&P Tarnok", 120000));
    const QRect below_bars(window.left(), window.top() + 80, window.width(),
                           window.height() - 110);
    std::size_t lines = 0;
    x_screen::settled_when(
        [&](const QImage& now) {
            lines = screen_judge::text_bands(now, below_bars & now.rect()).size();
            return lines >= 3;
        },
        std::max<int>(max_ms - int(waited.elapsed()), 5000));
    if (lines < 3) {
        ADD_FAILURE() << "the document " << name.toStdString() << " shows " << lines
                      << " lines of text after " << max_ms / 1000 << " s";
        return false;
    }
    return true;
}

bool real_program::window_shown(const QString& title, int max_ms)
{
    return x_screen::window_of(p_.processId(), title, max_ms) != 0;
}

bool real_program::keyboard_in(const QString& title, int max_ms)
{
    // Asked of the focus each time, not of the first window found: a dialog may be made
    // again before it takes the keyboard, under another id.
    return eventually(
        [&] {
            const x_keyboard::tool_run focus = x_screen::run("xdotool", {"getwindowfocus"});
            if (!focus.ok || focus.output.empty()) return false;
            const x_keyboard::tool_run ids = x_screen::run(
                "xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(pid()),
                            "--name", "^" + QRegularExpression::escape(title)});
            return ids.ok && QString::fromStdString(ids.output)
                                 .split('\n', Qt::SkipEmptyParts)
                                 .contains(QString::fromStdString(focus.output).trimmed());
        },
        max_ms);
}

QString real_program::main_title()
{
    const unsigned long w = x_screen::window_of(pid(), "Z&P Tarnok", 120000);
    if (!w) return {};
    const x_keyboard::tool_run r = x_screen::run("xdotool", {"getwindowname", QString::number(w)});
    return QString::fromStdString(r.output).trimmed();
}

bool real_program::dialog_shown(int max_ms)
{
    return x_keyboard::wait_until(
        [&] {
            const x_keyboard::tool_run ids = x_screen::run(
                "xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid()), ""});
            // The main window and one more that is no menu or list.
            int shown = 0;
            for (const QString& id :
                 QString::fromStdString(ids.output).split('\n', Qt::SkipEmptyParts))
                shown += !x_screen::is_popup(id.toULong());
            if (shown >= 2) return true;
            QThread::msleep(200);
            return false;
        },
        max_ms);
}

bool walk_menu(const QStringList& keys)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool opened = true;
        for (const QString& k : keys) {
            if (!k.startsWith('>')) {
                x_screen::press({k});
                // Alt gives the bar the keyboard only once it is taken on its own.
                QThread::msleep(k == "alt" ? 300 : 50);
                continue;
            }
            opened = x_screen::popup_after([&] { x_screen::press({k.mid(1)}); },
                                           attempt ? 60000 : 20000);
            if (!opened) break;
        }
        if (opened) return true;
        for (int i = 0; i < 3; ++i)
            x_screen::press({"Escape"});
    }
    ADD_FAILURE() << "the menu did not open for the keys " << keys.join(' ').toStdString();
    return false;
}

bool real_program::menu_item(int pad, int n)
{
    return walk_menu(menu_keys(pad, n) << "Return");
}

QStringList menu_keys(int pad, int n)
{
    // Alt alone gives the menu bar the keyboard; Down opens the pad on its first item.
    QStringList keys{"alt"};
    for (int i = 0; i < pad; ++i)
        keys << "Right";
    keys << ">Down";
    for (int i = 0; i < (n < 0 ? -n : n); ++i)
        keys << (n < 0 ? "Up" : "Down");
    return keys;
}

bool real_program::module_view(int item, int max_ms)
{
    // The module buttons "B", "C", "A" stand side by side on the toolbar; the one of the
    // module shown is drawn checked.
    const QRect button(635 + 33 * item, 27, 22, 22);
    const QImage before = x_screen::settled();
    if (!menu_item(2, item)) return false;
    const QImage shown = x_screen::changed_from(before, button, 0.1, max_ms);
    if (screen_judge::changed_share(before, shown, button) >= 0.1) return true;
    ADD_FAILURE() << "\"Beeld\" item " << item << " did not check its toolbar button";
    return false;
}

bool real_program::answer_save_question(int max_ms)
{
    if (!window_shown("Opslaan", max_ms)) return false;
    keyboard_in("Opslaan", 120000);
    x_screen::press({"Return"});
    return true;
}

bool real_program::decline_save_question(int max_ms)
{
    if (!window_shown("Opslaan", max_ms)) return false;
    keyboard_in("Opslaan", 120000);
    x_screen::press({"Tab"});
    QThread::msleep(200);
    x_screen::press({"space"});
    return true;
}

void real_program::close_box()
{
    if (const unsigned long w = x_screen::window_of(pid(), "Z&P Tarnok", 120000))
        x_screen::close_box(w);
}

int real_program::exit_code(int max_ms)
{
    if (p_.state() != QProcess::NotRunning && !p_.waitForFinished(max_ms)) return -1;
    return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
}

bool real_program::dialog_keyboard(int max_ms, unsigned long over)
{
    const unsigned long main = x_screen::window_of(pid(), "Z&P Tarnok", max_ms);
    return eventually(
        [&] {
            const x_keyboard::tool_run r = x_screen::run("xdotool", {"getwindowfocus"});
            if (!r.ok || r.output.empty()) return false;
            const unsigned long w = std::stoul(r.output);
            // A menu still open from the keys that ask for the dialog is not it.
            if (w == main || w == over || x_screen::is_popup(w)) return false;
            const x_keyboard::tool_run ids = x_screen::run(
                "xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid()), ""});
            return QString::fromStdString(ids.output)
                .split('\n', Qt::SkipEmptyParts)
                .contains(QString::number(w));
        },
        max_ms);
}

bool real_program::take_keyboard(const QString& title)
{
    const unsigned long w = x_screen::window_of(pid(), title, 120000);
    if (!w) return false;
    if (x_screen::has_keyboard(w, 5000)) return true;
    x_keyboard::focus(w);
    return x_screen::has_keyboard(w, 60000);
}

void real_program::answer_file_dialog(const QString& title, const fs::path& file)
{
    if (!keyboard_in(title)) {
        ADD_FAILURE() << "the dialog \"" << title.toStdString() << "\" did not take the keyboard";
        return;
    }
    x_screen::type(QString::fromStdString(file.string()));
    x_screen::press({"Return"});
    // The name field's completer list, when it came up, takes the first Enter.
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(1000);
        if (!window_shown(title, 200)) break;
        x_screen::press({"Return"});
    }
}

// One line of a file under /proc, or nothing once the process is gone.
static std::string proc_line(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Where each thread of a process that does not end stands: from /proc at once (its state,
// the kernel call it waits in, whether a tracer such as the leak check holds it), then as
// far as a debugger on the machine can tell.
static std::string stacks_of(qint64 pid)
{
    const fs::path proc = "/proc/" + std::to_string(pid);
    std::ostringstream out;
    {
        std::ifstream status(proc / "status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("State:") || line.starts_with("TracerPid:") ||
                line.starts_with("Threads:") || line.starts_with("VmRSS:"))
                out << line << "\n";
    }
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(proc / "task", ec)) {
        const std::string stat = proc_line(task.path() / "stat");
        const std::size_t name_end = stat.rfind(')');
        out << task.path().filename().string() << " " << proc_line(task.path() / "comm") << " "
            << (name_end != std::string::npos && name_end + 2 < stat.size() ? stat[name_end + 2]
                                                                            : '?')
            << " " << proc_line(task.path() / "wchan") << "\n";
    }
    if (fs::exists("/usr/bin/gdb")) {
        QProcess gdb;
        gdb.setProcessChannelMode(QProcess::MergedChannels);
        gdb.start("/usr/bin/gdb",
                  {"-p", QString::number(pid), "-batch", "-ex", "thread apply all bt 12"});
        if (!gdb.waitForFinished(120000)) {
            gdb.kill();
            gdb.waitForFinished(1000);
            out << "gdb: no end within 120 s\n";
        }
        out << gdb.readAll().toStdString();
    }
    return out.str().substr(0, 20000);
}

std::string real_program::shown_titles()
{
    std::string titles;
    const x_keyboard::tool_run ids =
        x_screen::run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid()), ""});
    for (const QString& id : QString::fromStdString(ids.output).split('\n', Qt::SkipEmptyParts))
        titles += " \"" +
                  QString::fromStdString(x_screen::run("xdotool", {"getwindowname", id}).output)
                      .trimmed()
                      .toStdString() +
                  "\"";
    return titles;
}

int real_program::end()
{
    if (!menu_item(0, -1)) return -1;
    // A save question can come late on a loaded machine, and one for each open document:
    // each is answered as it comes, until the program has ended.
    QElapsedTimer waited;
    waited.start();
    const int limit = 120000;
    // The end may have been seen already while the menu's keys were pressed (events are
    // handled meanwhile): a process no longer running is not waited for, as
    // waitForFinished then answers false at once.
    while (running() && !p_.waitForFinished(500)) {
        if (waited.elapsed() > limit) {
            if (const char* folder = getenv("PROGRAM_ROAD_SHOTS"))
                x_screen::shot().save(QString(folder) + "/not-ended.png");
            ADD_FAILURE() << "the program did not end within " << limit / 1000
                          << " s; it shows:" << shown_titles() << "\n"
                          << stacks_of(pid());
            return -1;
        }
        const unsigned long asked = x_screen::window_of(pid(), "Opslaan", 0);
        if (!asked) continue;
        if (!x_screen::has_keyboard(asked, 10000)) x_keyboard::focus(asked);
        x_screen::press({"Return"});
        eventually([&] { return !running() || !window_shown("Opslaan", 0); }, 60000);
    }
    return exit_code(0);
}

fs::path real_program::temp_folder() const
{
    return root_ / "cache/tarnok/temp";
}

bool eventually(const std::function<bool()>& holds, int max_ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!holds()) {
        if (waited.elapsed() > max_ms) return false;
        QThread::msleep(200);
    }
    return true;
}

void ensure_core_application()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "program_road_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}
