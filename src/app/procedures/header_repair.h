#pragma once
// `repareren`: puts right the record count in the header of a table file that no one has
// open, from the file's size.

#include <filesystem>
#include <string>

namespace tarnok {

// The count of whole records between the header and the end-of-file mark (a torn last
// record does not count) is written at offset 4 when it differs from the stored one.
// Empty after a repair; otherwise "File not found.", "Unable to open file", "Error
// reading file header.", "Error in file header: record length is 0." or
// "Record count correct : " with the count.
std::string repareren(const std::filesystem::path& file);

} // namespace tarnok
