/*
 * Sends requests through the client call to a server in the same process and checks that the
 * callback's verdict comes back as the client's result. The server needs a Qt event loop, so each
 * test first makes the application, and send_while_serving runs that loop while the client waits
 * on another thread. Service names carry the process id, so test runs side by side do not meet.
 */
#include "platform/ipc/handover.h"
#include "platform/ipc/named_mutex.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QCoreApplication& application()
{
    // QCoreApplication keeps a reference to argc and uses argv later, so both must live as long as
    // the application does.
    static int argc = 1;
    static char name[] = "ipc_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

std::string service_name(const char* base)
{
    return ipc::user_scoped_name(std::string(base) + std::to_string(::getpid()));
}

// Runs the client on its own thread while this thread serves events.
bool send_while_serving(const std::string& service, const std::string& request)
{
    // The lambda may capture by reference because result.get() below waits for the thread before
    // the arguments go away.
    auto result =
        std::async(std::launch::async, [&] { return ipc::send_request(service, request, 2000); });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // A wait of zero seconds only looks at the state; blocking here would stop the loop that
        // serves the client.
        if (result.wait_for(std::chrono::seconds(0)) == std::future_status::ready) loop.quit();
    });
    poll.start(5);
    loop.exec();
    return result.get();
}

TEST(handover, the_server_decides_on_the_exact_request_text)
{
    application();
    const std::string service = service_name("TarnokV8-DO-");
    std::vector<std::string> received;
    ipc::handover_server server(service, [&](const std::string& request) {
        received.push_back(request);
        // Accepts by prefix: "bst:/home/..." gives true, "oapp.quit()" and the empty text give
        // false.
        return request.rfind("bst:", 0) == 0;
    });
    ASSERT_TRUE(server.listen()) << server.error();

    const std::string path = "bst:/home/gebruiker/Bestekken/Wegreconstructie fase 2 ë.bst";
    EXPECT_TRUE(send_while_serving(service, path));
    EXPECT_FALSE(send_while_serving(service, "oapp.quit()"));
    EXPECT_FALSE(send_while_serving(service, ""));
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0], path);
    EXPECT_EQ(received[1], "oapp.quit()");
}

TEST(handover, an_oversized_request_is_refused_unread)
{
    application();
    const std::string service = service_name("TarnokV8-big-");
    bool called = false;
    // The assignment also yields true, so a callback that ran would show both in the flag and as
    // an accepted request.
    ipc::handover_server server(service, [&](const std::string&) { return called = true; });
    ASSERT_TRUE(server.listen());
    EXPECT_FALSE(send_while_serving(service, std::string(ipc::max_request_bytes + 1, 'x')));
    EXPECT_FALSE(called);
}

TEST(handover, no_running_service_hands_nothing_over)
{
    application();
    EXPECT_FALSE(ipc::send_request(service_name("TarnokV8-none-"), "bst:x.bst", 200));
}

TEST(handover, a_socket_left_by_a_crashed_instance_is_taken_over)
{
    application();
    const std::string service = service_name("TarnokV8-crash-");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL runs no destructors, so this server cannot tidy up its socket.
        QLocalServer server;
        char c = server.listen(QString::fromStdString(service)) ? '1' : '0';
        (void)::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has tried to listen, so the kill cannot come too early.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    ipc::handover_server server(service, [](const std::string&) { return true; });
    ASSERT_TRUE(server.listen()) << server.error();
    EXPECT_TRUE(send_while_serving(service, "bst:a.bst"));
}

} // namespace
