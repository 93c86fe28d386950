#pragma once
// `tmropslaan`, the application's member `tmrOpslaan`: every `autoopslaantijd` minutes
// while `isautoopslaan` is on, it asks every changed document window of the form list
// that is not storing a cell edit for its backup copy. It is off during each backup, so
// that a backup which lets events through starts no second one, and on again after it,
// also after a failed one; switching it on starts a full interval. An interval of 0 or
// below keeps it off.

#include "app/commands/state.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tarnok {

struct autosave_settings
{
    bool isautoopslaan = false;
    double autoopslaantijd = 15; // minutes
};

class tmropslaan : public QObject
{
public:
    // `minute` is the length of a minute (a test's is short). Made off, with an interval
    // of 10 seconds, then set up by `instellen`.
    tmropslaan(form_host& host, std::function<autosave_settings()> settings,
               error_target errors = {},
               std::chrono::milliseconds minute = std::chrono::minutes(1));

    // Interval and on or off from the settings as they stand now.
    void instellen();
    bool enabled() const { return timer_.isActive(); }
    std::chrono::milliseconds interval() const { return timer_.intervalAsDuration(); }

    // The timer's event.
    void timer();

private:
    form_host& host_;
    std::function<autosave_settings()> settings_;
    error_target errors_;
    std::chrono::milliseconds minute_;
    QTimer timer_;
    bool wanted_ = false;
};

} // namespace tarnok
