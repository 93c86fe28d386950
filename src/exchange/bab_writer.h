#pragma once
// `exp_gwwbesteksadministratie`: the contract administration of the open document written
// into a KPD administration database (BAB), a copy of the template `export.bab` of the
// data folder: the items and headings, the weeks with the processed quantities per item
// and day, the billing periods, the extra claims, the revised prices, the header lines and
// the general settings. The copy replaces the target only when every table is written.

#include "exchange/kpd_write.h"

#include <string>

namespace tarnok {
class document_host;
class locals;
} // namespace tarnok

namespace tarnok::kpd {

// Writes the document of `window` (its table under the window's name, its administration
// table under the name followed by "admi") to `target`. False, after a message, when
// nothing was written. The document, its companions and their order stay as they were.
bool exp_gwwbesteksadministratie(const kpd_context& c, document_host& window,
                                 const tarnok::locals& l, const std::string& target);

} // namespace tarnok::kpd
