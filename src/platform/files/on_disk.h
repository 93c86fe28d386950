#pragma once
// Making a written file survive a crash of the machine: a document replaced by a new file
// must not turn up empty or partial after a power loss, and a disk that fills up late says
// so here instead of at the next read.

#include <filesystem>

namespace files {

// Whether the file's bytes reached the disk (false when it cannot be opened or synced).
bool on_disk(const std::filesystem::path& file);
// The folder's entries (a rename or a new file in it) on the disk; failures are ignored.
void sync_folder(const std::filesystem::path& folder);

} // namespace files
