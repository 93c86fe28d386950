#pragma once
// The estimate readers and writers of this library entered in the document's table of
// file formats under the names the open and the save-as dispatch: `exp_cuf` (CUF, ADM),
// `imp_d83` and `exp_d84`. The window registers them with the settings of the moment.

#include "exchange/estimate_frame.h"

#include <functional>

namespace tarnok::estimates {

// `settings` is asked at every call, so that a changed INI file or user setting counts.
void register_estimate_formats(std::function<estimate_settings()> settings);

} // namespace tarnok::estimates
