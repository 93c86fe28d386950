#include "grid/zpwindow.h"
#include "platform/ui/clipboard/drag.h"

#include <QWidget>

namespace tarnok {

zpwindow::zpwindow(document_window& window, viewctl::zpwindow& control)
    : window_(window), control_(control)
{
    control_.set_events(this);
}

zpwindow::~zpwindow()
{
    control_.set_events(nullptr);
}

// An accented letter arrives as one code, its plain vowel never before it: nothing is
// taken back, so a vowel typed before its accented form stays ("ideeën").
void zpwindow::KeyPress(short& nKeyCode, short& nShiftAltCtrl)
{
    if (window_.isshortcut(nKeyCode, nShiftAltCtrl)) {
        shortcut = nKeyCode;
        return;
    }
    if (nKeyCode == shortcut) {
        shortcut = 0;
        return;
    }
    shortcut = 0;
    window_.keypress(nKeyCode, nShiftAltCtrl);
}

void zpwindow::MouseDown(short& nButton, short& nShift, float& nXCoord, float& nYCoord)
{
    window_.mousedown(nButton, nShift, nXCoord, nYCoord);
}

void zpwindow::MouseMove(short& nButton, short& nShift, float& nXCoord, float& nYCoord)
{
    window_.mousemove(nButton, nShift, nXCoord, nYCoord);
}

void zpwindow::MouseUp(short& nButton, short& nShift, float& nXCoord, float& nYCoord)
{
    window_.mouseup(nButton, nShift, nXCoord, nYCoord);
}

void zpwindow::RightClick()
{
    window_.rightclick();
}

void zpwindow::DblClick()
{
    window_.dblclick();
}

void zpwindow::Paint()
{
    if (window_.ignoreonpaint || !window_.has_locals() || !window_.has_table()) return;
    // Paints raised by the drawing itself are passed over.
    struct guard
    {
        document_window& w;
        ~guard() { w.ignoreonpaint = false; }
    } g{window_};
    window_.ignoreonpaint = true;
    if (window_.schermkopie) {
        window_.bitmapterugzetten();
    } else {
        window_.afdrukken();
        window_.kopafdrukken();
    }
}

void zpwindow::GotFocus()
{
    window_.select_table();
    if (window_.islostfocus) window_.zetcursor();
    window_.islostfocus = false;
}

void zpwindow::LostFocus()
{
    // Twice: a caret shown twice needs two hides.
    window_.wiscursor();
    window_.wiscursor();
    window_.islostfocus = true;
}

void zpwindow::OLEStartDrag(QMimeData*& oDataObject, long& nEffect)
{
    oDataObject = window_.drag_data();
    nEffect = 2;
}

void zpwindow::OLEDragOver2(QMimeData*& oDataObject, long& nEffect, short&, short&, float& nXCoord,
                            float& nYCoord, short& nState)
{
    // Only the program's own drags are droppable; they are always moves.
    const bool own = ui::drag::lines_of(oDataObject) || ui::drag::explorer_of(oDataObject);
    nEffect = own ? 2 : 0;
    if (own) window_.dragover(oDataObject, nXCoord, nYCoord, nState);
}

void zpwindow::OLEDragDrop2(QMimeData*& oDataObject, long&, short&, short&, float& nXCoord,
                            float& nYCoord)
{
    window_.dragdrop(oDataObject, nXCoord, nYCoord);
}

zptooltip::zptooltip(QWidget* container) : container_(container)
{
    if (container_) container_->setVisible(false);
}

} // namespace tarnok
