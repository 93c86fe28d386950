#pragma once
// The main program: the command line, the single-instance guard with the hand-over of a
// second start's file to the running instance (`dotopic`), the start-up order and the
// ending.
//
// Hand-over requests on the wire (service "TarnokV8" of ipc::handover_server): the two
// execute requests "bst:" + path and "oApp.doform('bestek1','" + '"' + path + '"' +
// ", .t.')", and the text "INITIATE", which stands for a conversation being opened: it
// is accepted without opening anything, and the running instance raises its main window
// (the second start cannot search another process's windows).

#include "app/shell/application.h"
#include "platform/ipc/named_mutex.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QApplication;
class QMainWindow;

namespace tarnok {

inline constexpr std::string_view handover_service = "TarnokV8";

// `ypixel_to_row`: the height of one document row in pixels; 15 until a document window
// sets it to the height of "W" in its font.
extern int ypixel_to_row;
inline constexpr std::string_view initiate_request = "INITIATE";

enum class command_word { none, beheerder, imp_sap, test, dev, acc };

struct command_line
{
    std::filesystem::path gctarnokini; // empty: the default INI file
    command_word word = command_word::none;
    std::string document; // the first argument, trimmed, when it names a document
};

// The two arguments as the rules read them; `exists` tells whether a file is there.
command_line parse_command_line(const std::vector<std::string>& args,
                                const std::function<bool(const std::filesystem::path&)>& exists);
// The document argument as a path. The program works in its temp folder, so a relative
// path with a folder is made absolute from `caller_folder`, the folder it was started in; a
// bare name goes into `document_folder`, as an open places it (stays bare when that is
// empty, for the running instance's open to place).
std::string start_document_path(std::string_view argument,
                                const std::filesystem::path& caller_folder,
                                const std::filesystem::path& document_folder);
// BST, RSX, NSX, ZSX, DSX, RSU, ZSU, NSU, ZPD, GBB, GCB, ZNP (whole extension, any case).
bool is_document_file(std::string_view path);
// The request a second start sends for its first argument; none for any other file.
std::optional<std::string> handover_request(std::string_view first_argument);

// `_mutex`: the single-instance guard, made with the application caption (the name is
// the caption without blanks, per user).
class mutex_guard
{
public:
    explicit mutex_guard(std::string caption);
    // True in a second instance: another one holds the name.
    bool already_exists() const noexcept { return mutex_.already_exists(); }
    // Asks the running instance to come forward; when it does not answer, tells the user
    // that the program runs already.
    void displayinstance(const std::string& service) const;
    void release() { mutex_.release(); }

    const std::string cformcaption;

private:
    ipc::named_mutex mutex_;
};

// The topic handler: true for an accepted request. Actions "INITIATE", "TERMINATE",
// "EXECUTE" (with the request text as data); anything else is refused.
bool dotopic(application& app, std::string_view action, std::string_view data);
// A request as it arrives on the wire.
bool handle_handover(application& app, const std::string& request);

// Where status texts go: the message panel of the menu builder's status bar, else the
// main window's own message line.
void status_text(QMainWindow& window, const std::string& text);

// Subsystems the start calls when they exist.
struct startup_hooks
{
    application_hooks app;
    std::function<void(application&)> imp_kramel; // the unattended ERP article import
    // Catalogue indexes (for each of cat2000, cat2005, cat2010 without its index file).
    std::function<void(application&)> index_rebuild;
    std::function<void(application&)> xtest;          // master-data schema upgrade
    std::function<void(application&)> tabellenopenen; // shared tables under their aliases
    // The import of a calculator export (`imp_zpcalculatie`), offered to administrators.
    std::function<void(application&, const std::filesystem::path&)> imp_zpcalculatie;
    std::function<void(application&)> readscreenposition;
    std::function<void(application&)> setscreenposition;
    std::function<void(application&, const std::string&)> setlog; // "Start", "Sluiten"
    // The summary of the run, sent after "Sluiten" (the web service's setlog with its
    // summary flag).
    std::function<void(application&)> summary;
    // Sees the run's milestones: "listening", each hand-over request as
    // "request|<text>|1" (accepted) or "|0", each doform as "doform|<form>|<arguments>",
    // the Help menu as it is built as "menu|Help|<item> <item> ", "ended". A test's program links
    // one in; the program itself has none.
    std::function<void(const std::string&)> observe;
    // Forms known to doform, registered once the application object exists.
    std::function<void(application&)> register_forms;
    // The VISI client `oapp.visi`, made once after the web-service client.
    std::function<std::unique_ptr<visi_service>(application&)> make_visi;
};

// Runs the program; the process's exit status.
int tarnok_main(QApplication& qapp, const std::vector<std::string>& args, startup_hooks hooks);

} // namespace tarnok
