#pragma once
// A prompter for tests: answers questions from a queue and records everything it
// was asked to show, so a test can check text, title and button code.

#include "platform/ui/prompter.h"

#include <deque>
#include <string>
#include <vector>

namespace ui {

class scripted_prompter : public prompter
{
public:
    struct question
    {
        std::string text;
        std::string title;
        int code = 0;
        button default_button = button::ok; // the one Enter would press
    };

    // Queues the answer for the next question.
    void answer(button b) { answers_.push_back(b); }
    // Queues the answer of the next colour chooser; nothing is a cancel.
    void answer_colour(std::optional<long> colour) { colours_.push_back(colour); }
    // Queues the answer of the next file dialog; nothing is a cancel.
    void answer_file(std::optional<file_choice> choice) { files_.push_back(std::move(choice)); }
    // Queues the answer of the next log-in question; nothing is a cancel.
    void answer_login(std::optional<login_answer> a) { logins_.push_back(std::move(a)); }
    // Lets the next form with this title show (the test answers it on the event loop).
    void show_form(const std::string& title) { forms_.push_back(title); }

    // A question with no queued answer throws std::logic_error: the test did not
    // expect it.
    button ask(const std::string& text, const std::string& title, int code) override;
    void status(const std::string& text) override { statuses.push_back(text); }

    bool progress_showing() const override { return showing_; }
    void progress_open(const std::string& title, double maximum) override;
    double progress_value() const override { return value_; }
    void progress_set(double value) override;
    void progress_close() override;
    // Records the colour offered; unexpected without a queued answer (std::logic_error).
    std::optional<long> choose_colour(long initial) override;
    // Records the request; unexpected without a queued answer (std::logic_error).
    std::optional<file_choice> choose_file(const file_request& request) override;
    // Records the request; unexpected without a queued answer (std::logic_error).
    std::optional<login_answer> log_in(const login_request& request) override;
    // Records the title and shows the form; unexpected unless `show_form` named it next
    // (std::logic_error, the form not shown).
    bool form(const std::string& title, const std::function<bool()>& show) override;
    // Records "busy" and "normal" in `progress_events`.
    void set_busy(bool on) override { progress_events.push_back(on ? "busy" : "normal"); }

    // Records the text; an acknowledged one as "! " + text.
    void notice(const std::string& text, bool acknowledge = false) override
    {
        notices.push_back(acknowledge ? "! " + text : text);
    }

    std::size_t answers_left() const { return answers_.size(); }

    std::vector<question> questions;
    std::vector<std::string> statuses;
    // "open <maximum> <title>", "set <value>", "close", "busy", "normal", in order.
    std::vector<std::string> progress_events;
    // The colours the chooser was opened on, in order.
    std::vector<long> colours_offered;
    // The file dialogs asked, in order.
    std::vector<file_request> file_requests;
    // The texts of the transient message window, in order ("" clears it).
    std::vector<std::string> notices;
    // The log-in questions asked, in order.
    std::vector<login_request> login_requests;
    // The titles of the forms asked to show, in order.
    std::vector<std::string> forms;

private:
    std::deque<button> answers_;
    std::deque<std::optional<long>> colours_;
    std::deque<std::optional<file_choice>> files_;
    std::deque<std::optional<login_answer>> logins_;
    std::deque<std::string> forms_;
    bool showing_ = false;
    double value_ = 0;
};

} // namespace ui
