/*
 * Takes the program from its command line to its end: `tarnok_main` installs Qt's Dutch texts and
 * hands over to one startup_run, whose `run` calls the named steps in order. The steps share the
 * run's members, above all the window, the application object and the parsed command line, so a
 * later step relies on what an earlier one made. Free functions before the class turn arguments
 * into a start word or document, and form the two ends of the hand-over: a second start builds a
 * request text, and the running instance takes it apart and opens the document.
 */
#include "app/startup/startup.h"
#include "app/settingsdialog/register.h"

#include "app/commands/state.h"
#include "app/datafolder/index_rebuild.h"
#include "app/datafolder/temp_tables.h"
#include "app/dialogs/login_dialog.h"
#include "app/procedures/autocorrect.h"
#include "app/procedures/calculator_import.h"
#include "app/procedures/error_resume.h"
#include "app/procedures/paths.h"
#include "app/procedures/questions.h"
#include "app/procedures/shell_open.h"
#include "app/procedures/update_checks.h"
#include "app/settings/ini_file.h"
#include "app/shell/main_window_services.h"
#include "app/shell/mainwindow.h"
#include "app/startup/program_version.h"
#include "app/startup/qt_translations.h"
#include "app/startup/shutdown_signals.h"
#include "app/startup/web_service.h"
#include "app/windows/frmsplash.h"
#include "menus/help_menu.h"
#include "menus/kelm.h"
#include "menus/statusbar.h"
#include "platform/files/folders.h"
#include "platform/files/lookup.h"
#include "platform/ipc/handover.h"
#include "platform/ipc/named_mutex.h"
#include "platform/text/strings.h"
#include "platform/widgets/qt_prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QShortcut>

#include <array>
#include <fstream>
#include <iostream>
#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace tarnok {

int ypixel_to_row = 15;

namespace fs = std::filesystem;

namespace {

// handover_request writes this text and dotopic matches it literally; nothing interprets it as a
// command, so both ends must keep the same characters.
constexpr std::string_view template_prefix = "oApp.doform('bestek1','";
constexpr std::string_view template_suffix = ", .t.')";

// Drops each "INI=" in either case and keeps the rest as typed: "ini=/home/A.ini" gives
// "/home/A.ini". Positions in the upper-cased copy are used for the original, so both must have
// the same length.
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

// No value means that the argument is not a start word, which lets the caller try it as a
// document.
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

// Booleans become .T. or .F.; a number has six decimals, so 2 gives "2.000000".
std::string text_of(const form_argument& a)
{
    if (const auto* s = std::get_if<std::string>(&a)) return *s;
    if (const auto* b = std::get_if<bool>(&a)) return *b ? ".T." : ".F.";
    return std::to_string(std::get<double>(a));
}

std::string login_name()
{
    // The account of the effective user comes before the environment, which can be unset or
    // differ; with neither the name is empty.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

// The update check of the start, for administrators (Help's manual check is the menu's).
void periodic_update_check(application& a)
{
    // Service, globals and settings are each needed for the check; without one of them it is
    // skipped.
    if (!a.tarnokservice || !a.global || !a.default_) return;
    checkupdate(update_context(a, true));
}

fs::path ask_file(const file_question& q)
{
    splashweg();
    return ask_file_on_prompter(q);
}

} // namespace

command_line parse_command_line(const std::vector<std::string>& args,
                                const std::function<bool(const fs::path&)>& exists)
{
    command_line out;
    // The INI file may be the first or second argument. A later INI= replaces an earlier one, and
    // one whose file does not exist leaves an empty path.
    for (std::size_t i = 0; i < args.size() && i < 2; ++i) {
        if (text::upper(args[i]).find("INI=") == std::string::npos) continue;
        const fs::path file = text::alltrim(without_ini_marker(args[i]));
        out.gctarnokini = (!file.empty() && exists(file)) ? file : fs::path();
    }
    if (args.empty()) return out;
    // The first argument alone can be a start word or a document, and a start word wins.
    const std::string first = text::alltrim(args[0]);
    if (const auto w = word_of(first)) {
        out.word = *w;
    } else if (is_document_file(first)) {
        out.document = first;
    }
    return out;
}

// "a.bst" goes into the document folder. A name with a separator is taken from the caller's
// folder: "../a.bst" from /home/x/y gives /home/x/a.bst. An absolute path comes back unchanged.
std::string start_document_path(std::string_view argument, const fs::path& caller_folder,
                                const fs::path& document_folder)
{
    const std::string name(argument);
    if (name.find_first_of("/\\") == std::string::npos)
        return document_folder.empty() ? name : (document_folder / name).string();
    const fs::path p(name);
    if (p.is_absolute() || caller_folder.empty()) return name;
    return (caller_folder / p).lexically_normal().string();
}

bool is_document_file(std::string_view path)
{
    static constexpr std::array<std::string_view, 12> extensions = {
        "BST", "RSX", "NSX", "ZSX", "DSX", "RSU", "ZSU", "NSU", "ZPD", "GBB", "GCB", "ZNP"};
    const std::string ext = fs::path(std::string(path)).extension().string();
    // The extension includes its dot, so fewer than two characters means there is none to compare.
    if (ext.size() < 2) return false;
    const std::string up = text::upper(ext.substr(1));
    return std::find(extensions.begin(), extensions.end(), up) != extensions.end();
}

std::optional<std::string> handover_request(std::string_view first_argument)
{
    if (!is_document_file(text::alltrim(first_argument))) return std::nullopt;
    // The path enters the request as given; the blanks are trimmed for the extension test alone.
    const std::string path(first_argument);
    const std::string ext = text::upper(fs::path(text::alltrim(path)).extension().string());
    if (ext == ".ZPD")
        return std::string(template_prefix) + '"' + path + '"' + std::string(template_suffix);
    return "bst:" + path;
}

// The mutex takes its name from the member, as the parameter has been moved from; the caption
// member must therefore be declared first.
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
    // While that scope is active a request counts as accepted, but nothing is opened or raised.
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
    // Prefix 23, suffix 7 and two quotes make 32 characters, so a request of 40 holds a path of 8.
    // The length test comes first and keeps the index and substr calls below within the text.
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
    return request == initiate_request ? dotopic(app, "INITIATE", {})
                                       : dotopic(app, "EXECUTE", request);
}

