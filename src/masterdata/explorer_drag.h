#pragma once
// What the element window reads of the explorer when an element is dropped on it: the
// table the explorer shows, and either the dragged node of its element tree (its tag: the
// calculation set written 6 wide followed by the number; and its level) or the first
// selected row of its search result (number, set and level). The explorer implements it;
// until it does, tests drag from a stand-in.

#include "masterdata/element_rules.h"

#include <optional>
#include <string>

namespace tarnok {

class explorer_drag_source
{
public:
    virtual ~explorer_drag_source() = default;

    virtual std::string currentalias() const = 0;
    // True when a tree node is dragged, false for a result row.
    virtual bool dragging_node() const = 0;
    virtual std::string node_tag() const = 0;
    virtual std::string node_level() const = 0;
    virtual std::string result_number() const = 0;
    virtual double result_set() const = 0;
    virtual std::string result_level() const = 0;
};

// The element a drag carries; none when the explorer does not show the element table.
std::optional<element_key_parts> dragged_element(const explorer_drag_source& source);

} // namespace tarnok
