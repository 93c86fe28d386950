#pragma once
// The element dropped on the element window from the explorer: a tree node's tag is the
// calculation set written 6 wide followed by the number. The explorer's tree and search
// list are the drag sources themselves, so the drop reads the control that dragged.

#include "masterdata/element_rules.h"
#include "masterdata/explorer_drag_source.h"

#include <optional>

namespace tarnok {

// The element a drag carries; none when the explorer does not show the element table.
std::optional<element_key_parts> dragged_element(const explorer_drag_source& source);

} // namespace tarnok
