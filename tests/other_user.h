#pragma once
// A step of a test run as another user: in a child process that takes the user's ids
// (the test runs as root), its answer handed back through a pipe. The child ends without
// the exit handlers of the test program, whose folders and reports are the parent's.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace other_user {

// What `step` answered as the user `uid`; nothing when the ids could not be taken. A
// child that ended otherwise answers with how it ended.
inline std::optional<std::string> run_as(uid_t uid, const std::function<std::string()>& step)
{
    int fds[2];
    if (::pipe(fds) != 0) return "geen pijp";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
        const std::string out = step();
        for (std::size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[1024];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "het kind eindigde met " + std::to_string(status) + ": " + out;
    return out;
}

} // namespace other_user
