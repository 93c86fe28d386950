#pragma once
// The system's shutdown requests (SIGTERM, SIGINT, SIGHUP) turned into an event of the
// event loop, so that they end the program as its close box does. One at a time.

#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace tarnok {

class shutdown_signals
{
public:
    // Installs the handlers; `on_request` runs in the event loop for each request. When
    // the signal pipe cannot be made, the signals keep their default action.
    explicit shutdown_signals(std::function<void()> on_request);
    // Restores the default actions.
    ~shutdown_signals();
    shutdown_signals(const shutdown_signals&) = delete;
    shutdown_signals& operator=(const shutdown_signals&) = delete;

    bool installed() const noexcept { return notifier_ != nullptr; }

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace tarnok
