#pragma once
// Replacing a file by new content in one step, so that a crash or a full disk leaves either
// the old file or the new one whole.

#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// Writes the bytes under a new hidden name beside the target (never the name of a file that
// is there), puts them on the disk and renames them over the target. The new file keeps the
// old file's permissions; a new target gets those the umask allows. False when any step
// fails: the old file is then as it was and no temporary file is left.
bool replace_file(const std::filesystem::path& target, std::string_view bytes);

// Writes the bytes under a new name, never over a file that is there: the name appears
// only once the content is whole on the disk. `exists` when the name was taken.
enum class new_file_result { created, exists, failed };
new_file_result create_new_file(const std::filesystem::path& target, std::string_view bytes);

// The message of a file that could not be put back after a failed step: the file, and the
// copy that holds it as it was, for the user to put back by hand.
std::string put_back_failed(const std::filesystem::path& file, const std::filesystem::path& kept);

} // namespace files
