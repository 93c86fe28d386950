#pragma once
// The safety-and-health risk library of the data folder, which the explorer's tree, search,
// info pane, the document's drop, the plan operations and the library's own screen read
// under the aliases `vgplan` (risks) and `vgplan32` (their links to main codes).

#include "platform/xbase/session.h"

#include <filesystem>

namespace tarnok::document {

// `vgaboma31` when `outside`, else `vgplan31`, opened under `vgplan` in place of whichever
// was open there (its file name in any case); none when the folder lacks it. The selected
// table stays selected.
xbase::table* open_risk_library(xbase::session& s, const std::filesystem::path& folder,
                                bool outside, const xbase::open_options& options = {});
// The same for the link table: `vgaboma32` or `vgplan32` under `vgplan32`.
xbase::table* open_risk_links(xbase::session& s, const std::filesystem::path& folder, bool outside,
                              const xbase::open_options& options = {});
// The outside library counts as present when its risk table is in the folder.
bool outside_library_present(const std::filesystem::path& folder);

} // namespace tarnok::document
