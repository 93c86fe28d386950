#pragma once
// The one channel through which the program asks questions, shows messages and
// reports progress. The program talks to the process-wide current prompter, so
// tests can answer from a script instead of a person.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The button that closed a question box.
enum class button { ok, cancel, abort, retry, ignore, yes, no };

// The parts of a Windows message-box style number: icon (16, 32, 48, 64) plus a
// button set (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No,
// 5 Retry/Cancel) plus the default button: 256 the second, 512 the third, else (and where
// the set has no such button) the first. Modality bits are ignored.
enum class icon { none, stop, question, exclamation, information };
icon icon_of(int code);
int button_set_of(int code);
// The buttons of a set, left to right.
std::vector<button> buttons_of(int set);
// The button that Enter presses in the box of `code`.
button default_button(int code);

// A file open or save question, or the question for a folder. Filters are (description,
// patterns) pairs; patterns of one entry are joined by ";" ("*.BST;*.ZPD") and match
// without regard to case. A folder question lists folders only and answers an existing
// one; filters, extension and the read-only choice do not apply to it.
struct file_request
{
    enum class kind { open, save, folder };
    kind mode = kind::open;
    std::string title;
    std::string text; // folder questions: a line shown with the list; empty: none
    std::vector<std::pair<std::string, std::string>> filters;
    std::string default_extension; // ".BST"; empty: none
    std::string folder;            // empty: the dialog's own
    std::string name;              // the suggested name; empty: none
    bool offer_read_only = false;  // the read-only choice shows (open only)
    // Captions of the file-name field and of the button that chooses (open and save);
    // empty: the dialog's own.
    std::string name_caption, accept_caption;
};

// What the user chose: the name as typed or picked, the 1-based filter entry chosen,
// and whether the read-only choice was ticked.
struct file_choice
{
    std::string path;
    int filter = 1;
    bool read_only = false;
};

// The log-in question of an outside service: a name and a password under a caption.
// `icon_file` is the window icon's file; empty: the main window's icon. `promotion` shows
// the service's promotional text above the fields.
struct login_request
{
    std::string name;
    std::string password;
    std::string caption;
    std::string icon_file;
    bool promotion = false;
};

// What the user typed, as typed; trimming is the caller's.
struct login_answer
{
    std::string name;
    std::string password;
};

class prompter
{
public:
    virtual ~prompter() = default;

    // A modal question or message box; returns the button chosen.
    virtual button ask(const std::string& text, const std::string& title, int code) = 0;
    // Text of the message panel of the main window's status bar; empty clears it.
    virtual void status(const std::string& text) = 0;

    // The one progress window: opened with a title and a maximum, then moved.
    virtual bool progress_showing() const = 0;
    virtual void progress_open(const std::string& title, double maximum) = 0;
    virtual double progress_value() const = 0;
    virtual void progress_set(double value) = 0;
    virtual void progress_close() = 0;

    // The colour chooser, opened on `initial`; the chosen colour, nothing when cancelled.
    // Colours are Windows colour numbers (red + 256 * green + 65536 * blue). A prompter
    // that cannot show one answers as cancelled.
    virtual std::optional<long> choose_colour(long initial) { return std::nullopt; }
    // The file open, save or folder dialog; nothing when cancelled. A prompter that cannot
    // show one answers as cancelled. Open dialogs require an existing file, folder dialogs
    // an existing folder; save dialogs an existing folder and ask before overwriting. The
    // current folder is never changed.
    virtual std::optional<file_choice> choose_file(const file_request&) { return std::nullopt; }
    // The transient message window near the main window's top right: one text until it is
    // replaced or cleared (an empty text), or, with `acknowledge`, until a key or a click.
    // A prompter without windows shows nothing.
    virtual void notice(const std::string& /*text*/, bool /*acknowledge*/ = false) {}
    // The busy pointer over the program's windows, on and off again; nested spans count.
    virtual void set_busy(bool /*on*/) {}
    // The log-in dialog; nothing when cancelled or closed. A prompter that cannot show one
    // answers as cancelled.
    virtual std::optional<login_answer> log_in(const login_request&) { return std::nullopt; }
    // A modal form of the program under its title: `show` shows it and answers true for OK.
    // It passes here so that a test meets a form it did not expect as a failure, not as a
    // window that waits for a user.
    virtual bool form(const std::string& /*title*/, const std::function<bool()>& show)
    {
        return show();
    }
};

// The prompter the program uses. Until one is installed this is a prompter that
// answers every question with its default button and ignores the rest.
prompter& current();
// Installs `p` (not owned; nullptr restores the silent default) and returns the previous one.
prompter* set_current(prompter* p);

// The busy pointer for the lifetime of the guard.
class busy_pointer
{
public:
    busy_pointer() { current().set_busy(true); }
    ~busy_pointer() { current().set_busy(false); }
    busy_pointer(const busy_pointer&) = delete;
    busy_pointer& operator=(const busy_pointer&) = delete;
};

// Installs a prompter for the lifetime of the guard.
class scoped_prompter
{
public:
    explicit scoped_prompter(prompter& p) : previous_(set_current(&p)) {}
    ~scoped_prompter() { set_current(previous_); }
    scoped_prompter(const scoped_prompter&) = delete;
    scoped_prompter& operator=(const scoped_prompter&) = delete;

private:
    prompter* previous_;
};

} // namespace ui
