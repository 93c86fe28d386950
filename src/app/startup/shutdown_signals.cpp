/*
 * Carries a signal into the event loop: the handler writes a byte to one end of a socket pair, and
 * a notifier on the other end reads it and runs the request outside signal context.
 */
#include "app/startup/shutdown_signals.h"

#include <csignal>
#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace tarnok {

namespace {

constexpr int shutdown_signal_numbers[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only write: one byte to the pipe that the event loop reads.
int signal_pipe[2] = {-1, -1};

extern "C" void on_signal(int)
{
    // write is among the calls allowed in a signal handler.
    const char b = 1;
    [[maybe_unused]] auto n = ::write(signal_pipe[1], &b, 1);
}

} // namespace

shutdown_signals::shutdown_signals(std::function<void()> on_request)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) != 0) return;
    for (int sig : shutdown_signal_numbers)
        std::signal(sig, on_signal);
    notifier_ = std::make_unique<QSocketNotifier>(signal_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [request = std::move(on_request)] {
                         char b;
                         [[maybe_unused]] auto n = ::read(signal_pipe[0], &b, 1);
                         if (request) request();
                     });
}

shutdown_signals::~shutdown_signals()
{
    if (!notifier_) return;
    // Default actions come back first, so that no handler writes to a closed descriptor; the
    // notifier goes before the descriptor it watches.
    for (int sig : shutdown_signal_numbers)
        std::signal(sig, SIG_DFL);
    notifier_.reset();
    for (int& fd : signal_pipe) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace tarnok
