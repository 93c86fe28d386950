#pragma once
// The shipped program started as a user starts it: the `tarnokv8` of the build with the
// view control libraries beside it, its own home, configuration, cache and runtime
// folders, on the X server of the test, in a working folder of the test's choosing, with
// glibc's heap checks on.
// Menus are worked with the keyboard as a user can (Alt, arrows, Enter).

#include "../../own_settings.h"

#include <QProcess>
#include <QStringList>

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

// Every text of a settings table (user, group, key, values), a line each.
std::string settings_texts(const std::filesystem::path& table);

// The road tests' own QCoreApplication, made by the first test that needs one.
void ensure_core_application();
// Whether `holds` comes true within `max_ms`, asked every 200 ms.
bool eventually(const std::function<bool()>& holds, int max_ms = 30000);

// Keys pressed one at a time into the menus, from Alt on; a key written ">Down" opens a
// popup (a pad, a submenu), which shows before the next key goes. When one does not, the
// menus are left with Escape and the keys tried once more; false, with a failure, when
// the second try did not open it either.
bool walk_menu(const QStringList& keys);
// The keys from Alt to the n-th item (from 0; negative from the end) of the menu at `pad`,
// the pad waited for as a popup; the item itself not yet chosen.
QStringList menu_keys(int pad, int n);

class real_program
{
public:
    explicit real_program(std::filesystem::path root);
    ~real_program();

    // The next start runs as the user `uid` (the test runs as root): the folders of its
    // own become that user's, and the program folder's INI file serves as it is, so that
    // the program keeps its settings wherever that user's start puts them.
    void as_user(uid_t uid) { uid_ = uid; }

    // A setting of the user the next start runs as ("ZPT" and the login), stored before it
    // by the program's settings store in the settings table of its own, as the options
    // dialog stores that user's choice. False, with a failure, when the store refused it.
    bool store_setting(const std::string& key, const xbase::value& v);

    // The data folder of its own that a start of `program` without arguments runs on (a
    // copy of the installed one), made now when it is not there yet: a road takes out of
    // it what an installation lacks before the program starts.
    std::filesystem::path own_data_folder(const QString& program);

    // True once the main window has been drawn, so that the screen a test takes first is
    // the program's; false, with a failure saying what did not appear, when it was not
    // within 3 minutes: a machine shared by many builds and roads can take that long.
    bool start(const QString& program, const QStringList& args,
               const std::filesystem::path& working_folder);
    // Waits until the main window's title names the document `name` and its lines show;
    // false, with a failure saying what did not appear, when they did not within `max_ms`.
    bool document_shown(const QString& name, int max_ms = 120000);
    // The n-th item (from 0) of the menu at `pad` (0 "Bestand") through the keyboard; a
    // negative n counts from the end (-1 the last item). False when the pad did not open.
    bool menu_item(int pad, int n);
    // "Beeld" › its module `item` (0 the bestek, 1 the calculation, 2 the administration)
    // from another module's view: true once the toolbar shows that module's button checked,
    // with a failure saying so when it did not within `max_ms`.
    bool module_view(int item, int max_ms = 60000);
    bool calculation_view() { return module_view(1); }
    // Waits for a visible window of the program whose title starts with `title`.
    bool window_shown(const QString& title, int max_ms = 120000);
    // Waits for a visible window of the program titled `title` that has the keyboard, so
    // that what is typed next goes to it.
    bool keyboard_in(const QString& title, int max_ms = 120000);
    // The window `title` given the keyboard as a user's click into it would, where it did
    // not get it back by itself (a message over it closed, without a window manager to
    // hand the focus on): true once it has it.
    bool take_keyboard(const QString& title);
    // The title of the main window; empty when none shows.
    QString main_title();
    // Waits for a second visible top-level window of the program (a dialog).
    bool dialog_shown(int max_ms = 120000);
    // Waits for a dialog of the program, whatever its title, to have the keyboard (the
    // window with it visible and neither the main window nor `over`, the window it opened
    // from).
    bool dialog_keyboard(int max_ms = 120000, unsigned long over = 0);
    // The file dialog `title` answered with a path, as a user types it into its name field.
    void answer_file_dialog(const QString& title, const std::filesystem::path& file);
    // The question whether to save a closing document (title "Opslaan") answered with its
    // default button "Ja" when it shows within `max_ms`; false when none showed.
    bool answer_save_question(int max_ms = 3000);
    // The same question answered "Nee" (Tab from the default button, and Space).
    bool decline_save_question(int max_ms = 3000);
    // The main window's close box, as a window manager works it.
    void close_box();
    // The exit code once the program has ended by itself; -1 when it did not end within
    // `max_ms` or crashed.
    int exit_code(int max_ms = 60000);
    // "Bestand" › "Afsluiten", each save question answered, and the exit code; -1 when it
    // did not end within 60 s.
    int end();
    bool running() const { return p_.state() == QProcess::Running; }
    // The titles of the program's visible windows, each quoted, for a failure to name.
    std::string shown_titles();
    qint64 pid() const { return p_.processId(); }
    // The temp folder the program works in.
    std::filesystem::path temp_folder() const;

private:
    std::filesystem::path root_;
    uid_t uid_ = 0;
    QProcess p_;
};
