#pragma once
// What the explorer's tree uses of the window that hosts it: the calculation set of a row
// of its source list, the drag button that the document's drop reads, the info pane, the
// window's modality, caption and busy pointer. A host without a source list answers set 0.

#include "platform/treeview/tree_view.h"

#include <optional>
#include <string>

namespace tarnok {

class tree_host
{
public:
    virtual ~tree_host() = default;
    // Column 3 of the source list at that row, when it holds a number; else 0.
    virtual double calcset_at(int /*index*/) const { return 0; }
    // The document file of a document source: column 3 of the source list at that row,
    // when it is a text.
    virtual std::optional<std::string> source_file(int /*index*/) const { return std::nullopt; }
    // 1 left, 2 right; the drop reads it.
    virtual void set_button(int /*button*/) {}
    virtual void zetinfo(treeview::node* /*n*/) {}
    virtual bool is_modal() const { return false; }
    // False on the safety-and-health master form, which takes no drags.
    virtual bool takes_drags() const { return true; }
    virtual void set_caption(const std::string& /*caption*/) {}
    // The text its list of sources shows; empty without one.
    virtual std::string source_list_text() const { return {}; }
    virtual void set_busy(bool /*busy*/) {}
};

} // namespace tarnok
