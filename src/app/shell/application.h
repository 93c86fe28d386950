#pragma once
// `application`, the class of `oapp`: made once at start, it holds the members every
// subsystem reaches (settings store, global settings, translator, recent files), runs
// the event loop, opens and registers the modeless forms (`doform`, `forms`) and
// closes everything in two stages when the program ends.

#include "app/commands/environment.h"
#include "app/commands/tmropslaan.h"
#include "app/procedures/search_path.h"
#include "app/procedures/tarnokservice.h"
#include "app/procedures/visi_service.h"
#include "app/settings/rawglobals.h"
#include "app/settings/recent_files.h"
#include "app/settings/settings_access.h"
#include "app/settings/vertaal.h"
#include "app/shell/qt_form_host.h"
#include "platform/commandbar/bound_commands.h"
#include "platform/xbase/session.h"
#include "settings_store/settings_store.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QEventLoop;
class QMenu;
class QMainWindow;

namespace tarnok {

class kelm;
class master_data;
class application;
struct element_criteria;
class frmrtf;
class view_library;
struct splash_facts;

using form_argument = commandbar::argument;

// Makes a form from its arguments; nullptr when its initialisation refuses. The form is
// modeless; it lives until it closes or is released by the clean-up. A document window
// carries the dynamic property "locals" (true).
using form_factory = std::function<QWidget*(const std::vector<form_argument>& args)>;

// The subsystems that the initialisation and the start call when they exist. Each seam
// left empty is passed over.
struct application_hooks
{
    // Asks the user for a file at start (settings table, data folder).
    ask_file_function ask_file;
    std::function<std::string()> login_name; // empty: no login name to be had
    std::string user_prefix = "ZPT";
    // The product version ("8.0.1"); the start gives it the version of the build.
    std::function<std::string()> program_version;
    // Step seams of the initialisation that wait for their subsystems.
    std::function<void(application&)> components;    // controls and components, file types
    std::function<void(application&)> autocorrectie; // the auto-correct pairs
    // The page width of a print surface made for the moment; its errors are ignored.
    std::function<double()> print_page_width;
    // The items of the menus, toolbars and popups: menu parts added to the new builder.
    std::function<void(kelm&)> menu_parts;
    // Administrator checks of the event loop (calculator import, update check).
    std::function<void(application&)> beheerder_checks;
    // The current folder the program found at its start, given back at the end.
    std::filesystem::path start_folder;
    // The data folder's tables after a re-initialisation: the master tables brought to the
    // current layout and the shared tables reopened; the start gives its own steps.
    std::function<void(application&)> data_folder_tables;
    // The length of a minute of the autosave timer (a test's is short).
    std::chrono::milliseconds autosave_minute = std::chrono::minutes(1);
};

// What the application asks of each document window, set by the window's library when it
// registers its form; unset calls do nothing.
struct document_window_calls
{
    // The grid's off-screen copy: 0 made, 1 dropped, 2 put back on the window.
    std::function<void(QWidget& window, int action)> screen_copy;
    // The window lays out its controls again (`formresize`) and clears `indeactivate`.
    std::function<void(QWidget& window)> relayout;
    // `tooncatalogus`'s first step: true when the window's open main-code cell took the
    // picker key.
    std::function<bool(QWidget& window)> picker_key;
    // True when the window's open cell editor could be closed (or none was open).
    std::function<bool(QWidget& window)> close_cell_editor;
    // The window takes the program's settings again, as it took them when it opened; its
    // grid re-reads its colours and is drawn again.
    std::function<void(QWidget& window)> settings_changed;
    // The window follows the command bars' new theme (frames, header, content, bars).
    std::function<void(QWidget& window)> theme_changed;
};

class application
{
public:
    struct form_row
    {
        QPointer<QWidget> form;
        std::string window_name;
        std::string form_file;
        int ticket = 0; // non-zero while its form is being opened
    };

    application(QMainWindow& window, std::filesystem::path program_folder,
                application_hooks hooks = {});
    ~application();
    application(const application&) = delete;
    application& operator=(const application&) = delete;

    // The initialisation; "reset" runs it again in its short form. False: not usable.
    bool init(std::string_view mode = {});

