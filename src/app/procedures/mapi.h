#pragma once
// `mapisession` and `mapimessages`: the mail session and the message being composed, as
// the window that mails uses them for one mail. The message goes to the mail layer: the
// user's mail program with its message window, or the SMTP relay without a dialog.

#include "platform/mail/sender.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarnok {

class mapisession
{
public:
    std::string username, password;
    long sessionid = 0; // greater than 0 while signed on

    // The mail layer needs no log-on: every sign-on gives a new session.
    void signon();
    void signoff() { sessionid = 0; }
};

class mapimessages
{
public:
    mapimessages();

    long sessionid = 0; // from the signed-on session; 0 sends nothing
    long msgindex = 0;  // -1: the message being composed
    std::string msgsubject, msgnotetext;

    // The recipient being added: resolvename takes it into the message.
    std::string recipdisplayname; // "Naam <adres>" or a bare address
    int reciptype = 1;            // 1 a direct recipient, 2 a copy
    // True when the display name holds a plain address; the recipient is added then.
    bool resolvename();

    // The attachment at `attachmentindex`; setting the path adds it.
    void set_attachmentindex(long index);
    long attachmentindex() const { return attachment_index_; }
    void set_attachmentpathname(const std::string& path);
    void set_attachmentname(const std::string& name);
    long attachmentposition = 0;
    int attachmenttype = 0; // 0: a data file

    // Starts a new message (msgindex -1); nothing without a session.
    void compose();
    // Sends without a dialog (through the relay when one is set up).
    mail::result send();
    // 2: sends through the mail program's message window.
    mail::result action(int code);

    // The mail layer: relay settings, the folder for a message no mail program takes,
    // and the launcher of outside programs (a test's own).
    mail::settings smtp;
    std::filesystem::path save_folder;
    mail::launcher* launcher;

    const mail::message& message() const { return message_; }

private:
    mail::result send(bool with_dialog);

    mail::message message_;
    struct attachment
    {
        std::string path, name;
    };
    attachment& current_attachment();
    std::vector<attachment> attachments_;
    long attachment_index_ = 0;
};

} // namespace tarnok
