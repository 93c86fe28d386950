/*
 * Decodes message-box style numbers by masking their bit fields, and holds the process-wide
 * pointer to the prompter in use. While none is installed, a silent one answers questions with the
 * default button worked out from the code.
 */
#include "platform/ui/prompter.h"

namespace ui {

icon icon_of(int code)
{
    switch (code & 0xF0) {
    case 16:
        return icon::stop;
    case 32:
        return icon::question;
    case 48:
        return icon::exclamation;
    case 64:
        return icon::information;
    default:
        return icon::none;
    }
}

int button_set_of(int code)
{
    const int set = code & 0x0F;
    // Set numbers 6 to 15 have no buttons defined here and fall back to OK alone.
    return set <= 5 ? set : 0;
}

std::vector<button> buttons_of(int set)
{
    switch (set) {
    case 1:
        return {button::ok, button::cancel};
    case 2:
        return {button::abort, button::retry, button::ignore};
    case 3:
        return {button::yes, button::no, button::cancel};
    case 4:
        return {button::yes, button::no};
    case 5:
        return {button::retry, button::cancel};
    default:
        return {button::ok};
    }
}

button default_button(int code)
{
    const std::vector<button> set = buttons_of(button_set_of(code));
    std::size_t n = 0;
    // Code 292 is 256 + 32 + 4: set 4 is Yes/No and 256 picks index 1, so No. With 512 + 4, index
    // 2 lies outside the two buttons and the first, Yes, is taken.
    if ((code & 0xF00) == 256) n = 1;
    if ((code & 0xF00) == 512) n = 2;
    return n < set.size() ? set[n] : set.front();
}

namespace {

// Stands in while nothing is installed: a program without a prompter must not block.
class silent_prompter final : public prompter
{
public:
    button ask(const std::string&, const std::string&, int code) override
    {
        return default_button(code);
    }
    void status(const std::string&) override {}
    bool progress_showing() const override { return showing_; }
    void progress_open(const std::string&, double) override
    {
        showing_ = true;
        value_ = 0;
    }
    double progress_value() const override { return value_; }
    void progress_set(double value) override { value_ = value; }
    void progress_close() override { showing_ = false; }

private:
    bool showing_ = false;
    double value_ = 0;
};

silent_prompter& silent()
{
    // Built on first use, so `current` also works during static initialisation.
    static silent_prompter p;
    return p;
}

prompter* installed = nullptr;

} // namespace

prompter& current()
{
    return installed ? *installed : silent();
}

prompter* set_current(prompter* p)
{
    // Handing back the old pointer lets `scoped_prompter` restore it; nested guards must therefore
    // end in reverse order.
    prompter* previous = installed;
    installed = p;
    return previous;
}

} // namespace ui
