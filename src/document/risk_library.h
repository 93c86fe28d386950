#pragma once
// The safety-and-health risk library of the data folder, which the explorer's tree, search,
// info pane and the document's drop all read under the alias `vgplan`.

#include "platform/xbase/session.h"

#include <filesystem>

namespace tarnok::document {

// `vgaboma31` when `outside`, else `vgplan31`, opened under `vgplan` in place of whichever
// was open there (its file name in any case); none when the folder lacks it. The selected
// table stays selected.
xbase::table* open_risk_library(xbase::session& s, const std::filesystem::path& folder,
                                bool outside);

} // namespace tarnok::document
