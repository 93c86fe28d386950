#pragma once
// The progress window that `progress` drives through the current prompter.

#include "platform/widgets/progress_window.h"

namespace tarnok {

// The progress window of the running program (class `voortgang`).
using voortgang = ui::progress_window;

} // namespace tarnok
