#include "app/startup/startup.h"

#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/temp_tables.h"
#include "app/procedures/paths.h"
#include "app/procedures/questions.h"
#include "app/settings/ini_file.h"
#include "app/shell/mainwindow.h"
#include "app/startup/program_version.h"
#include "app/windows/frmsplash.h"
#include "menus/kelm.h"
#include "menus/statusbar.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/ipc/handover.h"
#include "platform/ipc/named_mutex.h"
#include "platform/text/strings.h"
#include "platform/widgets/qt_prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QShortcut>
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <fstream>

#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarnok {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view template_prefix = "oApp.doform('bestek1','";
constexpr std::string_view template_suffix = ", .t.')";

std::string without_ini_marker(std::string_view arg)
{
    std::string out;
    const std::string up = text::upper(arg);
    for (std::size_t i = 0; i < arg.size();) {
        if (up.compare(i, 4, "INI=") == 0) {
            i += 4;
            continue;
        }
        out += arg[i++];
    }
    return out;
}

std::optional<command_word> word_of(std::string_view arg)
{
    const std::string w = text::upper(text::alltrim(arg));
    if (w == "BEHEERDER") return command_word::beheerder;
    if (w == "IMP_SAP") return command_word::imp_sap;
    if (w == "TEST") return command_word::test;
    if (w == "DEV") return command_word::dev;
    if (w == "ACC") return command_word::acc;
    return std::nullopt;
}

// Shutdown requests of the system (SIGTERM, SIGINT, SIGHUP) end the event wait as the
// close box does; the handler only writes a byte that the event loop reads.
int signal_pipe[2] = {-1, -1};

extern "C" void on_signal(int)
{
    const char b = 1;
    [[maybe_unused]] auto n = ::write(signal_pipe[1], &b, 1);
}

void append_log(const std::string& line)
{
    const char* file = std::getenv("TARNOK_HANDOVER_LOG");
    if (!file || !*file) return;
    std::ofstream out(file, std::ios::app);
    out << line << '\n';
}

std::string text_of(const form_argument& a)
{
    if (const auto* s = std::get_if<std::string>(&a)) return *s;
    if (const auto* b = std::get_if<bool>(&a)) return *b ? ".T." : ".F.";
    return std::to_string(std::get<double>(a));
}

std::string login_name()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

fs::path ask_file(const file_question& q)
{
    splashweg();
    const QString filter = QString::fromStdString(q.file_type + " (*." + q.extension + ")");
    return QFileDialog::getOpenFileName(nullptr, QString::fromStdString(q.title), {}, filter)
        .toStdString();
}

} // namespace

command_line parse_command_line(const std::vector<std::string>& args,
                                const std::function<bool(const fs::path&)>& exists)
{
    command_line out;
    for (std::size_t i = 0; i < args.size() && i < 2; ++i) {
        if (text::upper(args[i]).find("INI=") == std::string::npos) continue;
        const fs::path file = text::alltrim(without_ini_marker(args[i]));
        out.gctarnokini = (!file.empty() && exists(file)) ? file : fs::path();
    }
    if (args.empty()) return out;
    const std::string first = text::alltrim(args[0]);
    if (const auto w = word_of(first)) {
        out.word = *w;
    } else if (is_document_file(first)) {
        out.document = first;
    }
    return out;
}

bool is_document_file(std::string_view path)
{
    static constexpr std::array<std::string_view, 12> extensions = {
        "BST", "RSX", "NSX", "ZSX", "DSX", "RSU", "ZSU", "NSU", "ZPD", "GBB", "GCB", "ZNP"};
    const std::string ext = fs::path(std::string(path)).extension().string();
    if (ext.size() < 2) return false;
    const std::string up = text::upper(ext.substr(1));
    return std::find(extensions.begin(), extensions.end(), up) != extensions.end();
}

