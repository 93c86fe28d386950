#pragma once
// A forked child process for the tests of shared use by two processes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace xbase_test {

// A child process running `body`, and two pipes to step it: the parent says "go" and
// waits for the child's "done" at each step.
class child_process
{
public:
    template <class F> explicit child_process(F&& body)
    {
        if (::pipe(to_child_) != 0 || ::pipe(to_parent_) != 0) std::abort();
        pid_ = ::fork();
        // Each side keeps only its own ends, so that the other's end closing is seen.
        if (pid_ == 0) {
            ::close(to_child_[1]);
            ::close(to_parent_[0]);
            int code = 0;
            try {
                body(*this);
            } catch (...) {
                code = 1;
            }
            ::_exit(code);
        }
        ::close(to_child_[0]);
        ::close(to_parent_[1]);
    }
    ~child_process()
    {
        // A parent that stops early (a failed assertion) lets the child end too.
        if (to_child_[1] >= 0) ::close(to_child_[1]);
        if (pid_ > 0) wait();
    }
    // In the child: wait for the parent, report to it.
    void wait_for_parent()
    {
        char c;
        if (::read(to_child_[0], &c, 1) != 1) ::_exit(2);
    }
    void tell_parent() { (void)!::write(to_parent_[1], "x", 1); }
    // A step done: report it and wait for the next one.
    void step_done()
    {
        tell_parent();
        wait_for_parent();
    }
    // In the parent.
    void tell_child() { (void)!::write(to_child_[1], "x", 1); }
    void wait_for_child()
    {
        char c;
        ASSERT_EQ(::read(to_parent_[0], &c, 1), 1);
    }
    int wait()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    int to_child_[2]{};
    int to_parent_[2]{};
    pid_t pid_ = -1;
};

} // namespace xbase_test
