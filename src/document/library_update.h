#pragma once
// The update of the library of reference documents: it reads every listed document from a
// private copy in the temp folder (the documents themselves are never written to, and
// nothing is written beside them) and builds the new `bibdata` under a temporary name
// that replaces the old table only when it is complete.

#include "app/datafolder/library_list.h"

#include <string>
#include <utility>
#include <vector>

namespace tarnok {

// Rebuilds `bibdata`; entries whose document is missing are removed from the list and
// their lines ("Bestek <path> niet gevonden. Verwijzing naar bibliotheek verwijderd")
// returned. Run-time errors leave the previous `bibdata` in place and are thrown on.
std::vector<std::string> update_library(const library_context& context);

// The deficode of an item from its position rows: (position code, content) pairs.
std::string library_deficode(const std::vector<std::pair<std::string, std::string>>& rows);

} // namespace tarnok