void status_text(QMainWindow& window, const std::string& text)
{
    // The window's own status bar serves until the menu builder has made its panels; statusBar()
    // creates one when there is none.
    if (goKelm && goKelm->status())
        goKelm->status()->set_panel_text(1, QString::fromStdString(text));
    else
        window.statusBar()->showMessage(QString::fromStdString(text));
}

namespace {

// One run of the program, its start-up order as named steps. Members live as long as
// the run, in the order they are made.
class startup_run
{
public:
    explicit startup_run(startup_hooks hooks) : hooks_(std::move(hooks))
    {
        // Files and folders handed to the desktop say so when it has no program for them.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop_files_, "open");
    }
    // The handler object is a member, so it is unregistered before it is destroyed.
    ~startup_run() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    startup_run(const startup_run&) = delete;
    startup_run& operator=(const startup_run&) = delete;

    int run(const std::vector<std::string>& args)
    {
        // Recorded before enter_temp_folder changes the current folder, since relative document
        // arguments are resolved against it.
        hooks_.app.start_folder = fs::current_path();
        show_splash();
        read_ini_file(args);
        open_main_window();
        enter_temp_folder();
        // Steps that return false have already taken the splash away; run then ends with 0 and
        // skips end().
        if (!take_single_instance()) return 0;
        if (!make_application()) return 0;
        build_menus();
        bind_program_keys();
        prepare_run();
        if (!apply_command_word()) return 0;
        open_data_folder();
        serve_and_wait();
        end();
        return 0;
    }

private:
    // 1. The splash.
    void show_splash()
    {
        varsplash = new frmsplash(2);
        varsplash->show();
        varsplash->bezig("Initialiseren...");
    }

    // 3. The INI file.
    void read_ini_file(const std::vector<std::string>& args)
    {
        glstartdir_ = QCoreApplication::applicationDirPath().toStdString();
        cl_ = parse_command_line(args, [](const fs::path& p) { return files::exists_nocase(p); });
        const fs::path ini =
            cl_.gctarnokini.empty() ? fs::path() : files::resolve_nocase(cl_.gctarnokini);
        set_rawini_file(rawini_file(ini, glstartdir_));
    }

    // 4. The main window, with a blank caption until the guard is taken.
    void open_main_window()
    {
        window_.setWindowTitle(" ");
        window_.show_maximised();
    }

    // 6. The current folder is the temp folder. 7. The row height until a document
    // window sets it. 8. The extension libraries are linked into the program; the line
    // stays for the user.
    void enter_temp_folder()
    {
        QDir::setCurrent(QString::fromStdString(files::temp_folder().string()));
        ypixel_to_row = 15;
        varsplash->bezig("Libraries openen...");
    }

    // 12. Single instance: a second start hands its file over and ends.
    bool take_single_instance()
    {
        guard_.emplace(main_caption);
        if (guard_->already_exists()) {
            window_.hide();
            // A relative path is made complete with this start's folder, as the running instance
            // has another current folder. The document folder is not known yet, so a bare name is
            // sent as it is.
            if (!cl_.document.empty())
                if (auto request = handover_request(
                        start_document_path(cl_.document, hooks_.app.start_folder, {})))
                    ipc::send_request(service_, *request);
            guard_->displayinstance(service_);
            splashweg();
            return false;
        }
        window_.setWindowTitle(main_caption);
        return true;
    }

