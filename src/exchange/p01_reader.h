#pragma once
// `imp_lorvikp01`: a Lorvik P01 estimate (tagged records, blank-separated values) read into
// the new estimate of the window that opens it: items, their build-up lines, and the
// package's tariffs, which go into the document's tariff list.

#include "exchange/imported_estimate.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnok::estimates {

// `LeesVelden`: the fields of a value line. Blanks separate them; a quoted stretch holds
// blanks and loses its quotes, and an unterminated one runs to the end of the line. At
// most 60 fields.
std::vector<std::string> lees_velden(const std::string& line);

std::optional<estimate_engine_steps> imp_lorvikp01(const estimate_context& c,
                                                   document_host& window, tarnok::locals& l,
                                                   const std::string& file);

} // namespace tarnok::estimates
