#pragma once
// Held by the tests that start the program on the sample data folder in place, so that
// two such starts never meet in its tables (the start opens some of them exclusively)
// when ctest runs tests side by side, and by a test only while it copies from the folder,
// so that a copy never takes what such a start leaves there meanwhile. A program on a
// copy needs no lock: the road tests hold it for their copies alone.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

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

// The sample data folder copied to `to`.
inline void copy_sample_data(const std::filesystem::path& to)
{
    sample_data_lock lock;
    std::filesystem::copy(SAMPLE_DATA_DIR, to, std::filesystem::copy_options::recursive);
}

// The sample files `stem` with each of `extensions` copied into `folder` as `as`.
inline void copy_sample_files(const std::string& stem, const std::filesystem::path& folder,
                              const std::string& as,
                              std::initializer_list<const char*> extensions = {".bst", ".fpt",
                                                                               ".cdx"})
{
    sample_data_lock lock;
    std::filesystem::create_directories(folder);
    for (const char* ext : extensions)
        std::filesystem::copy_file(std::filesystem::path(SAMPLE_DATA_DIR) / (stem + ext),
                                   folder / (as + ext));
}
