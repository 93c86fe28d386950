#pragma once
// `exp_primaplan`: the estimate of the document window written as an MPX 4.0 planning
// file: every tariff or element of the build-up a resource with its rate, every item and
// heading a task in item order, every build-up line an assignment of its resource to its
// item's task. Written under the chosen folder with the chosen file name in lower case,
// through the writer frame.

#include "exchange/estimate_frame.h"

#include <filesystem>

namespace tarnok {

class backup_host;

namespace estimates {

// True when the file was written.
bool exp_primaplan(backup_host& window, const std::filesystem::path& chosen);

} // namespace estimates
} // namespace tarnok
