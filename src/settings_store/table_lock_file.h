#pragma once
// Serialises the writes of several processes to one shared table, and tells a process when
// another one has written since it last looked: a lock file beside the table (stem + ".lck")
// that holds a write counter. The table engine buffers appends and caches the record count
// per process, so a writer must see the file as it is now before it appends.

#include <cstdint>
#include <filesystem>

namespace tarnok {

class table_lock_file
{
public:
    explicit table_lock_file(const std::filesystem::path& table_file);
    ~table_lock_file();
    table_lock_file(const table_lock_file&) = delete;
    table_lock_file& operator=(const table_lock_file&) = delete;

    // False when the lock file cannot be made (a read-only folder): the holds then lock
    // nothing and report no foreign writes.
    bool usable() const noexcept { return fd_ >= 0; }

    // Held for its lifetime: exclusive for writers, shared for readers.
    class hold
    {
    public:
        hold(table_lock_file& file, bool exclusive);
        ~hold();
        hold(const hold&) = delete;
        hold& operator=(const hold&) = delete;

        // True when another process wrote since this lock file was last held here.
        bool foreign_writes() const noexcept { return foreign_; }
        // A writer marks that it changed the table; the counter moves on release.
        void wrote() noexcept { wrote_ = true; }

    private:
        table_lock_file& file_;
        bool exclusive_;
        bool foreign_ = false;
        bool wrote_ = false;
    };

private:
    std::uint64_t read_counter() const;
    void write_counter(std::uint64_t n);

    int fd_ = -1;
    std::uint64_t seen_ = 0;
    bool seen_valid_ = false;
};

} // namespace tarnok
