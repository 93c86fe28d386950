#pragma once
// File names looked up without regard to case (the stored data was made on a
// case-blind system), and the Windows-style paths that data holds.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// The existing path that matches `p` with each component compared without regard
// to case (the exact name wins when it exists); nothing when there is none.
std::optional<std::filesystem::path> find_nocase(const std::filesystem::path& p);
// `p` with its leading components that exist (in any case) replaced by their real
// names; the rest as given. For files that are about to be made.
std::filesystem::path resolve_nocase(const std::filesystem::path& p);
// For each of `names` (plain file names) what find_nocase(folder / name) gives, with one
// listing of the folder for all the names that are not there as written.
std::vector<std::optional<std::filesystem::path>>
find_nocase_each(const std::filesystem::path& folder, const std::vector<std::string>& names);
bool exists_nocase(const std::filesystem::path& p);

// A path as data writes it ("Registratieformulieren\x.xls", "\prg\a.exe",
// "C:\data\x.dbf") turned into a path under `base`: backslashes become separators,
// a drive or UNC server part is dropped, and the result is resolved without
// regard to case. An absolute POSIX path is kept as it is.
std::filesystem::path from_windows(std::string_view text, const std::filesystem::path& base);

} // namespace files
