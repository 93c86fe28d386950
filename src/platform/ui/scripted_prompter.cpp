/*
 * Plays back queued answers in the order they were queued and records each request. Every asking
 * method records first and then throws when its queue is empty, so the record also shows the
 * unexpected request.
 */
#include "platform/ui/scripted_prompter.h"

#include <cstdio>
#include <stdexcept>

namespace ui {

namespace {

std::string number(double v)
{
    char buf[32];
    // Gives 100 as "100" and 0.5 as "0.5", but keeps six significant digits: 1234567 becomes
    // "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

button scripted_prompter::ask(const std::string& text, const std::string& title, int code)
{
    questions.push_back({text, title, code, default_button(code)});
    if (answers_.empty()) throw std::logic_error("unexpected question: " + text);
    const button b = answers_.front();
    answers_.pop_front();
    return b;
}

void scripted_prompter::progress_open(const std::string& title, double maximum)
{
    showing_ = true;
    value_ = 0;
    progress_events.push_back("open " + number(maximum) + " " + title);
}

void scripted_prompter::progress_set(double value)
{
    value_ = value;
    progress_events.push_back("set " + number(value));
}

void scripted_prompter::progress_close()
{
    showing_ = false;
    progress_events.push_back("close");
}

std::optional<long> scripted_prompter::choose_colour(long initial)
{
    colours_offered.push_back(initial);
    // An empty queue is an error, whereas a queued empty optional is a cancel and is returned as
    // such.
    if (colours_.empty()) throw std::logic_error("unexpected colour chooser");
    const std::optional<long> c = colours_.front();
    colours_.pop_front();
    return c;
}

std::optional<file_choice> scripted_prompter::choose_file(const file_request& request)
{
    file_requests.push_back(request);
    if (files_.empty()) throw std::logic_error("unexpected file dialog: " + request.title);
    // Moved out before `pop_front` destroys the element.
    std::optional<file_choice> c = std::move(files_.front());
    files_.pop_front();
    return c;
}

std::optional<login_answer> scripted_prompter::log_in(const login_request& request)
{
    login_requests.push_back(request);
    if (logins_.empty()) throw std::logic_error("unexpected log-in question: " + request.caption);
    std::optional<login_answer> a = std::move(logins_.front());
    logins_.pop_front();
    return a;
}

bool scripted_prompter::form(const std::string& title, const std::function<bool()>& show)
{
    forms.push_back(title);
    // Only the front title is compared, so forms must appear in the order they were named; a
    // mismatch leaves the queue as it was.
    if (forms_.empty() || forms_.front() != title)
        throw std::logic_error("unexpected form: " + title);
    // Removed before showing, so that a form opened from within `show` is matched against the next
    // title.
    forms_.pop_front();
    return show();
}

} // namespace ui
