#pragma once
// `exp_tarievencvs`: after a save of the document, one ";"-separated line per tariff or
// element line of the build-up, with its item, written into a new file "calc" + date and
// time to the second + ".cvs" in the folder `tarievencvsdirectory`, which another system
// collects. It shows no progress and asks nothing.

#include "exchange/estimate_frame.h"

namespace tarnok {

class backup_host;

namespace estimates {

// True when the file was written. The file is created anew, never over another: when the
// second's name is taken, "-1", "-2", ... goes before ".cvs". A folder that cannot be
// written gives a notice in the status bar and false; the save that called it stands.
bool exp_tarievencvs(backup_host& window, const estimate_settings& settings);

} // namespace estimates
} // namespace tarnok
