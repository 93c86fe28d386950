#include "app/procedures/questions.h"

#include "platform/text/strings.h"
#include "platform/ui/prompter.h"

#include <utility>

namespace tarnok {

std::string akkoord = " ";

namespace {

const question_context* active_context = nullptr;
std::function<std::string(const std::string&)> translator;
std::function<void()> splash_closer;

constexpr std::string_view default_title = "Tarnok";
constexpr int default_code = 35;

} // namespace

question_context::question_context(std::string pop_titel, std::optional<int> pop_button)
    : previous_(active_context), title_(std::move(pop_titel)), code_(pop_button)
{
    active_context = this;
}

question_context::~question_context()
{
    active_context = previous_;
}

const question_context* question_context::active()
{
    return active_context;
}

namespace {

// Callers put a one-letter prefix such as "N|" or "J," in front of a question.
std::string strip_prefix(std::string_view text)
{
    const std::string second = text::substr(text, 2, 1);
    if (second != "," && second != "|") return std::string(text);
    std::string rest = text::substr(text, 3);
    const bool context_code = active_context && active_context->pop_button();
    if (rest.find('?') == std::string::npos && !context_code) rest += '?';
    return rest;
}

std::string show(std::string message, std::string title, int code)
{
    splashweg();
    if (translator) {
        message = translator(message);
        title = translator(title);
    }
    switch (ui::current().ask(message, title, code)) {
    case ui::button::cancel:
        akkoord = " ";
        break;
    case ui::button::yes:
    case ui::button::ok:
        akkoord = "J";
        break;
    default:
        akkoord = "N";
        break;
    }
    return akkoord;
}

std::string ask_short(std::string_view text)
{
    std::string title(default_title);
    int code = default_code;
    std::string message = strip_prefix(text);
    if (active_context) {
        if (!active_context->pop_titel().empty()) title = active_context->pop_titel();
        if (active_context->pop_button()) code = *active_context->pop_button();
    }
    return show(std::move(message), std::move(title), code);
}

} // namespace

std::string xakkoord()
{
    return ask_short(std::string(akkoord));
}

std::string xakkoord(std::string_view text)
{
    return ask_short(text);
}

std::string xakkoord(std::string_view text, std::string_view title, int code)
{
    return show(strip_prefix(text), std::string(title.empty() ? default_title : title), code);
}

std::string xakkoord(std::string_view text, int code, std::string_view title)
{
    return xakkoord(text, title, code);
}

void xmess(std::string_view text)
{
    std::string marker;
    std::string message(text);
    if (const long comma = text::at(",", text::left(text, 6)); comma > 0) {
        marker = text::left(text, comma);
        message = text::substr(text, comma + 1);
    }
    if (text::upper(marker).find("FOUT") != std::string::npos) {
        xakkoord(message, "", 48);
        return;
    }
    zetmessage(text::left(text::strtran(message, "\\", ""), 79));
}

void zetmessage(std::string_view text)
{
    ui::current().status(std::string(text));
}

void splashweg()
{
    if (splash_closer) splash_closer();
}

void set_splash_closer(std::function<void()> close)
{
    splash_closer = std::move(close);
}

void set_question_translator(std::function<std::string(const std::string&)> translate)
{
    translator = std::move(translate);
}

} // namespace tarnok
