#pragma once
// The library of reference documents: the list `bibnamen` of their files, in the data
// folder, and the update that builds the table of their priced items `bibdata` from them.
// The update reads documents, a layer above this one: the program installs it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarnok {

struct library_context
{
    std::filesystem::path data_folder;
    std::filesystem::path temp_folder;
    // The status text of each step; a run-time error thrown from it ends the update.
    std::function<void(const std::string&)> status;
};

// The entries of `bibnamen` in table order: id and path.
struct library_entry
{
    long id = 0;
    std::string locatie;
};
std::vector<library_entry> library_entries(const std::filesystem::path& data_folder);
// Adds an entry with the next id (one above the highest, 1 for the first) and returns it.
library_entry add_library_entry(const std::filesystem::path& data_folder,
                                const std::string& locatie);
void set_library_location(const std::filesystem::path& data_folder, long id,
                          const std::string& locatie);
void remove_library_entry(const std::filesystem::path& data_folder, long id);

// The update (document/library_update.h) as the program installs it.
using library_update_fn = std::function<std::vector<std::string>(const library_context&)>;
void install_library_update(library_update_fn update);
// Runs the installed update; throws std::logic_error when none is installed.
std::vector<std::string> run_library_update(const library_context& context);

} // namespace tarnok
