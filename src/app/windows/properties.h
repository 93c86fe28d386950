#pragma once
// `documenteigenschappen`: the properties window of a file, owned by the active window.

#include <string_view>

namespace tarnok {

// Shows the window without waiting; reports nothing, also not for a missing file.
void documenteigenschappen(std::string_view path);

} // namespace tarnok
