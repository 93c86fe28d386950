#pragma once
// The host classes of the view control on a document window. `zpwindow` holds the
// control and turns its events into calls of the window's handlers, swallowing the
// repeat of a key that ran a menu shortcut; `zptooltip` holds
// the member-less container (the tooltip window, and as `zpcontrol` the holder of an
// in-place cell editor).

#include "grid/document_window.h"
#include "viewctl/zpwindow_api.h"

#include <string>

class QWidget;

namespace tarnok {

class zpwindow : public viewctl::zpwindow_events
{
public:
    // Becomes the control's event sink for as long as it lives.
    zpwindow(document_window& window, viewctl::zpwindow& control);
    ~zpwindow() override;
    zpwindow(const zpwindow&) = delete;
    zpwindow& operator=(const zpwindow&) = delete;

    viewctl::zpwindow& control() const noexcept { return control_; }

    // Key code of the last key that ran a menu shortcut; the same code arriving next
    // is swallowed once.
    short shortcut = 0;
    // The cursor shown while something is dragged from the control.
    std::string dragicon = "dragmove.cur";

    void KeyPress(short& nKeyCode, short& nShiftAltCtrl) override;
    void MouseDown(short& nButton, short& nShift, float& nXCoord, float& nYCoord) override;
    void MouseMove(short& nButton, short& nShift, float& nXCoord, float& nYCoord) override;
    void MouseUp(short& nButton, short& nShift, float& nXCoord, float& nYCoord) override;
    void RightClick() override;
    void DblClick() override;
    void Paint() override;
    void GotFocus() override;
    void LostFocus() override;
    // The window takes the wheel from its own wheel events.
    void MouseWheel(short&, short&, float&, float&) override {}
    void OLEStartDrag(QMimeData*& oDataObject, long& nEffect) override;
    void OLEDragOver2(QMimeData*& oDataObject, long& nEffect, short& nButton, short& nShift,
                      float& nXCoord, float& nYCoord, short& nState) override;
    void OLEDragDrop2(QMimeData*& oDataObject, long& nEffect, short& nButton, short& nShift,
                      float& nXCoord, float& nYCoord) override;

private:
    document_window& window_;
    viewctl::zpwindow& control_;
};

// The invisible container; it handles no events.
class zptooltip
{
public:
    explicit zptooltip(QWidget* container);
    QWidget* widget() const noexcept { return container_; }

private:
    QWidget* container_;
};

} // namespace tarnok
