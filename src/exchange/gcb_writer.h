#pragma once
// `exp_gwwcalc`: the estimate of the open document written into a KPD estimate database
// (GCB), a copy of the template `export.gcb` of the data folder: items and headings with
// tender and cost prices, the build-up of each item from work packages and tariffs, the
// units and the tail costs. The copy replaces the target only when every table is written.

#include "exchange/kpd_write.h"

#include <string>

namespace tarnok {
class calc_interface;
class document_host;
class locals;
} // namespace tarnok

namespace tarnok::kpd {

// Writes the estimate of `window` (its table under the window's name) to `target`, the
// tariff prices and productions of the build-up lines from `calc`. False, after a message,
// when nothing was written.
bool exp_gwwcalc(const kpd_context& c, document_host& window, const tarnok::locals& l,
                 calc_interface& calc, const std::string& target);

} // namespace tarnok::kpd
