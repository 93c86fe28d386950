#pragma once
// `environment`, the application's member `oEnvironment`: the run-time conventions that
// every other part relies on, and the current folder put back at the end.
//
// The conventions are those of the table engine and the text layer as they stand:
// deleted records hidden, "=" between texts compares as far as the right-hand text
// reaches, a missed seek leaves the table past its end, tables open shared unless a
// caller asks for exclusive use, several records locked at once, dates dd-mm-yyyy.
// The switches that have no counterpart here (bell, talk, type-ahead, status line and
// the like) change nothing.

#include <filesystem>

namespace tarnok {

class environment
{
public:
    // `start_folder`: the current folder the program found at its start.
    explicit environment(std::filesystem::path start_folder);
    ~environment(); // resets
    environment(const environment&) = delete;
    environment& operator=(const environment&) = delete;

    void set();
    // Makes the start folder current again, when it still exists.
    void reset();

    const std::filesystem::path& start_folder() const noexcept { return start_folder_; }

private:
    std::filesystem::path start_folder_;
};

} // namespace tarnok
