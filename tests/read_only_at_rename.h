#pragma once
// A folder that turns read-only halfway through a step, as a share may: at the moment the
// test's own thread renames a file of the folder whose path begins with a given text,
// before that rename is carried out or just after it. The folder is bound onto itself; a
// tracer process stops the thread at the rename, makes the binding read-only and lets
// the thread go on, so that the program meets the refusal in its own calls. Needs root
// (mount) and ptrace.

#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

class read_only_at_rename
{
public:
    enum class moment { before, after };
    read_only_at_rename(const std::filesystem::path& folder, const std::string& renamed_from,
                        moment when = moment::before)
        : folder_(folder.string()), from_(renamed_from), after_(when == moment::after)
    {
        if (::geteuid() != 0) return;
        if (::mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
        bound_ = true;
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(stop_) != 0 || ::pipe(seen_) != 0) return;
        const pid_t thread = pid_t(::syscall(SYS_gettid));
        tracer_ = ::fork();
        if (tracer_ == 0) ::_exit(trace(thread, ready[1]));
        ::close(ready[1]);
        char c = 0;
        armed_ = ::read(ready[0], &c, 1) == 1 && c == 'j';
        ::close(ready[0]);
    }
    ~read_only_at_rename()
    {
        if (tracer_ > 0) {
            [[maybe_unused]] const auto n = ::write(stop_[1], "x", 1);
            ::waitpid(tracer_, nullptr, 0);
        }
        if (bound_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    read_only_at_rename(const read_only_at_rename&) = delete;
    read_only_at_rename& operator=(const read_only_at_rename&) = delete;

    // False when this test may not do it here (not root, no mount or ptrace).
    bool armed() const { return armed_; }
    // Whether the rename came and the folder turned read-only before it.
    bool turned() const
    {
        pollfd p{seen_[0], POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }

private:
    // The tracer: everything it needs was made before the fork.
    int trace(pid_t thread, int ready)
    {
        // The test's files stay the test's: a lock held through a shared descriptor would
        // refuse the program its own tables.
        int keep[] = {ready, stop_[0], seen_[1]};
        std::sort(std::begin(keep), std::end(keep));
        unsigned from = 3;
        for (const int fd : keep) {
            if (unsigned(fd) > from) ::close_range(from, unsigned(fd) - 1, 0);
            from = unsigned(fd) + 1;
        }
        ::close_range(from, ~0U, 0);
        const auto tell = [ready](char c) { [[maybe_unused]] auto n = ::write(ready, &c, 1); };
        if (::ptrace(PTRACE_SEIZE, thread, nullptr, PTRACE_O_TRACESYSGOOD) != 0)
            return tell('n'), 1;
        if (::ptrace(PTRACE_INTERRUPT, thread, nullptr, nullptr) != 0) return tell('n'), 1;
        int status = 0;
        if (::waitpid(thread, &status, __WALL) != thread) return tell('n'), 1;
        ::ptrace(PTRACE_SYSCALL, thread, nullptr, nullptr);
        tell('j');
        bool matched = false;
        for (;;) {
            if (::waitpid(thread, &status, __WALL) != thread || !WIFSTOPPED(status)) return 0;
            int pass = 0;
            if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
                pollfd p{stop_[0], POLLIN, 0};
                if (::poll(&p, 1, 0) == 1) break;
                if (matched || renames_the_file(thread)) {
                    // Before: at the call's entry; after: at its exit, the stop that follows.
                    if (after_ && !matched) {
                        matched = true;
                        ::ptrace(PTRACE_SYSCALL, thread, nullptr, 0);
                        continue;
                    }
                    ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                            nullptr);
                    [[maybe_unused]] auto n = ::write(seen_[1], "x", 1);
                    break;
                }
            } else if (status >> 16 == 0) {
                pass = WSTOPSIG(status); // a signal for the thread: handed on
            }
            ::ptrace(PTRACE_SYSCALL, thread, nullptr, pass);
        }
        ::ptrace(PTRACE_DETACH, thread, nullptr, nullptr);
        return 0;
    }

    // At a call's entry: whether it renames a path that begins with `from_`.
    bool renames_the_file(pid_t thread) const
    {
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, thread, sizeof info, &info) <= 0 ||
            info.op != PTRACE_SYSCALL_INFO_ENTRY)
            return false;
        unsigned long long old_path = 0;
#ifdef SYS_rename
        if (info.entry.nr == SYS_rename) old_path = info.entry.args[0];
#endif
        if (info.entry.nr == SYS_renameat || info.entry.nr == SYS_renameat2)
            old_path = info.entry.args[1];
        if (old_path == 0) return false;
        char path[4096] = {};
        iovec local{path, sizeof path - 1};
        iovec remote{reinterpret_cast<void*>(old_path), from_.size()};
        return ::process_vm_readv(thread, &local, 1, &remote, 1, 0) == ssize_t(from_.size()) &&
               std::memcmp(path, from_.data(), from_.size()) == 0;
    }

    std::string folder_, from_;
    bool after_ = false;
    bool bound_ = false, armed_ = false;
    pid_t tracer_ = -1;
    int stop_[2] = {-1, -1}, seen_[2] = {-1, -1};
};
