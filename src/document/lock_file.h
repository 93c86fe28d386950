#pragma once
// The lock file "~<stem>.tmp" beside a document: a one-record table naming the computer,
// the user and the working stem of the window that edits it, and after these three the
// full path of its working table, so that another run of the same user with a temp
// folder of its own can see whether that copy is still held. It is advisory; a lock is
// this window's only when computer and user both match. The fourth field serves only to
// tell whether that copy is still in use; the working copy itself is always found by its
// stem in the temp folder.

#include <filesystem>
#include <optional>
#include <string>

namespace tarnok {

struct lock_owner
{
    std::string machine, username, tempfile;
    std::string working = {}; // the working table's full path; empty in a lock of an older run
};

// The logon's identity text "computer#user", split at the first "#", both halves trimmed.
lock_owner identity_owner(const std::string& identity, const std::string& tempfile = {});

std::filesystem::path lock_path(const std::filesystem::path& document);

// The record of the lock file, trimmed; nothing when there is none or it cannot be read.
std::optional<lock_owner> read_lock(const std::filesystem::path& document);

bool same_user(const lock_owner& a, const lock_owner& b);

// Whether a lock's working stem is a bare name (not empty, no "/", "\\" or ".."): only such
// a stem names a copy in the temp folder; any other lock is stale.
bool bare_stem(const std::string& stem);

// Whether the working stem `stem` (a path without its extension) lies directly in `folder`,
// the only place where the program rewrites or deletes a working copy it did not just make.
bool in_folder(const std::filesystem::path& stem, const std::filesystem::path& folder);

// Whether a running session holds the working table `table` open, as a window holds its
// working copy for its whole life; false for an abandoned copy, a missing or damaged one.
bool working_copy_in_use(const std::filesystem::path& table);

enum class lock_outcome {
    written, // the lock is ours
    taken,   // a lock appeared meanwhile: someone else's
    failed   // the folder does not let us write one
};

// Creates the lock exclusively: never over a lock that exists.
lock_outcome write_lock(const std::filesystem::path& document, const lock_owner& owner);

// Deletes the lock file; errors are ignored.
void remove_lock(const std::filesystem::path& document);

} // namespace tarnok
