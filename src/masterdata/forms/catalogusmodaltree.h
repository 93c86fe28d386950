#pragma once
// `catalogusmodaltree`, the explorer's modal tree picker over a master table, as the
// look-up boxes call it: the explorer's picker (document/explorer_pickers.h), unless a
// test installs its own here.

#include <functional>
#include <string>

namespace tarnok {

// (display, source alias) -> for `tari` the calculation set written 6 wide followed by
// the element number, for other tables the number followed by blanks and the
// description; empty on cancel.
using catalogus_picker = std::function<std::string(const std::string&, const std::string&)>;

std::string catalogusmodaltree(const std::string& display, const std::string& alias);
// Installs the picker (empty: the explorer's picker again).
void set_catalogusmodaltree(catalogus_picker picker);

} // namespace tarnok
