/*
 * Wraps one open descriptor of a table or memo file and gives positioned reads and writes, a
 * shared memory map and advisory byte-range locks on it. The locks belong to the open file itself,
 * so they travel with the descriptor when the object is moved and end when it is closed. At most
 * one map exists at a time, and mapping again, truncating or destroying the object invalidates
 * pointers into it. Writes and changes of size throw on failure, while reads, locks and mapping
 * report it through their result.
 */
#include "platform/xbase/table_file.h"

#include "platform/xbase/error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace xbase::detail {

namespace {

// Just above FoxPro's header and record lock bytes (see the header).
constexpr off_t open_lock_offset = 0x7FFFFFFF;

[[noreturn]] void write_failed(const char* what)
{
    // Tested before the message is built, since building it may change errno. An exhausted quota
    // counts as a full disk too.
    const bool full = errno == ENOSPC || errno == EDQUOT;
    error e(err_write_failed,
            std::string("Error writing to file: ") + what + ": " + std::strerror(errno));
    if (full) e.set_disk_full();
    throw e;
}

} // namespace

table_file::table_file(const std::filesystem::path& path, bool writable) : writable_(writable)
{
    fd_ = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd_ < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw error(err_file_not_found, "File '" + path.string() + "' does not exist.");
        if (errno == EISDIR) throw error(err_not_a_table, "Not a table: " + path.string());
        throw error(err_access_denied, "File access is denied: " + path.string()).naming(path);
    }
    struct stat st
    {
    };
    if (::fstat(fd_, &st) == 0) {
        dev_ = st.st_dev;
        ino_ = st.st_ino;
        // A directory opens without complaint for reading and is only noticed here; opened for
        // writing, it already failed above with EISDIR. The descriptor is closed by hand because a
        // constructor that throws never reaches the destructor.
        if (S_ISDIR(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            throw error(err_not_a_table, "Not a table: " + path.string());
        }
    }
}

table_file table_file::create(const std::filesystem::path& path)
{
    table_file f;
    // Truncated only once no other open holds it: a table in use elsewhere is never
    // overwritten under its users.
    f.fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (f.fd_ < 0)
        throw error(err_access_denied, "File access is denied: " + path.string()).naming(path);
    // Must precede the lock: lock_open_mode turns an exclusive request into a shared one while
    // writable_ is false.
    f.writable_ = true;
    if (!f.lock_open_mode(true))
        throw error(err_access_denied, "File access is denied: " + path.string()).naming(path);
    f.truncate(0);
    struct stat st
    {
    };
    if (::fstat(f.fd_, &st) == 0) {
        f.dev_ = st.st_dev;
        f.ino_ = st.st_ino;
    }
    return f;
}

// The source keeps neither descriptor nor map, so its destructor neither closes the file, which
// would drop the locks, nor unmaps the pages.
table_file::table_file(table_file&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), writable_(o.writable_), map_(std::exchange(o.map_, nullptr)),
      map_length_(std::exchange(o.map_length_, 0)), dev_(o.dev_), ino_(o.ino_)
{
}

table_file& table_file::operator=(table_file&& o) noexcept
{
    if (this != &o) {
        unmap();
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
        map_ = std::exchange(o.map_, nullptr);
        map_length_ = std::exchange(o.map_length_, 0);
        writable_ = o.writable_;
        dev_ = o.dev_;
        ino_ = o.ino_;
    }
    return *this;
}

table_file::~table_file()
{
    unmap();
    if (fd_ >= 0) ::close(fd_);
}

std::uint8_t* table_file::map(std::uint64_t length, bool writable)
{
    unmap();
    if (length == 0) return nullptr;
    // A shared map with write access needs a descriptor open for writing, so a read-only open gets
    // a read-only map even when stores were asked for.
    const int protection = writable && writable_ ? PROT_READ | PROT_WRITE : PROT_READ;
    // The length may reach past the end of the file, but touching a page wholly beyond the end
    // raises SIGBUS. Callers must compare offsets with the real size first.
    void* p = ::mmap(nullptr, length, protection, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) return nullptr;
    ::madvise(p, length, MADV_SEQUENTIAL);
    map_ = p;
    map_length_ = length;
    return static_cast<std::uint8_t*>(p);
}

