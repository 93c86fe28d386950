#pragma once
// What the content operations call of their document window (`frmbestek`, which
// implements it; tests implement it with a recording double): its undo journal, its
// administration, the ERP switch, and the repaint after a change. Nothing here
// includes a window header.

#include "document/admi.h"
#include "document/undo_interface.h"

namespace tarnok {

class content_window
{
public:
    virtual ~content_window() = default;

    virtual undo_interface& getundo() = 0;
    virtual admi& getadmi() = 0;
    // `oapp.global.issap`: the company-unit field of items is kept.
    virtual bool issap() const { return false; }
    // The window redrawn from its current record, the scroll bar following it and the
    // caret placed; nothing in a window that draws nothing.
    virtual void mypaint() {}
};

} // namespace tarnok