    // 13. The application object.
    bool make_application()
    {
        // Hooks the caller left empty get the program's own functions. This must be done before
        // the application is built, because it receives them in its constructor.
        application_hooks& h = hooks_.app;
        if (!h.login_name) h.login_name = login_name;
        if (!h.ask_file) h.ask_file = ask_file;
        if (!h.program_version) h.program_version = build_version;
        if (!h.autocorrectie)
            h.autocorrectie = [](application& a) {
                a.acl = autocorrectie(a.program_folder(), files::documents_folder());
            };
        if (!h.beheerder_checks)
            h.beheerder_checks = [imp = hooks_.imp_zpcalculatie](application& a) {
                calculator_import_context c{a.global->calculatordirectory, {}};
                if (imp) c.imp_zpcalculatie = [&a, imp](const fs::path& p) { imp(a, p); };
                calculatorimport(c);
                a.opstartstatus("TarnokService controle...");
                periodic_update_check(a);
            };
        // The caller's parts are moved into the new function, which then takes their place; they
        // run first, the Help menu after them.
        h.menu_parts = [this, parts = std::move(h.menu_parts)](kelm& k) {
            if (parts) parts(k);
            // app_ is still null while the application's constructor runs.
            if (app_) add_help_menu(k, help_menu_of(*app_));
            if (hooks_.observe) k.add_menu_part(7, [this](kelm& k) { observe_help_menu(k); });
        };
        if (!h.data_folder_tables)
            h.data_folder_tables = [this](application& a) {
                if (hooks_.xtest) hooks_.xtest(a);
                if (hooks_.tabellenopenen) hooks_.tabellenopenen(a);
            };
        if (!hooks_.readscreenposition) hooks_.readscreenposition = readscreenposition;
        if (!hooks_.setscreenposition) hooks_.setscreenposition = setscreenposition;
        app_ = std::make_unique<application>(window_, glstartdir_, h);
        // A failed init drops the application at once, so that no later step finds a half-made
        // one.
        if (!app_->init()) {
            app_.reset();
            splashweg();
            return false;
        }
        if (hooks_.observe)
            app_->set_doform_observer(
                [this](const std::string& form, const std::vector<form_argument>& a) {
                    // Opening a.bst from a template gives "doform|bestek1|a.bst|.T.".
                    std::string line = "doform|" + form;
                    for (const auto& x : a)
                        line += "|" + text_of(x);
                    observe(line);
                });
        app_->tarnokservice = std::make_unique<tarnokservice>(service_settings(*app_));
        if (hooks_.make_visi) {
            app_->visi = hooks_.make_visi(*app_);
            // The splash can be gone by now, as the file question removes it.
            if (varsplash) varsplash->vullen(splash_facts_of(*app_->global, app_->visi.get()));
        }
        bind_service_commands(*app_);
        register_settings_dialog(*app_);
        if (hooks_.register_forms) hooks_.register_forms(*app_);
        if (gcStatehandler) gcStatehandler->bind(app_->commands());
        return true;
    }

    // 14. The menu builder; its status bar takes the status texts.
    void build_menus()
    {
        app_->domenu(true);
        prompter_.set_status_sink([this](const std::string& text) { status_text(window_, text); });
        prompter_.set_login_dialog(&login_dialog::ask);
    }

    // 5. The two program-wide keys.
    void bind_program_keys()
    {
        application* a = app_.get();
        next_window_.emplace(QKeySequence(Qt::CTRL | Qt::Key_F6), &window_);
        // Application-wide, so the key also works while another window of the program is active.
        next_window_->setContext(Qt::ApplicationShortcut);
        QObject::connect(&*next_window_, &QShortcut::activated, &window_,
                         [a] { a->getnextbestek(); });
        tab_.emplace(QKeySequence(Qt::CTRL | Qt::Key_Tab), &window_);
        tab_->setContext(Qt::ApplicationShortcut);
        QObject::connect(&*tab_, &QShortcut::activated, &window_, [a] { a->keytab(); });
    }

    // 15. and 16. The temporary tables; the close box and the system's shutdown requests
    // end the event wait.
    void prepare_run()
    {
        set_temp_table_paths(gettemppad());
        // Emptied before apply_command_word, which fills it for some start words or a document.
        app_->global->progparameter.clear();
        // From here the close box does not close the window but ends do_loop; the raw pointer
        // requires clearing the callback before app_ goes.
        window_.on_close_request = [a = app_.get()] { a->end_wait(); };
        signals_.emplace([a = app_.get()] { a->end_wait(); });
    }

