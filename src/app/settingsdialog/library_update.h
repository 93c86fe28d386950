#pragma once
// The library of reference documents: the list `bibnamen` and the table of their priced
// items `bibdata`, both in the data folder. The update reads every listed document from a
// private copy in the temp folder (the documents themselves are never written to, and
// nothing is written beside them) and builds the new `bibdata` under a temporary name
// that replaces the old table only when it is complete.

#include "platform/xbase/session.h"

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

// Rebuilds `bibdata`; entries whose document is missing are removed from the list and
// their lines ("Bestek <path> niet gevonden. Verwijzing naar bibliotheek verwijderd")
// returned. Run-time errors leave the previous `bibdata` in place and are thrown on.
std::vector<std::string> update_library(const library_context& context);

// The deficode of an item from its position rows: (position code, content) pairs.
std::string library_deficode(const std::vector<std::pair<std::string, std::string>>& rows);

} // namespace tarnok
