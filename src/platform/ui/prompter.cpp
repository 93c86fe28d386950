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
    return set <= 5 ? set : 0;
}

namespace {

// Stands in while nothing is installed: a program without a prompter must not block.
class silent_prompter final : public prompter
{
public:
    button ask(const std::string&, const std::string&, int code) override
    {
        switch (button_set_of(code)) {
        case 2:
            return button::abort;
        case 3:
        case 4:
            return button::yes;
        case 5:
            return button::retry;
        default:
            return button::ok;
        }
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
    prompter* previous = installed;
    installed = p;
    return previous;
}

} // namespace ui