    // 17. The command-line word; false when the run ends with it.
    bool apply_command_word()
    {
        rawglobals& g = *app_->global;
        switch (cl_.word) {
        case command_word::beheerder:
            g.isbeheerder = true;
            break;
        case command_word::imp_sap:
            splashweg();
            if (hooks_.imp_kramel) hooks_.imp_kramel(*app_);
            // This path skips end(), so the callback with its pointer is cleared here.
            window_.on_close_request = nullptr;
            return false;
        case command_word::test:
            g.progparameter = "TEST";
            break;
        case command_word::dev:
            g.progparameter = "DEV";
            break;
        case command_word::acc:
            g.progparameter = "ACC";
            break;
        case command_word::none:
            // A bare file name is placed in the document directory from the globals.
            if (!cl_.document.empty())
                g.progparameter =
                    start_document_path(cl_.document, hooks_.app.start_folder, g.bestekdirectory);
            break;
        }
        return true;
    }

    // 18. to 21. The data folder's tables.
    void open_data_folder()
    {
        app_->opstartstatus("Databases openen...");
        const fs::path data = app_->global->datadirectory;
        if (hooks_.index_rebuild)
            catalogue_index_check(data, [this] { hooks_.index_rebuild(*app_); });
        if (hooks_.xtest) hooks_.xtest(*app_);
        if (hooks_.tabellenopenen) hooks_.tabellenopenen(*app_);
    }

    // 22. to 24. The hand-over server, the screen position, the event loop.
    void serve_and_wait()
    {
        window_.on_resize = [a = app_.get()] { a->screenresize(); };
        zetmessage();
        server_.emplace(service_, [this, a = app_.get()](const std::string& r) {
            // Stays false when the entry ends in an error before the assignment, so the request is
            // then refused.
            bool accepted = false;
            run_entry("dotopic", current_error_handler(),
                      [&] { accepted = handle_handover(*a, r); });
            observe("request|" + r + "|" + (accepted ? "1" : "0"));
            return accepted;
        });
        // Listening starts after the table hooks have run, so a handed-over document comes after
        // them.
        server_->listen();
        observe("listening");
        if (hooks_.readscreenposition) hooks_.readscreenposition(*app_);
        if (hooks_.setlog) hooks_.setlog(*app_, "Start");
        // Runs until end_wait, which the close box and the shutdown signals call.
        app_->do_loop();
    }

    // 25. The ending.
    void end()
    {
        // Log, summary and screen position need the application, so they come before it is
        // destroyed.
        if (hooks_.setlog) hooks_.setlog(*app_, "Sluiten");
        if (hooks_.summary) hooks_.summary(*app_);
        if (hooks_.setscreenposition) hooks_.setscreenposition(*app_);
        // Both callbacks hold a raw pointer to the application and are cleared before it goes.
        window_.on_close_request = nullptr;
        window_.on_resize = nullptr;
        app_.reset();
        signals_.reset();
        window_.hide();
        // Released near the end: until then a new start counts as a second instance.
        guard_->release();
        observe("ended");
    }

    // After the Help menu's own part, as menu parts run in the order they were added.
    void observe_help_menu(const kelm& k) const
    {
        std::string line = "menu|Help|";
        if (const commandbar::pad* help = k.omenupad(7))
            for (const auto& i : help->items())
                line += i->name() + " ";
        observe(line);
    }

    void observe(const std::string& event) const
    {
        if (hooks_.observe) hooks_.observe(event);
    }

    startup_hooks hooks_;
    desktop_file_handler desktop_files_;
    ui::qt_prompter prompter_;
    // Declared after the prompter it installs, so it is destroyed first.
    ui::scoped_prompter installed_{prompter_};
    fs::path glstartdir_;
    command_line cl_;
    // Declared before app_, which refers to it, so the application is destroyed first even when
    // end() is not reached.
    main_window window_;
    const std::string service_ = ipc::user_scoped_name(std::string(handover_service));
    std::optional<mutex_guard> guard_;
    std::unique_ptr<application> app_;
    // The shortcuts are children of window_ but owned here; as later members they are destroyed
    // first and so leave the window's child list before it deletes its children.
    std::optional<QShortcut> next_window_, tab_;
    std::optional<shutdown_signals> signals_;
    std::optional<ipc::handover_server> server_;
};

} // namespace

int tarnok_main(QApplication& qapp, const std::vector<std::string>& args, startup_hooks hooks)
{
    // A missing translation is reported and the start goes on with Qt's English texts.
    if (!install_qt_translations(qapp))
        std::cerr << "tarnokv8: de Nederlandse vertaling van Qt is niet gevonden\n";
    return startup_run(std::move(hooks)).run(args);
}

} // namespace tarnok
