#pragma once
// The program's error handling as the main program installs it: `gcErrorHandler` over
// the system message box (its texts bypass the translator), the splash, the application
// object with its data session, and the error window; installed as the error target for
// as long as the object lives. And the program's QApplication, which hands the errors of
// every event handler to that target.

#include "app/errors/error_handler.h"

#include <QApplication>

#include <filesystem>
#include <memory>

namespace tarnok {

class program_errors
{
public:
    // `program_file`: the running program's path; `version` its product version.
    program_errors(const std::filesystem::path& program_file, const std::string& version);
    ~program_errors();
    program_errors(const program_errors&) = delete;
    program_errors& operator=(const program_errors&) = delete;

    _error& handler() { return *handler_; }

private:
    std::unique_ptr<_error> handler_;
};

// The handler's environment for the running program.
error_handler_env program_error_env(const std::filesystem::path& program_file,
                                    const std::string& version);

// The error window's environment for the running program: the entry goes to
// `oapp.tarnokservice.setlog` with the error flag (sent only with the user's consent), the
// passwords of the global settings are masked.
struct ferror_env program_window_env();

class tarnok_application : public QApplication
{
public:
    tarnok_application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace tarnok
