#pragma once
// Where a table or file named without a folder is found: the current folder first, then
// the program's search path (data folder, document folder, program folder).

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnok {

// The search path of the run, in order; folders that are not set are left out. Before
// the application object has its settings: the data folder and the program folder.
std::vector<std::filesystem::path> search_path();

// The file in the current folder or on the search path (names compared without regard
// to case); nothing when it is in none of them.
std::optional<std::filesystem::path> find_on_search_path(std::string_view name);

} // namespace tarnok
