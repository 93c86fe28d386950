/*
 * Coordinates processes that share one table through flock on a sibling .lck file holding a write
 * counter. Constructing a hold locks and compares the counter with the last value seen; destroying
 * it raises the counter if wrote() was called, then unlocks.
 */
#include "settings_store/table_lock_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarnok {

table_lock_file::table_lock_file(const std::filesystem::path& table_file)
{
    auto lock = table_file;
    lock.replace_extension(".lck");
    fd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

table_lock_file::~table_lock_file()
{
    if (fd_ >= 0) ::close(fd_);
}

std::uint64_t table_lock_file::read_counter() const
{
    std::uint64_t n = 0;
    if (::pread(fd_, &n, sizeof n, 0) != static_cast<ssize_t>(sizeof n)) return 0;
    return n;
}

void table_lock_file::write_counter(std::uint64_t n)
{
    if (::pwrite(fd_, &n, sizeof n, 0) == static_cast<ssize_t>(sizeof n)) ::fdatasync(fd_);
}

table_lock_file::hold::hold(table_lock_file& file, bool exclusive)
    : file_(file), exclusive_(exclusive)
{
    if (file_.fd_ < 0) return;
    while (::flock(file_.fd_, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
    }
    const auto now = file_.read_counter();
    // The first hold has no earlier value to compare with and reports nothing.
    foreign_ = file_.seen_valid_ && now != file_.seen_;
    file_.seen_ = now;
    file_.seen_valid_ = true;
}

table_lock_file::hold::~hold()
{
    if (file_.fd_ < 0) return;
    if (exclusive_ && wrote_) {
        // Counting it in seen_ too keeps our own write from looking foreign next time.
        file_.seen_ += 1;
        file_.write_counter(file_.seen_);
    }
    ::flock(file_.fd_, LOCK_UN);
}

} // namespace tarnok