std::optional<std::string> handover_request(std::string_view first_argument)
{
    if (!is_document_file(text::alltrim(first_argument))) return std::nullopt;
    const std::string path(first_argument);
    const std::string ext = text::upper(fs::path(text::alltrim(path)).extension().string());
    if (ext == ".ZPD")
        return std::string(template_prefix) + '"' + path + '"' + std::string(template_suffix);
    return "bst:" + path;
}

mutex_guard::mutex_guard(std::string caption)
    : cformcaption(std::move(caption)), mutex_(cformcaption)
{
}

void mutex_guard::displayinstance(const std::string& service) const
{
    // The running instance raises its own window when asked: one process cannot search
    // another's windows here.
    if (ipc::send_request(service, std::string(initiate_request))) return;
    splashweg();
    xakkoord("U heeft dit programma al een keer gestart.\n\nControleer de taakbalk van Windows",
             "Programma kan maar een keer starten", 64);
}

bool dotopic(application& app, std::string_view action, std::string_view data)
{
    if (document_open_scope::active()) return true;
    if (action == "INITIATE") {
        app.bring_to_front();
        return true;
    }
    if (action == "TERMINATE") return true;
    if (action != "EXECUTE") return false;
    if (data.substr(0, 4) == "bst:") {
        app.doform("bestek1", {std::string(data.substr(4))});
        return true;
    }
    // Exactly: prefix, '"', path, '"', suffix.
    const std::size_t fixed = template_prefix.size() + template_suffix.size() + 2;
    if (data.size() >= fixed && data.substr(0, template_prefix.size()) == template_prefix &&
        data[template_prefix.size()] == '"' &&
        data.substr(data.size() - template_suffix.size()) == template_suffix &&
        data[data.size() - template_suffix.size() - 1] == '"') {
        const std::string_view path = data.substr(template_prefix.size() + 1, data.size() - fixed);
        app.doform("bestek1", {std::string(path), true});
        return true;
    }
    return false;
}

bool handle_handover(application& app, const std::string& request)
{
    const bool accepted = request == initiate_request ? dotopic(app, "INITIATE", {})
                                                      : dotopic(app, "EXECUTE", request);
    append_log("request|" + request + "|" + (accepted ? "1" : "0"));
    return accepted;
}

void status_text(QMainWindow& window, const std::string& text)
{
    if (goKelm && goKelm->status())
        goKelm->status()->set_panel_text(1, QString::fromStdString(text));
    else
        window.statusBar()->showMessage(QString::fromStdString(text));
}

