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
    sample_data_lock() : fd_(::open(SAMPLE_DATA_DIR "/../sampledata.lock", O_CREAT | O_RDWR, 0600))
    {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~sample_data_lock()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    sample_data_lock(const sample_data_lock&) = delete;
    sample_data_lock& operator=(const sample_data_lock&) = delete;

private:
    int fd_;
};
