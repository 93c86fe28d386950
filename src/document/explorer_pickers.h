#pragma once
// The explorer's two modal pickers as other screens call them, with the explorer's
// parameter texts: `catalogusmodal` ("xx", source, start value[, calculation set]) and
// `catalogusmodaltree` (display text, mode). Each hands back the chosen code as text, an
// empty text when the user cancelled. The explorer installs them when the program starts;
// without it (a window made alone, tests) both answer as cancelled.

#include <functional>
#include <string>
#include <vector>

namespace tarnok {

using explorer_picker = std::function<std::string(const std::vector<std::string>&)>;

std::string catalogusmodal(const std::vector<std::string>& params);
std::string catalogusmodaltree(const std::vector<std::string>& params);
// Installs both (empty: cancelled again).
void set_explorer_pickers(explorer_picker modal, explorer_picker tree);

} // namespace tarnok
