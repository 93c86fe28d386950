#pragma once
// What the program asks of a file besides its content: times, attributes, the free
// space of its drive, moving it to the recycle bin, and new GUIDs.

#include <QDateTime>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace files {

struct file_times
{
    QDateTime created; // invalid when the file system keeps no birth time
    QDateTime accessed;
    QDateTime modified;
};
// Local times; nothing when the file does not exist.
std::optional<file_times> times_of(const std::filesystem::path& p);

// The Windows attributes as far as they mean something here: read-only (the owner's
// write bit is off, or this user may not write it), hidden (a name beginning with "."), archive (a
// regular file: every written file carries it) and directory. No file is a system file.
struct file_attributes
{
    bool read_only = false;
    bool hidden = false;
    bool system = false;
    bool archive = false;
    bool directory = false;
};
std::optional<file_attributes> attributes_of(const std::filesystem::path& p);
// Clears or sets the owner's write permission; false when that fails.
bool set_read_only(const std::filesystem::path& p, bool read_only);

// Bytes free for the user on the drive that holds `p`; -1 when that cannot be asked.
std::int64_t free_space(const std::filesystem::path& p);

// Moves a file or folder to the user's recycle bin; false when it could not.
bool move_to_trash(const std::filesystem::path& p);

// A new GUID: 36 characters, upper-case hexadecimal in groups of 8-4-4-4-12,
// without braces.
std::string new_guid();

} // namespace files
