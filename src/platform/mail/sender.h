#pragma once
// Hands a message to the user's mail program through xdg-email, saves it as an
// .eml file when no mail program answers, or sends it through an SMTP relay.

#include "platform/mail/message.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mail {

// Starts outside programs with separate arguments, never through a shell.
class launcher
{
public:
    virtual ~launcher() = default;
    // Runs a program to its end and gives its standard output; nothing when it
    // could not run or failed.
    virtual std::optional<std::string> output_of(const std::string& program,
                                                 const std::vector<std::string>& args) = 0;
    // Starts a program without waiting for it; false when it could not start.
    virtual bool start(const std::string& program, const std::vector<std::string>& args) = 0;
};

// The launcher of the running program (QProcess).
launcher& system_launcher();

struct settings
{
    // host or host:port (25 when none) of an SMTP relay for sending without a
    // dialog; empty: none.
    std::string smtp_relay;
    // The relay's log-in, only ever sent over TLS; no log-in when the user is empty.
    std::string smtp_user, smtp_password;
    // Sender address when the message names none.
    std::string smtp_from;
};

enum class outcome {
    handed_over, // the mail program has it
    sent,        // the SMTP relay took it
    saved,       // no mail program answered: the .eml lies at `eml`
    failed,      // nothing could be written
};

struct result
{
    outcome how = outcome::failed;
    std::filesystem::path eml;
    std::string error; // Dutch text for the user when it failed
};

// When a mail program is set up for mailto links, xdg-email gets the message
// (recipients, subject, body and the attachments as files); otherwise the message
// is saved as an .eml in `save_folder` under a name made from the subject.
result hand_over(const message& m, const std::filesystem::path& save_folder,
                 launcher& run = system_launcher());

// With a dialog: hand_over. Without one the relay sends it; when no relay is set
// up the message goes the dialog's way after all.
result send(const message& m, bool with_dialog, const settings& s,
            const std::filesystem::path& save_folder, launcher& run = system_launcher());

// Sends through the relay; failed with the relay's answer in `error`, or with
// "SMTP is niet beschikbaar: geen relay ingesteld" when none is set up. A relay with a
// log-in that offers no TLS is refused before the log-in.
result send_smtp(const message& m, const settings& s);

} // namespace mail
