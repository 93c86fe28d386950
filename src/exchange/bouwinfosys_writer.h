#pragma once
// `exp_bouwinfosys`: the estimate of the document window written as "|"-separated
// fixed-width records for BouwInfosys or, with the AccountView flag, for AccountView (the
// two differ only in the work kind of build-up records and in the title). Written under the
// chosen folder and stem with ".txt", through the writer frame. A composite element of the
// master data is written out into its components.

#include "exchange/estimate_frame.h"

#include <filesystem>

namespace tarnok {

class backup_host;

namespace estimates {

// True when the file was written. A number wider than its field stops the export with a
// message naming item and field, and nothing is written. A composite element that
// contains itself is written out once per chain and named in a closing message.
bool exp_bouwinfosys(backup_host& window, const estimate_settings& settings,
                     const std::filesystem::path& chosen, bool accountview);

} // namespace estimates
} // namespace tarnok
