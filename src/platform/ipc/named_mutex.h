#pragma once
// A mutex named across the processes of one user on one display, in place of a named system mutex:
// the first process to take the name holds it until release or exit; the others see
// that it already exists. A holder that crashed leaves nothing behind (stale locks are
// taken over).

#include <memory>
#include <string>

class QLockFile;

namespace ipc {

class named_mutex
{
public:
    // Takes `name` (blanks removed, as the name of a system mutex) for this user.
    explicit named_mutex(const std::string& name);
    ~named_mutex();
    named_mutex(const named_mutex&) = delete;
    named_mutex& operator=(const named_mutex&) = delete;

    // True when another process held the name, so this one does not.
    bool already_exists() const noexcept { return !held_; }
    bool held() const noexcept { return held_; }
    void release();

    // The lock file's path, for tests and messages.
    const std::string& path() const noexcept { return path_; }

private:
    std::string path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

// The per-user, per-display name under which a program-wide object (mutex, hand-over
// service) is known: `name` without blanks plus the login name and the display the program
// shows on (`WAYLAND_DISPLAY`, else `DISPLAY`; none when neither is set), safe as a file and
// socket name.
std::string user_scoped_name(const std::string& name);

} // namespace ipc
