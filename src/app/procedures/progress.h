#pragma once
// `progress`: the one progress window that every long operation drives, through the
// current prompter; its window is `voortgang` (app/windows/voortgang.h).

#include <string_view>

namespace tarnok {

// Opens the window with `total` and `title` on the first call, moves the bar on the
// following ones (they change neither maximum nor title) and closes it when `done`
// reaches `total`; by custom the closing call passes 1 and 1.
void progress(double done, double total, std::string_view title = {});

// The global settings' `geenprogress`: while set, progress shows nothing.
void set_geenprogress(bool on);
bool geenprogress();

} // namespace tarnok
