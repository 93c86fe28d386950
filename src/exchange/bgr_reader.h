#pragma once
// `imp_lorvikbgr`: a Lorvik BGR estimate (fixed-width records) read into the new estimate
// of the window that opens it: items and headings, and the build-up lines of items it holds.

#include "exchange/imported_estimate.h"

#include <optional>
#include <string>

namespace tarnok::estimates {

std::optional<estimate_engine_steps> imp_lorvikbgr(const estimate_context& c,
                                                   document_host& window, tarnok::locals& l,
                                                   const std::string& file);

} // namespace tarnok::estimates
