#pragma once
// Where a table or file named without a folder is found: the current folder first, then
// the program's search path (data folder, document folder, program folder).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// The folders of the search path; the application object fills them from its global
// settings (`datadirectory`, `bestekdirectory`) and its program folder.
struct search_folders
{
    std::filesystem::path data;
    std::filesystem::path bestek;
    std::filesystem::path program;
};

// Before the settings are read: the data folder and the program folder of the run.
search_folders default_search_folders();

// The search path, in order; folders that are not set are left out.
std::vector<std::filesystem::path> search_path(const search_folders& folders);

// The file in the current folder or on the search path (names compared without regard
// to case); nothing when it is in none of them.
std::optional<std::filesystem::path> find_on_search_path(std::string_view name,
                                                         const search_folders& folders);
// The first of `names` (their index) that find_on_search_path finds; each folder is
// listed once for all of them.
std::optional<std::size_t> first_on_search_path(const std::vector<std::string>& names,
                                                const search_folders& folders);

} // namespace tarnok
