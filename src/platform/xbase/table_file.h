#pragma once
// Internal: the one place where table and memo files are read, written and locked.
// Locks are advisory region locks (open file description locks, so that two opens in
// one process exclude each other as two processes do), one byte each, at the offsets
// FoxPro uses so that both engines see each other's record and header locks:
//   header (record 0)  0x7FFFFFFE          held while the record count changes
//   record n           0x7FFFFFFE - n
//   whole table        0x7FFFFFFE - max .. 0x7FFFFFFE (max: the records that fit below
//                      2 GB), i.e. the header and every possible record
//   open mode          0x7FFFFFFF          read lock: shared use; write lock: exclusive
//   index file         0x80000000          read lock while a user loads the compound index
//                                          file, write lock while one changes it (key by key
//                                          or whole) together with the records and record
//                                          count the change belongs to
// The memo file takes the header byte of the same scheme (0x7FFFFFFE of the .fpt) while it
// hands out new blocks, so that two users never receive the same ones.
// FoxPro itself keeps exclusive use by the system's share modes; the open-mode and index
// bytes are ours, just above its region. The index lock is taken last (after a record or
// the header lock), and nobody waits for another lock while holding it. A writer keeps it
// about a millisecond after its change is complete in the file (see
// index_lock_keeper.h), and gives it up before it waits for a header lock.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sys/types.h>

namespace xbase::detail {

class table_file
{
public:
    // Throws `err_file_not_found` (1) when the file is missing, `err_access_denied` (1705)
    // when it cannot be opened.
    table_file(const std::filesystem::path& path, bool writable);
    // Creates or truncates.
    static table_file create(const std::filesystem::path& path);
    table_file(table_file&& other) noexcept;
    table_file& operator=(table_file&& other) noexcept;
    ~table_file();

    // Takes the open-mode lock; false when another open file holds a conflicting one.
    bool lock_open_mode(bool exclusive);
    // Whether no other open of the file holds the open-mode lock (this one holding the
    // shared lock). Takes the exclusive lock for a moment.
    bool alone();

    // Region locks (see above), one byte at `offset` or `length` bytes from it. wait:
    // block until granted; otherwise false when another open holds it. A shared lock
    // (always so on a read-only open) excludes only the others' exclusive ones.
    bool lock_region(std::uint64_t offset, std::uint64_t length, bool wait, bool shared = false);
    void unlock_region(std::uint64_t offset, std::uint64_t length);
    static constexpr std::uint64_t header_lock_offset = 0x7FFFFFFE;
    static constexpr std::uint64_t index_lock_offset = 0x80000000;

    // Reads up to n bytes at offset; returns the count (short at the end of the file).
    std::size_t read_at(std::uint64_t offset, void* buf, std::size_t n) const;
    // Throws `err_write_failed` (1105, "error writing to file") on failure.
    void write_at(std::uint64_t offset, const void* buf, std::size_t n);
    std::uint64_t size() const;
    // Time of the last change, in nanoseconds.
    std::int64_t mtime_ns() const;
    void truncate(std::uint64_t size);
    // Writes the first `n` bytes of `source` over the start of this file, copied by the
    // system where it can (without passing through this process). Throws as write_at.
    void copy_from(const table_file& source, std::uint64_t n);
    // Maps the file's first `length` bytes for reading (writable: and for stores into
    // the shared pages, which every other open sees at once as a write), replacing an
    // earlier map; null when the system cannot. Writes through write_at show in the map.
    // Unmap before the file shrinks.
    std::uint8_t* map(std::uint64_t length, bool writable = false);
    void unmap();
    void sync();
    bool writable() const noexcept { return writable_; }
    dev_t device() const noexcept { return dev_; }
    ino_t inode() const noexcept { return ino_; }

private:
    table_file() = default;
    int fd_ = -1;
    bool writable_ = false;
    void* map_ = nullptr;
    std::uint64_t map_length_ = 0;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

} // namespace xbase::detail
