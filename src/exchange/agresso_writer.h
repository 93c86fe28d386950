#pragma once
// `exp_rvld`: the build-up lines of the estimate of the document window written as
// 106-character records for the RVLD customer's Agresso system, each tagged with the
// project code of settings record "03000026". Written under the chosen folder and stem
// with ".txt", through the writer frame.

#include "exchange/estimate_frame.h"

#include <filesystem>

namespace tarnok {

class backup_host;

namespace estimates {

// True when the file was written. A quantity or price wider than its field stops the
// export with a message naming item and field, and nothing is written.
bool exp_rvld(backup_host& window, const estimate_settings& settings,
              const std::filesystem::path& chosen);

} // namespace estimates
} // namespace tarnok
