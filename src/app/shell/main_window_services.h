#pragma once
// The application object's services for the main window and its document windows: the
// placement at start and end, the two status-bar panels, activating and closing document
// windows, the explorer entry and the safety-and-health master data.

#include <string>
#include <string_view>

namespace tarnok {

class application;

// At start the main window is maximised; the stored placement is not applied.
void readscreenposition(application& app);
// At the end: a normal or maximised main window stores its state ("screenwindowstate" 0 or
// 2), a normal one also "screentop", "screenleft", "screenheight", "screenwidth"; a
// minimised one stores nothing.
void setscreenposition(application& app);

// The position panel's text (empty for none), the icon panel shown without a border.
// Nothing while the status bar does not exist.
void statusbarzetplaatstekst(std::string_view text);
// 2 the save icon, 1 the print icon, anything else none.
void statusbarzeticon(int icon);

// The first document window of that name, made normal when minimised, and activated.
void activatewindow(application& app, std::string_view name);
// Closes the active document window when its close query agrees (its close event).
void releasebestek(application& app);

// The explorer ("catalogus", window "_catalogus"): closed and opened again on the active
// document, with the start item when the document is in the calculation module; closed
// for good when no document is active; opened when it was not open.
void tooncatalogus(application& app, std::string_view start_item = {});

// Writes (true) or removes the marker "Aboma.raw" in `temp_folder` and opens frmvgplan3 on
// the outside library (true) or the own one.
void startstamvgplan(application& app, bool outside_library);
// The width of a vertical scroll bar (`which` 1) or the height of a horizontal one (any
// other value) in pixels, as the current style draws them.
int getscrollbarsize(int which);

} // namespace tarnok