int tarnok_main(QApplication& qapp, const std::vector<std::string>& args, startup_hooks hooks)
{
    ui::qt_prompter prompter;
    ui::scoped_prompter installed(prompter);

    // 1. The splash.
    varsplash = new frmsplash(2);
    varsplash->show();
    varsplash->bezig("Initialiseren...");

    // 3. The INI file.
    const fs::path glstartdir = QCoreApplication::applicationDirPath().toStdString();
    const command_line cl =
        parse_command_line(args, [](const fs::path& p) { return files::exists_nocase(p); });
    fs::path ini = cl.gctarnokini.empty() ? fs::path() : files::resolve_nocase(cl.gctarnokini);
    set_rawini_file(rawini_file(ini, glstartdir));

    // 4. The main window, with a blank caption until the guard is taken.
    main_window window;
    window.setWindowTitle(" ");
    window.show_maximised();

    // 6. The current folder is the temp folder.
    QDir::setCurrent(QString::fromStdString(files::temp_folder().string()));
    // 8. The extension libraries are linked into the program; the line stays for the user.
    varsplash->bezig("Libraries openen...");

    // 12. Single instance.
    const std::string service = ipc::user_scoped_name(std::string(handover_service));
    mutex_guard guard(main_caption);
    if (guard.already_exists()) {
        window.hide();
        if (!args.empty())
            if (auto request = handover_request(args[0])) ipc::send_request(service, *request);
        guard.displayinstance(service);
        splashweg();
        return 0;
    }
    window.setWindowTitle(main_caption);

    // 13. The application object.
    hooks.app.login_name = hooks.app.login_name ? hooks.app.login_name : login_name;
    if (!hooks.app.ask_file) hooks.app.ask_file = ask_file;
    if (!hooks.app.program_version) hooks.app.program_version = build_version;
    auto app = std::make_unique<application>(window, glstartdir, hooks.app);
    if (!app->init()) {
        app.reset();
        splashweg();
        return 0;
    }
    if (std::getenv("TARNOK_HANDOVER_LOG"))
        app->on_doform = [](const std::string& form, const std::vector<form_argument>& a) {
            std::string line = "doform|" + form;
            for (const auto& x : a)
                line += "|" + text_of(x);
            append_log(line);
        };
    if (hooks.register_forms) hooks.register_forms(*app);

    // 14. The menu builder; its status bar takes the status texts.
    app->domenu(true);
    prompter.set_status_sink([&window](const std::string& text) { status_text(window, text); });

    // 5. The two program-wide keys.
    QShortcut next_window(QKeySequence(Qt::CTRL | Qt::Key_F6), &window);
    next_window.setContext(Qt::ApplicationShortcut);
    QObject::connect(&next_window, &QShortcut::activated, &window,
                     [a = app.get()] { a->getnextbestek(); });
    QShortcut tab(QKeySequence(Qt::CTRL | Qt::Key_Tab), &window);
    tab.setContext(Qt::ApplicationShortcut);
    QObject::connect(&tab, &QShortcut::activated, &window, [a = app.get()] { a->keytab(); });

    // 15. and 16.
    set_temp_table_paths(gettemppad());
    app->global->progparameter.clear();
    window.on_close_request = [a = app.get()] { a->end_wait(); };
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) == 0) {
        for (int sig : {SIGTERM, SIGINT, SIGHUP})
            std::signal(sig, on_signal);
    }
    QSocketNotifier notifier(signal_pipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &notifier, [a = app.get()] {
        char b;
        [[maybe_unused]] auto n = ::read(signal_pipe[0], &b, 1);
        a->end_wait();
    });

    // 17. The command-line word.
    switch (cl.word) {
    case command_word::beheerder:
        app->global->isbeheerder = true;
        break;
    case command_word::imp_sap:
        splashweg();
        if (hooks.imp_kramel) hooks.imp_kramel(*app);
        window.on_close_request = nullptr;
        return 0;
    case command_word::test:
        app->global->progparameter = "TEST";
        break;
    case command_word::dev:
        app->global->progparameter = "DEV";
        break;
    case command_word::acc:
        app->global->progparameter = "ACC";
        break;
    case command_word::none:
        if (!cl.document.empty()) app->global->progparameter = cl.document;
        break;
    }

    // 18. to 21. The data folder's tables.
    app->opstartstatus("Databases openen...");
    const fs::path data = app->global->datadirectory;
    if (hooks.index_rebuild) catalogue_index_check(data, [&] { hooks.index_rebuild(*app); });
    if (hooks.xtest) hooks.xtest(*app);
    if (hooks.tabellenopenen) hooks.tabellenopenen(*app);

    // 22. to 24.
    window.on_resize = [a = app.get()] { a->screenresize(); };
    zetmessage();
    ipc::handover_server server(
        service, [a = app.get()](const std::string& r) { return handle_handover(*a, r); });
    server.listen();
    append_log("listening");
    if (hooks.readscreenposition) hooks.readscreenposition(*app);
    if (hooks.setlog) hooks.setlog(*app, "Start");
    app->do_loop();

    // 25. The ending.
    if (hooks.setlog) hooks.setlog(*app, "Sluiten");
    if (hooks.setscreenposition) hooks.setscreenposition(*app);
    window.on_close_request = nullptr;
    window.on_resize = nullptr;
    app.reset();
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_DFL);
    window.hide();
    guard.release();
    append_log("ended");
    (void)qapp;
    return 0;
}

} // namespace tarnok
