#pragma once
// ZIP archives as the document files use them: written whole or not at all, members
// stored under their bare file names, and unpacked without ever writing outside the
// folder asked for. (Namespace zipfile: libzip's header owns the name zip.)
//
// A new archive is written under a temporary name beside its target and renamed over
// the target only when close() has written it complete; any failure, or a writer
// destroyed before close(), removes the temporary file and leaves the target as it was.
// Members are plain deflate members that every zip reader takes; a member is unpacked
// only when its bytes give the size and CRC its headers promise.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zipfile {

class writer
{
public:
    // Starts an archive that will replace `target`; nullptr when its temporary file
    // cannot be made (folder missing or not writable).
    static std::unique_ptr<writer> create(const std::filesystem::path& target);
    ~writer(); // discards what close() did not put in place
    writer(const writer&) = delete;
    writer& operator=(const writer&) = delete;

    // Adds `file` as a member named by its bare file name. False when the file cannot
    // be read or the archive refuses it; the archive stays usable for other members.
    bool add(const std::filesystem::path& file);
    // Writes the archive and renames it over the target. False when anything failed;
    // the target is then unchanged and no temporary file is left.
    bool close();

private:
    struct impl;
    explicit writer(std::unique_ptr<impl> d);
    std::unique_ptr<impl> d_;
};

// Removes the temporary files that writers of `target` killed before their close left
// beside it, and nothing else. Only for a caller that holds the target (by its lock): a
// writer still at work would lose its file.
void remove_leftovers(const std::filesystem::path& target);

// True when `file` begins as a ZIP archive does; false for a plain file or a missing one.
bool is_archive(const std::filesystem::path& file);

enum class unpack_status {
    ok,
    not_zip,     // the file is no ZIP archive at all (a plain document, or missing)
    damaged,     // a ZIP archive that cannot be read whole
    no_room,     // the folder's file system is full (or the user's quota spent)
    not_writable // the folder may not be written (no right, or a read-only file system)
};

struct unpack_result
{
    unpack_status status = unpack_status::not_zip;
    std::vector<std::filesystem::path> files; // written, in archive order
    std::vector<std::string> refused;         // member names never written
};

// What one unpack may write: a container that asks more is refused before a byte of it is
// written, and a member that inflates to more than its headers say is damaged.
struct unpack_limits
{
    std::uint64_t total_size = std::uint64_t{512} << 20; // inflated bytes of all members
    std::uint64_t members = 1000;
};

// Unpacks every member of `archive` into `folder` (which must exist) as a plain file at
// its top level. A member whose name holds a folder part, "..", a drive or an absolute
// path, or that is a link or a folder, is refused; an existing file is not replaced.
// Members stream to their files a few at a time. Any member that cannot be read or
// written whole, or a container over `limits`, is `damaged` (`no_room` when a member
// did not fit on the folder's file system), and every file this unpack wrote is removed
// again.
unpack_result unpack_all(const std::filesystem::path& archive, const std::filesystem::path& folder,
                         const unpack_limits& limits = {});

// Whether `file` begins as a ZIP archive does (a plain table never does).
bool looks_like_zip(const std::filesystem::path& file);

// Whether `name` is a member name that unpack_all writes.
bool plain_member_name(const std::string& name);

namespace testing {
// Makes every add() after the first `members` successful ones fail, until reset with -1.
void fail_add_after(int members);
} // namespace testing

} // namespace zipfile
