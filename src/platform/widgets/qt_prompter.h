#pragma once
// The prompter of the running program: Qt message boxes with Dutch button
// captions, the main window's status bar and the progress window.

#include "platform/ui/prompter.h"

#include <functional>
#include <memory>

class QWidget;

namespace ui {

class progress_window;

class qt_prompter : public prompter
{
public:
    qt_prompter();
    ~qt_prompter() override;

    button ask(const std::string& text, const std::string& title, int code) override;
    // Goes to the status sink when one is set, else to the status bar of the
    // program's main window (which Qt makes when it has none).
    void status(const std::string& text) override;

    bool progress_showing() const override;
    // Also gives the main window the hourglass; the callers set it back.
    void progress_open(const std::string& title, double maximum) override;
    double progress_value() const override;
    void progress_set(double value) override;
    void progress_close() override;
    // Qt's colour dialog over the active window.
    std::optional<long> choose_colour(long initial) override;
    // Qt's own file dialog over the active window.
    std::optional<file_choice> choose_file(const file_request& request) override;

    // A frameless label near the top right of the main window.
    void notice(const std::string& text, bool acknowledge = false) override;
    // The transient message window while it shows, for tests; nullptr when none.
    QWidget* notice_window() const;

    // The application's override cursor, the hourglass.
    void set_busy(bool on) override;
    // The log-in dialog given by set_login_dialog; cancelled without one.
    std::optional<login_answer> log_in(const login_request& request) override;

    // The window that asks log-in questions; it is the program's own dialog.
    void set_login_dialog(std::function<std::optional<login_answer>(const login_request&)> d);

    // Where status texts go once the main window has its own panels.
    void set_status_sink(std::function<void(const std::string&)> sink);
    // The open progress window, for tests; nullptr when none.
    progress_window* window() const { return window_.get(); }

private:
    std::function<void(const std::string&)> status_sink_;
    std::function<std::optional<login_answer>(const login_request&)> login_dialog_;
    std::unique_ptr<progress_window> window_;
    std::unique_ptr<QWidget> notice_;
};

} // namespace ui
