#pragma once
// A node dragged from the explorer: the alias of the table it comes from, its text
// ("code  text") and the explorer's list it was dragged from, as a master-data window's drop
// reads them.

#include "masterdata/explorer_drag_source.h"

#include <string>
#include <utility>

class dragged_explorer_node : public tarnok::explorer_drag_source
{
public:
    dragged_explorer_node(std::string alias, std::string text, std::string list = {})
        : alias_(std::move(alias)), text_(std::move(text)), list_(std::move(list))
    {
    }
    std::string source_alias() const override { return alias_; }
    bool dragging_node() const override { return true; }
    std::string node_tag() const override { return {}; }
    std::string dragged_text() const override { return text_; }
    std::string source_list_text() const override { return list_; }
    std::string node_level() const override { return {}; }
    std::string result_number() const override { return {}; }
    double result_set() const override { return 0; }
    std::string result_level() const override { return {}; }

private:
    std::string alias_, text_, list_;
};