void table_file::unmap()
{
    if (map_) ::munmap(map_, map_length_);
    map_ = nullptr;
    map_length_ = 0;
}

bool table_file::lock_open_mode(bool exclusive)
{
    // Zeroed throughout because open file description locks require l_pid to be 0.
    struct flock fl
    {
    };
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = open_lock_offset;
    fl.l_len = 1;
    // A write lock needs a descriptor open for writing: a read-only open holds shared.
    if (!writable_) fl.l_type = F_RDLCK;
    return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
}

bool table_file::alone()
{
    if (!writable_) return false;
    struct flock fl
    {
    };
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = open_lock_offset;
    fl.l_len = 1;
    // This converts the shared lock already held. If another open shares the byte the request
    // fails and the shared lock stays; if it succeeds, nobody else is there and the lock is turned
    // back into a shared one.
    if (::fcntl(fd_, F_OFD_SETLK, &fl) != 0) return false;
    fl.l_type = F_RDLCK;
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    return true;
}

bool table_file::lock_region(std::uint64_t offset, std::uint64_t length, bool wait, bool shared)
{
    struct flock fl
    {
    };
    // A read-only descriptor can only take read locks; they still conflict with the
    // writers' locks, which is what a reader locking a record wants.
    fl.l_type = writable_ && !shared ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    // A signal may interrupt the wait, which then starts again. Without wait, a conflict ends the
    // loop at once with false.
    while (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

void table_file::unlock_region(std::uint64_t offset, std::uint64_t length)
{
    struct flock fl
    {
    };
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

std::size_t table_file::read_at(std::uint64_t offset, void* buf, std::size_t n) const
{
    std::size_t done = 0;
    auto* p = static_cast<char*>(buf);
    // One pread may deliver less than asked, so the loop goes on until a read returns 0 or fails.
    // Asking for 32 bytes of a 20-byte file gives 20, then 0, and returns 20. An error also just
    // shortens the count, so callers must check it.
    while (done < n) {
        ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

void table_file::write_at(std::uint64_t offset, const void* buf, std::size_t n)
{
    if (!writable_) throw error(err_read_only, "Cannot update the cursor: it is read-only.");
    std::size_t done = 0;
    auto* p = static_cast<const char*>(buf);
    while (done < n) {
        ssize_t r = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            write_failed("pwrite");
        }
        done += static_cast<std::size_t>(r);
    }
}

std::uint64_t table_file::size() const
{
    struct stat st
    {
    };
    if (::fstat(fd_, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::int64_t table_file::mtime_ns() const
{
    struct stat st
    {
    };
    if (::fstat(fd_, &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void table_file::truncate(std::uint64_t size)
{
    // Pages beyond a new, shorter end would fault when touched, so the map goes first.
    unmap();
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) write_failed("ftruncate");
}

void table_file::copy_from(const table_file& source, std::uint64_t n)
{
    if (!writable_) throw error(err_read_only, "Cannot update the cursor: it is read-only.");
    // Both offsets start at 0 and the kernel advances them together, so the second loop can resume
    // from `to` alone.
    loff_t from = 0, to = 0;
    while (static_cast<std::uint64_t>(to) < n) {
        const ssize_t r =
            ::copy_file_range(source.fd_, &from, fd_, &to, static_cast<std::size_t>(n - to), 0);
        if (r > 0) continue;
        if (r < 0 && errno == EINTR) continue;
        // These errors mean the system cannot copy between these two files, for instance across
        // file systems; the buffered loop takes over. Others, such as a full disk, are thrown.
        if (r < 0 && errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL &&
            errno != EBADF)
            write_failed("copy_file_range");
        break; // the rest through this process (also when the source ended early)
    }
    std::vector<std::uint8_t> buf(1 << 20);
    // With n = 2500000 and the kernel stopping at 1000000, the first round moves 1048576 bytes and
    // the second the remaining 451424.
    while (static_cast<std::uint64_t>(to) < n) {
        const std::size_t got =
            source.read_at(static_cast<std::uint64_t>(to), buf.data(),
                           static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), n - to)));
        if (got == 0) break;
        write_at(static_cast<std::uint64_t>(to), buf.data(), got);
        to += static_cast<loff_t>(got);
    }
}

void table_file::sync()
{
    ::fdatasync(fd_);
}

} // namespace xbase::detail