    // `do`: finishes the start-up and waits for events until the application is clean.
    void do_loop();
    // Ends the event wait (the main window's close box binds to it).
    void end_wait();
    bool cleanup(bool after_error = false);
    void cleanup2();
    // The application's destruction operation ("Afsluiten"): the two stages unless clean.
    void destroy();
    // After a change of data folder or a settings import: every window is asked to close
    // (false, and nothing more, when one refuses); then all tables are closed, the
    // settings re-read (`init("reset")`), the data folder's tables opened again and the
    // popups released. The menu bar and toolbars stay.
    bool reinitialise();
    void domenu(bool initialise);

    void doform(std::string form_file, std::vector<form_argument> args = {});
    QWidget* getactivebestek(int match_mode = 0) const;
    QWidget* isformactive(std::string_view window_name) const;
    std::string getnewbestek() const;
    // Activates the next document window after the active one, wrapping (Ctrl+F6); the
    // window found, nullptr when there is none.
    QWidget* getnextbestek();
    // Ctrl+Tab: a tab typed into the text column of the active document window (when
    // the tab typist says it took the key), otherwise the next document window.
    void keytab();
    // The document window's typing of a tab; true when it took the key. None: no window
    // takes tabs.
    void set_tab_typist(std::function<bool(QWidget& document)> type_tab);
    // Forms become known to doform by name (any case).
    void register_form(std::string_view form_file, form_factory factory);

    void setmainwindowcaption(std::optional<std::string> caption = {});
    void setmainwindowicon(std::optional<std::string> icon = {});
    void opstartstatus(std::string_view text);
    void splashweg();
    // `repaintforms` first, then the main window's state is kept.
    void screenresize();
    void set_document_window_calls(document_window_calls calls)
    {
        window_calls_ = std::move(calls);
    }
    const document_window_calls& window_calls() const noexcept { return window_calls_; }
    // Every document window makes (0), drops (1) or puts back (2) its screen copy.
    void forms2bitmap(int action);
    // Every document window takes the program's settings again (the options changed them).
    void forms_take_settings();
    // Every document window lays itself out again; then the named window (default: the
    // active one) is activated again when there was a document window.
    void repaintforms(std::string_view window_name = {});
    // Raises the main window (restored when minimised): the hand-over's answer to a
    // second start.
    void bring_to_front();

    static bool is_document(const QWidget* form);

    // Window utilities.
    // Arranges the windows of the main window's document area: 0 side by side, 1 one
    // above the other, 2 cascaded. The explorer and the master-data forms are hidden
    // meanwhile; every document window lays itself out again afterwards. Nothing without an
    // active document window; errors are passed over.
    void schermindelen(int arrangement);
    // Makes the one hidden print-preview form into `frmafdrukken` (from the factory
    // registered as "viewpro", without arguments) unless a form "FRMAFDRUKKEN" is open.
    void loadfrmafdrukken();
    // The product version (the hook `program_version`) into global `versie`, and a blank
    // and its first three characters after the caption; nothing without a version.
    void setprogramversion();
    // The number and trimmed description `omschrijf` of a calculation set (-1: the
    // active one) from the open table `calcsets`; empty when calculation sets are off,
    // the set is not above 0 or not in the table.
    std::string getcalcdirname(double set = -1);
    // The raw view of the active document window's table for support: action 1 its
    // administration companion (alias: the window's name and "admi") when open, any other
    // the document table. Afterwards the document table is selected on the record it was
    // on and the grid redrawn. Nothing without an active document window.
    void onderwaterscherm(int action);

    // The data session of the program: every table the shell opens.
    xbase::session& session() noexcept { return session_; }
    const xbase::session& session() const noexcept { return session_; }
    // The bound commands that menu items, toolbars and the hand-over run.
    commandbar::bound_commands& commands() noexcept { return commands_; }
    // The loaded build of the view control; none when neither loads.
    view_library* viewlib() const noexcept { return viewlib_.get(); }
    void set_viewlib(std::shared_ptr<view_library> lib) { viewlib_ = std::move(lib); }

    // What the application object remembers of the main window between a change and its
    // undoing: the caption and icon before the last change, the window state at the last
    // resize (0 normal, 1 minimised, 2 maximised).
    struct main_window_memory
    {
        std::string oldmainwindowcaption, oldmainwindowicon;
        int screenwindowstate = 2;
    };

