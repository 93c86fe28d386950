#pragma once
// `exp_qem`: the document's tariff list (part 80) written for the QEM customer as one
// tab-separated line per tariff with the quantity the build-up uses and its price,
// followed by the surcharge lines of qemtoeslagen.txt in the data folder. Written under
// the chosen folder and stem with ".csv", through the writer frame, without progress.

#include <filesystem>

namespace tarnok {

class backup_host;

namespace estimates {

// True when the file was written.
bool exp_qem(backup_host& window, const std::filesystem::path& chosen);

} // namespace estimates
} // namespace tarnok
