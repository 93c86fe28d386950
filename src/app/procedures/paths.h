#pragma once
// The shared file and folder procedures that need no tables: the temp folder, the
// Documents folder, moving a file across drives and new GUIDs.

#include <string>
#include <string_view>

namespace tarnok {

// The program's temporary folder, without a trailing separator.
std::string gettemppad();
// The user's Documents folder, without a trailing separator.
std::string getmydocuments();
// Moves a file by copying (so it works across drives): the target is deleted
// first; then, when the source exists, it is copied and, once the target exists,
// deleted. A missing source only removes the target.
void renamefile(std::string_view source, std::string_view target);
// A new GUID: 36 upper-case hexadecimal characters in groups 8-4-4-4-12.
std::string createguid();

} // namespace tarnok
