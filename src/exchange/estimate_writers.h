#pragma once
// The writers of other packages' estimate files entered in the document's table of file
// formats under the names the save-as dispatches: `exp_bouwinfosys` (BTX, and VTX for
// AccountView), `exp_4ps`, `exp_rvld` (ATX), `exp_primaplan` (CSX), `exp_qem`, and
// `exp_tarievencvs`, which the save runs afterwards. The window registers them.

#include "exchange/estimate_frame.h"

#include <functional>

namespace tarnok::estimates {

// `settings` is asked at every call, so that a changed setting counts.
void register_estimate_writers(std::function<estimate_settings()> settings);

inline const char* const estimate_writer_names[] = {
    "exp_bouwinfosys", "exp_4ps", "exp_rvld", "exp_primaplan", "exp_qem", "exp_tarievencvs"};

} // namespace tarnok::estimates
