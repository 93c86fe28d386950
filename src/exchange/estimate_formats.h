#pragma once
// The estimate readers and writers of this library entered in the document's table of
// file formats under the names the open and the save-as dispatch: `exp_cuf` (CUF, ADM),
// `imp_d83`, `exp_d84` and `imp_ravendul` (ZNP, CSV). The window registers them.

#include "exchange/bill_reader.h"
#include "exchange/estimate_frame.h"

#include <functional>

namespace tarnok {

class calc_interface;

namespace estimates {

struct estimate_formats_setup
{
    // Asked at every call, so that a changed INI file or user setting counts.
    std::function<estimate_settings()> settings;
    std::function<bill_context(backup_host&)> bills;
    // `frmbestek.after_calc`: a step the opening window runs once its engine is made.
    std::function<void(backup_host&, std::function<bool(calc_interface&)>)> after_calc;
};

void register_estimate_formats(estimate_formats_setup setup);

} // namespace estimates
} // namespace tarnok
