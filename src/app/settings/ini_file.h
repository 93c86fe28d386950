#pragma once
// `leesrawini`: one value of the installation's INI file, read as the Windows profile
// functions read it. The program reads every INI value through it.

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnok {

// The INI file of the run: `gctarnokini` (named on the command line) when that file
// exists, else tarnok.ini in the program folder when present, else raw.ini there.
std::filesystem::path rawini_file(const std::filesystem::path& gctarnokini,
                                  const std::filesystem::path& glstartdir);
// Sets the file that the one-file form of leesrawini reads.
void set_rawini_file(std::filesystem::path file);
const std::filesystem::path& rawini_file();

// The value without surrounding blanks (and without one pair of enclosing quotes), at
// most 254 characters; empty for a missing file, section or key. Section and key names
// ignore letter case; the first occurrence counts.
std::string leesrawini(const std::filesystem::path& file, std::string_view section,
                       std::string_view key);
std::string leesrawini(std::string_view section, std::string_view key);

} // namespace tarnok
