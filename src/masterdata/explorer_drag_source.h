#pragma once
// What a drag from the explorer carries, as the master-data windows read it: the table the
// dragging control shows, and either its dragged tree node (tag, text and level) or its
// first selected search result (number, set and level).

#include <string>

namespace tarnok {

class explorer_drag_source
{
public:
    virtual ~explorer_drag_source() = default;

    // The control's `currentalias`.
    virtual std::string source_alias() const = 0;
    // True when a tree node is dragged, false for a result row.
    virtual bool dragging_node() const = 0;
    virtual std::string node_tag() const = 0;
    // The dragged node's text as the tree shows it; empty for a result row.
    virtual std::string dragged_text() const { return {}; }
    // What the explorer's list of sources shows ("RAW-Catalogus 2015"); empty when the
    // control is not the explorer's.
    virtual std::string source_list_text() const { return {}; }
    virtual std::string node_level() const = 0;
    virtual std::string result_number() const = 0;
    virtual double result_set() const = 0;
    virtual std::string result_level() const = 0;
};

} // namespace tarnok
