/*
 * Checks who gets a name when several holders ask for it: within one process, across a fork and
 * under different displays. A holder keeps the name until it is released or its process ends, and
 * a later one reports already_exists() instead of held(). The names contain the process id, so
 * that parallel runs do not block each other.
 */
#include "platform/ipc/named_mutex.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string unique_name(const char* base)
{
    return std::string(base) + " " + std::to_string(::getpid());
}

TEST(named_mutex, second_holder_in_this_process_sees_it_taken)
{
    const std::string name = unique_name("Z&P Tarnok test");
    ipc::named_mutex first(name);
    ASSERT_TRUE(first.held());
    ipc::named_mutex second(name);
    EXPECT_TRUE(second.already_exists());
    first.release();
    ipc::named_mutex third(name);
    // The second object is still alive here, so one that failed to get the name does not keep it
    // taken.
    EXPECT_TRUE(third.held());
}

TEST(named_mutex, held_by_another_process_until_it_ends_even_by_a_crash)
{
    const std::string name = unique_name("Z&P Tarnok crash");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ipc::named_mutex held(name);
        char c = held.held() ? '1' : '0';
        (void)::write(ready[1], &c, 1);
        ::pause(); // until killed: the lock file stays behind
        ::_exit(0);
    }
    char c = 0;
    // Waits for the child's report; without it the parent could ask for the name first.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    {
        // The inner scope destroys this object before the child is killed, so only the child's end
        // decides the last check.
        ipc::named_mutex other(name);
        EXPECT_TRUE(other.already_exists());
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ipc::named_mutex after(name);
    EXPECT_TRUE(after.held()) << "a crashed holder must not block the name";
}

TEST(named_mutex, name_drops_blanks_and_carries_the_user)
{
    const std::string scoped = ipc::user_scoped_name("Z&P Tarnok");
    // The ampersand becomes an underscore and the blank goes: "Z&P Tarnok" starts as "Z_PTarnok-".
    EXPECT_EQ(scoped.rfind("Z_PTarnok-", 0), 0u) << scoped;
    EXPECT_EQ(scoped.find(' '), std::string::npos);
    EXPECT_EQ(scoped.find('/'), std::string::npos);
}

// A program of the same user on another display is a first one there; on the same display
// it is the second.
TEST(named_mutex, the_name_is_held_per_display)
{
    const QByteArray was = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
    // With this unset, DISPLAY is the only display variable that differs between the holders.
    qunsetenv("WAYLAND_DISPLAY");
    const std::string name = "display" + std::to_string(::getpid());
    qputenv("DISPLAY", ":11");
    ipc::named_mutex first(name);
    const std::string first_name = ipc::user_scoped_name(name);
    qputenv("DISPLAY", "localhost:12.0");
    ipc::named_mutex other(name);
    EXPECT_NE(ipc::user_scoped_name(name), first_name);
    EXPECT_EQ(ipc::user_scoped_name(name).find(':'), std::string::npos);
    qputenv("DISPLAY", ":11");
    ipc::named_mutex second(name);
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(other.held()) << "another display's program is a first one";
    EXPECT_FALSE(second.held()) << "the same display's is the second";
    // The checks above are EXPECTs, which go on after a failure, so these lines still put the
    // environment back for later tests.
    if (was.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", was);
    if (!wayland.isEmpty()) qputenv("WAYLAND_DISPLAY", wayland);
}

} // namespace
