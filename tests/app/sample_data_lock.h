#pragma once
// Held by the tests that start the program on the sample data folder in place, so that
// two such starts never meet in its tables (the start opens some of them exclusively)
// when ctest runs tests side by side.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class sample_data_lock
{
public:
    // Taken again in the process that holds it, it holds on: a second descriptor's
    // flock would wait for the first.
    sample_data_lock()
    {
        if (depth()++ > 0) return;
        // Not inherited: a program a test starts must not hold the lock beyond the test.
        fd_ = ::open(SAMPLE_DATA_DIR "/../sampledata.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~sample_data_lock()
    {
        if (--depth() == 0 && fd_ >= 0) ::close(fd_);
    }
    sample_data_lock(const sample_data_lock&) = delete;
    sample_data_lock& operator=(const sample_data_lock&) = delete;

private:
    static int& depth()
    {
        static int held = 0;
        return held;
    }
    int fd_ = -1;
};
