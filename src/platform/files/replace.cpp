/*
 * Puts new content in place through a temporary file in the target's own folder, so the last step
 * stays within one folder. Both public functions write, fsync and close that file first;
 * replace_file then renames it over the target, while create_new_file links it to the target's
 * name, which fails if the name is taken. The folder is synced last, once the name has changed.
 */
#include "platform/files/replace.h"

#include "platform/files/on_disk.h"

#include <cerrno>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// A temporary file of our own beside the target, opened for writing; -1 when none can be made.
int open_beside(const std::filesystem::path& target, std::filesystem::path& made)
{
    // Seeded once per thread, so threads share no generator and need no lock.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
        std::string tag(8, '0');
        for (char& c : tag)
            c = digits[random() % 36];
        // For "a.txt" this may give ".a.txt.k3x9q0ab.part".
        made = folder / ("." + target.filename().string() + "." + tag + ".part");
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another try; a missing folder or denied access would fail the
        // same way again.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool write_all(int fd, std::string_view bytes)
{
    // One write may take fewer bytes than asked: when 4 of 10 are taken, the view shrinks to the
    // last 6 and the loop goes on.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, as it would otherwise loop without progress.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Where the file system has no hard links: the name taken first, then filled.
new_file_result written_in_place(const std::filesystem::path& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? new_file_result::exists : new_file_result::failed;
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok) return new_file_result::created;
    std::error_code ec;
    // The exclusive open above made this file, so a half-written one is removed and its name is
    // free again.
    std::filesystem::remove(target, ec);
    return new_file_result::failed;
}

} // namespace

bool replace_file(const std::filesystem::path& target, std::string_view bytes)
{
    std::filesystem::path temp;
    const int fd = open_beside(target, temp);
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes);
    struct stat old
    {
    };
    // With no regular file at the target this step is skipped, and the mode from the open stays.
    if (ok && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The owner stays where we may set it (a user may replace another's file in a
        // shared folder, which then becomes the user's); the mode always.
        const bool owner_kept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
        (void)owner_kept;
        // The mode comes after the owner because a change of owner can clear the set-user and
        // set-group bits. The mask drops the file type: 0100644 becomes 0644.
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    // The content must be on the disk before the rename, or a power loss could leave the target's
    // name on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    sync_folder(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
    return true;
}

new_file_result create_new_file(const std::filesystem::path& target, std::string_view bytes)
{
    std::filesystem::path temp;
    const int fd = open_beside(target, temp);
    if (fd < 0) return new_file_result::failed;
    bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    new_file_result result = new_file_result::failed;
    // A hard link claims the name atomically and fails when it is taken.
    if (ok) {
        if (::link(temp.c_str(), target.c_str()) == 0)
            result = new_file_result::created;
        else if (errno == EEXIST)
            result = new_file_result::exists;
        else
            result = written_in_place(target, bytes);
    }
    std::error_code ec;
    // After a link the temporary name and the target are two names of one file, so removing the
    // first leaves the content; after a failure it clears the leftover.
    std::filesystem::remove(temp, ec);
    if (result == new_file_result::created)
        sync_folder(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
    return result;
}

std::string put_back_failed(const std::filesystem::path& file, const std::filesystem::path& kept)
{
    return "Het bestand " + file.string() +
           " kan niet worden teruggezet. Zoals het was, staat het in " + kept.string() + ".";
}

} // namespace files
