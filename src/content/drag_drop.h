#pragma once
// The drop of document lines (`OLEDragDrop`): a drag string names the source table and the
// group to take; the group's rows are copied, with every column, into the program's
// clipboard table `_rawcopytemp` and handed to the window's paste, which numbers, checks,
// inserts and records the undo step. The drop never moves lines and never touches the
// system clipboard.
//
// What callers rely on: whatever ends the drop (a refusal, a No, an empty group or a
// paste), the copy settings are back at their values from before it, the window's
// `copybinnenbestek` and `ispostenkopieren` are off, and the source's filter, order and
// current row are as they were. A source alias that names neither an open document
// window nor a reference document the explorer holds is ignored.

#include "content/clipboard_window.h"

#include <filesystem>
#include <string>

namespace tarnok {

// The drag string: "alias", "alias|group key" or "alias|group key|new key".
struct drag_string
{
    std::string alias;
    std::string group;
    std::string new_key;
};
drag_string parse_drag_string(const std::string& text);

// What the drop needs of its window besides the clipboard face.
class drop_window
{
public:
    virtual ~drop_window() = default;

    virtual clipboard_window& clipboard() = 0;
    // Whether the alias is a drag source: an open document window's table, or the
    // explorer's copy of a reference document ("BESTEK" and a number).
    virtual bool drag_source(const std::string& alias) = 0;
    // The caret to the line under the point (pixels of the view).
    virtual void verplaatsen(int y, int x) = 0;
    // Of `oapp.global`: the copy settings a drop overrides for its paste, and the build-up
    // lines unchecked in the explorer's info list.
    virtual bool& iscopyvastpostnr() = 0;
    virtual bool& iscopyvastbepalingnr() = 0;
    virtual std::string tarievennietgeselecteerd() const = 0;
    virtual void set_postenkopieren(bool on) = 0;
    virtual void set_copybinnenbestek(bool on) = 0;
    // The window's paste of `_rawcopytemp`, with the source alias and the new key.
    virtual bool paste(const std::string& source, const std::string& new_key) = 0;
    virtual void activate() {}
    virtual void busy(bool /*on*/) {}
    // The data folder with the template tables of the tender parts.
    virtual std::filesystem::path data_folder() const = 0;
    // `cntZoeken.bijwerken`: 0 keeps the open nodes, 2 rebuilds from the top level.
    virtual void refresh_structure(int /*action*/) {}
};

// `OLEDragDrop` with the drag string: `effect` 2 takes only the calculation lines of a
// dropped item; x and y are the drop point in pixels (0 and 0 with a new key). True when
// rows were pasted.
bool oledragdrop(drop_window& w, const std::string& text, int effect, int x, int y);

// The catalogue year of a document table from its type record (the first row in key
// order): 90, 95, 2000, 2005, 2010 or 2015.
int source_catalogue_year(xbase::table& source);

} // namespace tarnok
