#pragma once
// `exp_4ps`: the estimate of the document window written as ";"-separated lines for the
// 4PS package: a "P" line per item and heading, a "T" line per tariff or element line of
// an item's build-up, and "end". Written under exactly the chosen name, through the writer
// frame.

#include "exchange/estimate_frame.h"

#include <filesystem>

namespace tarnok {

class backup_host;

namespace estimates {

// True when the file was written. A quantity that does not fit 8 characters with 2
// decimals stops the export with a message naming the item, and nothing is written.
bool exp_4ps(backup_host& window, const std::filesystem::path& chosen);

} // namespace estimates
} // namespace tarnok
