#pragma once
// `progress`: the one progress window that every long operation drives.

#include "platform/ui/progress_window.h"

#include <string_view>

namespace tarnok {

// The progress window of the running program (class `voortgang`).
using voortgang = ui::progress_window;

// Opens the window with `total` and `title` on the first call, moves the bar on the
// following ones (they change neither maximum nor title) and closes it when `done`
// reaches `total`; by custom the closing call passes 1 and 1.
void progress(double done, double total, std::string_view title = {});

// The global settings' `geenprogress`: while set, progress shows nothing.
void set_geenprogress(bool on);
bool geenprogress();

} // namespace tarnok
