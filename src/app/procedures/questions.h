#pragma once
// The question box and the short messages every subsystem uses: `xakkoord`,
// `xmess`, `zetmessage` and `splashweg`. They talk to the current ui::prompter.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnok {

// The last answer of the question box: "J" (yes or OK), "N" (no) or " " (cancelled).
// A caller of the no-argument form of xakkoord puts its question text here first.
extern std::string akkoord;

// Title (`pop_titel`) and button code (`pop_button`) for the questions asked with
// at most one argument while the context lives; the previous context returns after it.
class question_context
{
public:
    explicit question_context(std::string pop_titel, std::optional<int> pop_button = {});
    ~question_context();
    question_context(const question_context&) = delete;
    question_context& operator=(const question_context&) = delete;

    // The innermost context alive, nullptr when none.
    static const question_context* active();
    const std::string& pop_titel() const { return title_; }
    std::optional<int> pop_button() const { return code_; }

private:
    const question_context* previous_;
    std::string title_;
    std::optional<int> code_;
};

// Button codes are the sum of an icon (16 stop, 32 question, 48 exclamation,
// 64 information) and a button set (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No).
std::string xakkoord();
std::string xakkoord(std::string_view text);
// An empty title means the default title "Tarnok".
std::string xakkoord(std::string_view text, std::string_view title, int code);
// Callers that pass the code before the title are served the same.
std::string xakkoord(std::string_view text, int code, std::string_view title);

// A text whose marker (up to a comma among its first six characters) holds "FOUT"
// goes to an error box; any other text to the status bar, without backslashes, at
// most 79 characters.
void xmess(std::string_view text);
// The message panel of the status bar; no text clears it.
void zetmessage(std::string_view text = {});
// Closes the start-up splash window when it is showing.
void splashweg();
// What splashweg runs; the splash window installs it, since this layer knows no windows.
void set_splash_closer(std::function<void()> close);

// The translation of question texts and titles, until the application object's
// translator takes this place; none leaves texts as they are.
void set_question_translator(std::function<std::string(const std::string&)> translate);

} // namespace tarnok
