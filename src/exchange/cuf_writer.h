#pragma once
// `exp_cuf`: the estimate of the document window written as a CUF 4.003 XML file for
// packages that read CUF, plain (items in a row) or grouped (items in nested `BUNDELING`
// elements under their headings). Written under the chosen folder and stem with ".xml",
// through the writer frame. INI switches: `[calc] cufplus` = 1 adds work description and
// settlement code, `[module] ommerstaal` = "1" takes text and unit of a build-up line from
// the document's tariff list.

#include "exchange/estimate_frame.h"

#include <filesystem>

namespace tarnok {

class backup_host;

namespace estimates {

// True when the file was written. A grouped export of an item without an enclosing
// heading is refused with a message and writes nothing; an earlier file stays.
bool exp_cuf(backup_host& window, const estimate_settings& settings,
             const std::filesystem::path& chosen, bool grouped);

} // namespace estimates
} // namespace tarnok
