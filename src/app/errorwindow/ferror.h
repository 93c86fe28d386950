#pragma once
// `_ferror`, the error window: the modal dialog the error handler opens for an error it
// cannot answer with a message. It shows the error and its details, takes the user's
// notes, prints or mails the report, sends it to the web service as an error entry, and
// gives the handler the user's decision in `licontinue`. While it is open, errors of its
// own code come to it: 1429 (the mail refused or cancelled) says so, others pass.
// Texts are shown as they stand, never translated.

#include "app/errors/error_handler.h"
#include "platform/mail/sender.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTabWidget;

namespace tarnok {

// What the error entry tells about the machine and the session beside the error.
struct error_entry_facts
{
    std::string machine, user;
    std::string dbf, alias; // the selected table's file and alias
    std::string data_folder, bestek_folder;
};

struct ferror_env
{
    // The maker's support address (a setting of the build).
    std::string support_address;
    // `leesrawini`: the second address is [meldingen] email.
    std::function<std::string(std::string_view section, std::string_view key)> ini;
    // Clears `oapp.foutopgetreden` ("Doorgaan"); empty without the application object.
    std::function<void()> clear_error_flag;
    // The web service's `setlog` with the error flag; empty while there is no client.
    std::function<void(const std::string& entry)> setlog;
    // The passwords of the settings: never in the error entry, the mail or the print.
    std::function<std::vector<std::string>()> secrets;
    std::function<error_entry_facts()> facts;
    // The name of the current print destination (the "In:" line).
    std::string print_destination;
    // The printer of a report: the default one; a test gives its own.
    std::function<std::unique_ptr<QPrinter>()> printer;
    // The mail layer: relay, the folder for an unsent message, the launcher of outside
    // programs.
    mail::settings smtp;
    std::filesystem::path save_folder;
    mail::launcher* launcher = nullptr;
    // `zetmessage` with an empty text, when the window closes.
    std::function<void()> clear_status;
    // Shows the "D" button (development builds).
    bool development = false;
};

class _ferror : public QDialog
{
public:
    _ferror(_error& handler, ferror_env env, QWidget* parent = nullptr);
    ~_ferror() override;

    // Makes the window, shows it modally and waits until it closes.
    static void show_for(_error& handler, const ferror_env& env, QWidget* parent = nullptr);

    // "Fout " + number + " " + message, cut at 150 characters with "...".
    static std::string heading_text(int number, const std::string& message);
    const std::string& details() const { return details_; }
    // The report as it is printed: every line end a carriage return and a line feed.
    std::string print_text() const;
    // The error entry for the web service.
    std::string error_entry() const;

    void doorgaan();
    void afsluiten();
    void afdrukken();
    void mailen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static bool closing_key(const QKeyEvent& key);
    void build();
    void window_error(const runtime_error& error);
    std::string notes() const;
    // The text with every password of the settings and of an address's user part masked.
    std::string masked(std::string text) const;
    void send_one(class mapimessages& m, const std::string& address);

    _error& handler_;
    ferror_env env_;
    std::string details_;
    QLabel* heading_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QPlainTextEdit* details_box_ = nullptr;
    QPlainTextEdit* notes_box_ = nullptr;
    QPushButton* mail_button_ = nullptr;
    std::function<void(const runtime_error&)> previous_target_;
};

} // namespace tarnok
