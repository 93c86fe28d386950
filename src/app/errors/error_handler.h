#pragma once
// `_error`, the class of `gcErrorHandler`: every run-time error that no operation handles
// itself. It passes over the harmless ones, answers five known causes with a message,
// ends the program after a message for the fatal classes, says "try again" for the print
// and lock classes and opens the error window for the rest, then carries out the user's
// decision. Its texts are shown as they stand, never translated.
//
// An error never resumes half done: the command or step that raised it has been left
// (its guards put tables back) before the handler runs, and after "Doorgaan" the program
// goes on with the next event. The program ends at once for 1705, the fatal classes and
// "Afsluiten"; nothing is deleted then, so working copies, lock files and backups stay
// for the recovery at the next open.

#include "platform/base/runtime_error.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarnok {

class _error;

using error_clock = std::chrono::system_clock;

// What the handler reaches outside itself.
struct error_handler_env
{
    // A message box: text, title, button code (icon + buttons).
    std::function<void(const std::string& text, const std::string& title, int code)> message;
    std::function<void()> close_splash;
    // Shows the error window modally; it sets `licontinue` (and `lmailsend`).
    std::function<void(_error&)> open_window;
    // The application object while it exists: its error flag and its clean-up after an
    // error (every form asked to close, refusals overruled, then the second clean-up).
    std::function<bool()> app_exists;
    std::function<void(bool)> set_foutopgetreden;
    std::function<void()> cleanup_after_error;
    // Ends the process at once: no clean-up, no closing steps.
    std::function<void()> end_program;
    // Development builds: stops in the debugger.
    std::function<void()> debugger_stop;
    // The alias selected in the program's data session, and selecting it again.
    std::function<std::string()> selected_alias;
    std::function<void(const std::string&)> select_alias;
    std::function<error_clock::time_point()> now;
    std::string program_file; // full path of the program file
    std::string program_name; // `cprogramname`
};

class _error
{
public:
    explicit _error(error_handler_env env);

    // The entry point for every error that reaches the handler.
    void handle(const runtime_error& error);

    std::string geterrorattribute(int column) const;
    bool isfatal(bool show = false);
    bool istrivial(bool show = false);
    static std::string getmessageboxtitle() { return "Systeemmelding"; }
    void userhandleserror();

    // The last error, as the error window reads it.
    int icurrenterror = 0;
    std::string ccurrentmessage;
    std::string ccurrenterrorparam;
    std::string ccurrentmethod;
    int icurrentline = 0;
    std::string ccurrentclass;
    std::vector<std::string> call_chain; // outermost first
    std::string alias_at_error;          // selected when the error was raised
    error_clock::time_point dtimeerror{};
    std::optional<error_clock::time_point> dtimelasterror;
    bool lmailsend = false;
    int licontinue = 0; // 0 continue, 1 debugger, 2 quit
    std::string cprogramname;

private:
    void handle_steps(const runtime_error& error);
    void known_cause(const runtime_error& error);
    void fatal_message();
    void show(const std::string& text, const std::string& title, int code);
    // An error of the handler's own code: shown once, never handled again.
    void own_error(const std::exception& inner);
    void end_program();

    error_handler_env env_;
    bool busy_ = false;
};

// The handler of the run while it is installed.
extern _error* gcErrorHandler;

// The method name the handler reports for an error: where it was raised when the raiser
// named it, else the innermost entry of its call chain, else the source function.
std::string method_of(const runtime_error& error);

} // namespace tarnok
