#pragma once
// A stand-alone tender schedule (ZSU or ZSX) read for the prices it carries: into a fresh
// copy of the empty tender-schedule template at `working` (path without extension), kept
// to its settings records and the rows without a key, open under the stem afterwards.

#include "rawexchange/exchange_context.h"

#include <filesystem>

namespace tarnok::raw {

// False when the reader refused the file; the copy is left for the caller to remove.
bool read_tender_schedule(exchange_context& ctx, const std::filesystem::path& file,
                          const std::filesystem::path& working,
                          const std::filesystem::path& program_folder);

} // namespace tarnok::raw
