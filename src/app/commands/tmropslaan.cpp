#include "app/commands/tmropslaan.h"

#include <algorithm>
#include <cmath>

namespace tarnok {

tmropslaan::tmropslaan(form_host& host, std::function<autosave_settings()> settings,
                       error_target errors, std::chrono::milliseconds minute)
    : host_(host), settings_(std::move(settings)), errors_(std::move(errors)), minute_(minute)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(std::chrono::milliseconds(10000));
    connect(&timer_, &QTimer::timeout, this, [this] { timer(); });
    instellen();
}

void tmropslaan::instellen()
{
    const autosave_settings s = settings_ ? settings_() : autosave_settings{};
    const auto ms = std::chrono::milliseconds(
        static_cast<long long>(std::llround(s.autoopslaantijd * minute_.count())));
    timer_.setInterval(std::max(ms, std::chrono::milliseconds(1)));
    // An interval of no time is no interval: a backup every millisecond would stall the program.
    wanted_ = s.isautoopslaan && s.autoopslaantijd > 0;
    if (wanted_)
        timer_.start();
    else
        timer_.stop();
}

void tmropslaan::timer()
{
    // The form list may change while a backup lets events through: it is read again
    // after each one, and a form is visited once.
    std::vector<dispatch_form*> visited;
    for (;;) {
        dispatch_document* next = nullptr;
        for (dispatch_form* f : host_.form_list()) {
            if (!f || std::find(visited.begin(), visited.end(), f) != visited.end()) continue;
            visited.push_back(f);
            dispatch_document* w = f->document();
            if (w && !w->originalfilename.empty() && w->ischanged && !w->indeactivate) {
                next = w;
                break;
            }
        }
        if (!next) return;
        timer_.stop();
        run_entry("tmropslaan.timer", errors_, [next] { next->reservekopie(); });
        if (wanted_) timer_.start();
    }
}

} // namespace tarnok
