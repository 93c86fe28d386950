/*
 * Raises each signal in the test process itself and checks that the callback runs later, from the
 * event loop, and that the default action returns afterwards.
 */
#include "../qt_app.h"
#include "app/startup/shutdown_signals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

bool default_action(int sig)
{
    struct sigaction current
    {
    };
    ::sigaction(sig, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

TEST(shutdown_signals, each_request_reaches_the_event_loop_once)
{
    test_application();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        int requests = 0;
        {
            tarnok::shutdown_signals installed([&] { ++requests; });
            // Without the handler the raise below would end the whole test program.
            ASSERT_TRUE(installed.installed());
            EXPECT_FALSE(default_action(sig));
            std::raise(sig);
            EXPECT_EQ(requests, 0) << "not inside the handler";
            for (QDeadlineTimer t(5000); requests == 0 && !t.hasExpired();)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // One more round, so that a repeated request would be counted too.
            QCoreApplication::processEvents();
            EXPECT_EQ(requests, 1);
        }
        EXPECT_TRUE(default_action(sig)) << "restored when the run ends";
    }
}

} // namespace
