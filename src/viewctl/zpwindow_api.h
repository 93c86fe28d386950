#pragma once
// The view control as its host sees it: the interface both control libraries (the
// edit build `zpedit` and the viewer build `zpviewer`) implement, and the C entry
// points the host resolves after loading one of them. Header only: the host includes
// it and never links a control library.
//
// The control is a child widget with a device context over its own image (`hdc`);
// whatever is drawn there shows at the next repaint. Events go to one sink and pass
// their arguments by reference; the control reads the key code and the drag effect
// back after the handler returns. Every member runs on the user-interface thread.

#include "platform/gdi/device_context.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class QMimeData;
class QWidget;

namespace viewctl {

// Raised to the host; the defaults do nothing.
class zpwindow_events
{
public:
    virtual ~zpwindow_events() = default;
    virtual void DblClick() {}
    virtual void KeyPress(short& nKeyCode, short& nShiftAltCtrl) {}
    virtual void MouseDown(short& nButton, short& nShift, float& nXCoord, float& nYCoord) {}
    virtual void MouseMove(short& nButton, short& nShift, float& nXCoord, float& nYCoord) {}
    virtual void MouseUp(short& nButton, short& nShift, float& nXCoord, float& nYCoord) {}
    // Only the viewer build raises it.
    virtual void MouseWheel(short& nDirection, short& nShift, float& nXCoord, float& nYCoord) {}
    virtual void Paint() {}
    virtual void Resize() {}
    virtual void RightClick() {}
    virtual void GotFocus() {}
    virtual void LostFocus() {}
    // nEffect: the allowed drop effects (1 copy, 2 move, 4 link).
    virtual void OLEStartDrag(QMimeData*& oDataObject, long& nEffect) {}
    virtual void OLEDragOver2(QMimeData*& oDataObject, long& nEffect, short& nButton,
                              short& nShift, float& nXCoord, float& nYCoord, short& nState)
    {
    }
    virtual void OLEDragDrop2(QMimeData*& oDataObject, long& nEffect, short& nButton,
                              short& nShift, float& nXCoord, float& nYCoord)
    {
    }
};

// The saved properties: 32-bit, 16-bit, currency (value times 10,000), logical, text.
using property_value = std::variant<std::int32_t, std::int16_t, std::int64_t, bool, std::string>;
using property_bag = std::vector<std::pair<std::string, property_value>>;

class zpwindow_edit;

class zpwindow
{
public:
    virtual ~zpwindow() = default;

    // The control's widget, a child of the parent it was made for; it dies with it.
    virtual QWidget* widget() = 0;
    virtual void set_events(zpwindow_events* sink) = 0;
    // Told the persisted name of a property whose value was set ("BackColor", …).
    virtual void set_property_changed(void (*notify)(void* context, const char* name),
                                      void* context) = 0;

    virtual std::uintptr_t hWnd() const = 0;
    // The context the grid draws into for the control's whole life.
    virtual gdi::device_context* hdc() = 0;
    // The extra members of the edit build; nullptr in the viewer build.
    virtual zpwindow_edit* edit() = 0;

    // Writes the state icons into the temp folder; existing files are left alone.
    virtual void InitIcons() = 0;
    // Copies the picture's pixels at its natural size to (x, y).
    virtual void SetPicture(const QImage& picture, float x, float y) = 0;
    // Invalidates and repaints the whole window now, which raises Paint.
    virtual void RePaint() = 0;
    virtual void OleDrag() = 0;
    virtual void StartDrag() = 0;
    // In the control's own font, whatever is selected into hdc; 0 when measuring fails.
    virtual float TextWidth(const std::string& text) = 0;
    virtual float TextHeight(const std::string& text) = 0;

    // Windows colour numbers (0x00BBGGRR; 0x80000000 plus an index for a system colour).
    virtual std::int32_t BackColor() const = 0;
    virtual void setBackColor(std::int32_t colour) = 0;
    virtual std::int32_t ForeColor() const = 0;
    virtual void setForeColor(std::int32_t colour) = 0;
    virtual short DrawMode() const = 0;
    virtual void setDrawMode(short mode) = 0;
    virtual short DrawStyle() const = 0;
    virtual void setDrawStyle(short style) = 0;
    virtual short DrawWidth() const = 0;
    virtual void setDrawWidth(short width) = 0;
    virtual std::string FontName() const = 0;
    virtual void setFontName(const std::string& name) = 0;
    virtual float FontSize() const = 0;
    virtual void setFontSize(float points) = 0;
    virtual bool FontBold() const = 0;
    virtual void setFontBold(bool on) = 0;
    virtual bool FontItalic() const = 0;
    virtual void setFontItalic(bool on) = 0;
    virtual bool FontUnderline() const = 0;
    virtual void setFontUnderline(bool on) = 0;
    virtual bool AutoRedraw() const = 0;
    virtual void setAutoRedraw(bool on) = 0;
    virtual short BackStyle() const = 0;
    virtual void setBackStyle(short style) = 0;
    // The position of the last mouse move, 0 before any.
    virtual short MouseX() const = 0;
    virtual short MouseY() const = 0;

    // The ten saved properties in their order; a load keeps what the bag lacks.
    virtual void save_state(property_bag& bag) const = 0;
    virtual void load_state(const property_bag& bag) = 0;

    // The caret: w x h pixels drawn over the image at each repaint, never into it.
    virtual void create_caret(int w, int h) = 0;
    virtual void set_caret_pos(int x, int y) = 0;
    virtual void show_caret() = 0;
    virtual void hide_caret() = 0;
    virtual void destroy_caret() = 0;
};

class zpwindow_edit
{
public:
    virtual ~zpwindow_edit() = default;
    // Moves the rectangle's pixels by the amounts; the uncovered band is filled with
    // BackColor and Paint is raised for it at once. hWnd is not used.
    virtual void Scroll(std::int32_t& hWnd, std::int32_t& XAmount, std::int32_t& YAmount,
                        std::int32_t& X1, std::int32_t& Y1, std::int32_t& X2,
                        std::int32_t& Y2) = 0;
    virtual gdi::device_context* picedithdc() = 0;
};

// The entry points each library exports with C linkage.
inline constexpr int abi_version = 1;
using abi_function = int (*)();                                  // "zp_abi"
using create_window_function = zpwindow* (*)(QWidget* parent);   // "zp_create_window"
using create_container_function = QWidget* (*)(QWidget* parent); // "zp_create_container"
// "DllRegisterServer", "DllUnregisterServer": 0 on success.
using register_function = long (*)();

// Class ids.
inline constexpr std::string_view zpedit_class_id = "{E826F89E-918E-4820-8875-4DEA1BF48987}";
inline constexpr std::string_view zpviewer_class_id = "{44C576EE-B8E4-4A0D-9EA2-95A665B45460}";

} // namespace viewctl
