#pragma once
// Replacing a file in one step, so that a crash or a full disk leaves the old file whole.

#include <filesystem>
#include <string_view>

namespace registry {

// Writes the content under a temporary name in the same folder (made when missing) and renames
// it over the file. False when any step fails; the old file is then untouched and no temporary
// file is left. The new file is readable by its owner only (mode 0600) unless mode says other.
bool write_file_atomically(const std::filesystem::path& file, std::string_view content,
                           unsigned mode = 0600);

} // namespace registry