    // Members.
    std::unique_ptr<environment> oEnvironment; // made first by the initialisation
    std::unique_ptr<default_store> default_;
    std::unique_ptr<rawglobals> global;
    std::unique_ptr<settings_access> settings;
    std::unique_ptr<class vertaal> vertaal;
    std::unique_ptr<recent_files> arecent;
    std::unique_ptr<tmropslaan> tmrOpslaan; // made right after the global settings
    std::unique_ptr<frmrtf> rtfbox;         // the hidden rich-text box, made at the first init
    std::unique_ptr<class tarnokservice> tarnokservice; // the maker's web service, made at start
    // The element lookup `oapp.data`, made by the master data's part of the program.
    std::shared_ptr<master_data> data;
    // The VISI client `oapp.visi`, installed by the start once; none: no VISI entries.
    std::unique_ptr<visi_service> visi;

    std::vector<form_row> forms{form_row{}};
    std::string activebestek;
    bool isclean = false;
    bool foutopgetreden = false;
    bool noactivatecat = false;
    std::string cliptext;
    // The print dialog `frmafdrukraw` (view code, dialog kind), installed by the program's
    // print part; while it is empty a print opens nothing.
    std::function<void(const std::string& view, const std::string& kind)> frmafdrukraw;
    // The print dialog of the element list (preview), with the element window's selection.
    std::function<void(const std::string& kind, const element_criteria& selection)>
        print_elements;
    // The print preview of the memo window's text under its caption; empty until the
    // preview is built, and the memo window then says the print component is missing.
    std::function<void(const std::string& title, const std::string& text)> memo_preview;
    // The open explorer window takes the explorer settings of `global` (font, stay on top,
    // info pane); set by the explorer's library, and with no explorer it does nothing.
    std::function<void()> explorer_settings_changed;
    // The auto-correct pairs (text to replace, replacement), sorted; at least one row.
    std::vector<std::pair<std::string, std::string>> acl{{}};
    main_window_memory remembered;
    // Pop-up menus made outside the command bars; a re-initialisation releases them.
    std::vector<QPointer<QMenu>> popups;
    std::string username = "common";
    // The hidden print-preview instance (loadfrmafdrukken).
    QPointer<QWidget> frmafdrukken;

    QMainWindow& mainwindow() const noexcept { return window_; }
    const std::filesystem::path& program_folder() const noexcept { return program_folder_; }
    // The folders of the search path: data, document and program folder once the global
    // settings are read, the defaults before.
    search_folders search_path_folders() const;
    // Sees every doform call as asked (the hand-over log, tests); none by default.
    void set_doform_observer(
        std::function<void(const std::string&, const std::vector<form_argument>&)> observe);

private:
    std::string decide_username() const;
    void bind_commands();
    std::string ini(std::string_view section, std::string_view key) const;
    const form_factory* factory_of(std::string_view form_file) const;

    QMainWindow& window_;
    xbase::session session_;
    commandbar::bound_commands commands_;
    std::shared_ptr<view_library> viewlib_;
    std::function<bool(QWidget& document)> type_tab_;
    document_window_calls window_calls_;
    std::function<void(const std::string&, const std::vector<form_argument>&)> on_doform_;
    std::filesystem::path program_folder_;
    application_hooks hooks_;
    std::vector<std::pair<std::string, form_factory>> factories_;
    QPointer<QEventLoop> wait_;
    // The context of calls queued until the event that asked for them has returned;
    // they are dropped with the application.
    QObject queued_;
    qt_form_host host_;
    bool initialised_ = false;
    std::string icon_;
    int last_ticket_ = 0;
};

// The application object of the run while it exists.
extern application* oapp;

// What the splash and the info window show of the global settings, and the VISI mark
// when the client makes its component.
splash_facts splash_facts_of(const rawglobals& g, visi_service* visi = nullptr);

// Marks the span in which a document is being opened; hand-over requests that arrive
// meanwhile are dropped.
class document_open_scope
{
public:
    document_open_scope() { ++depth_; }
    ~document_open_scope() { --depth_; }
    document_open_scope(const document_open_scope&) = delete;
    document_open_scope& operator=(const document_open_scope&) = delete;
    static bool active() noexcept { return depth_ > 0; }

private:
    static inline int depth_ = 0;
};

} // namespace tarnok
