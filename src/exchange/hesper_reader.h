#pragma once
// `imp_hesper`: a Hesper estimate table (DCR) read into the new estimate of the window
// that opens it. The table is a tree of rows: items at level 0, their elements and work
// packages below them. It is only read: opened read-only and shared, nothing made beside it.

#include "exchange/imported_estimate.h"

#include <optional>
#include <string>

namespace tarnok::estimates {

// Nothing, after "Dit bestand is geen leesbare begroting.", when the table cannot be
// opened or lacks a field the read needs; the document is then left as it was.
std::optional<estimate_engine_steps> imp_hesper(const estimate_context& c, document_host& window,
                                                tarnok::locals& l, const std::string& file);

} // namespace tarnok::estimates
