#pragma once
// `DragDrop` of the document window: what a drop onto the document view inserts. A drag
// string from a document window goes to the drop of lines; otherwise the explorer control
// it came from decides: catalogue main codes as new items, deficodes into an item, tariffs
// and elements as build-up lines, work packages, time norms, safety-and-health risks,
// inspection points, cost-split rows, or a copy of a reference document's content.
//
// What callers rely on: whatever the outcome, `oapp.global.dragdata` is empty and
// `noactivatecat` is off when the drop ends; every refusal leaves the document unchanged.

#include "content/bestek_content.h"
#include "content/drag_drop.h"
#include "document/calc_interface.h"
#include "document/explorer_source.h"
#include "document/master_data.h"

#include <optional>
#include <string>

namespace tarnok {

// What the explorer's drop needs of its window besides the drop of lines.
class explorer_drop_window
{
public:
    virtual ~explorer_drop_window() = default;

    virtual drop_window& lines() = 0;
    virtual bestek_content* content() = 0;
    virtual master_data& data() = 0;
    // `admi.bestekswijziging`: the administration records a contract variation.
    virtual bool bestekswijziging() = 0;
    // Of `oapp.global`.
    virtual std::string& dragdata() = 0;
    virtual bool& tarievenselectie() = 0;
    virtual std::string& tarievengeselecteerd() = 0;
    virtual bool iscopytariefaspost() const = 0;
    virtual bool verkennerlistview() const = 0;
    virtual void set_noactivatecat(bool on) = 0;
    // The line under the drop point made current with its part's layout and the text
    // column as input column.
    virtual void prepare_line() {}
    // The renumber question `frmomnummervraag` in its new-item form (1 insert, 2
    // overwrite, 3 or 0 cancel).
    virtual int omnummervraag(const std::string& question) = 0;
    // The screen lines refreshed (`scm.verversen`) and drawn.
    virtual void redraw() = 0;
    // The caret's top and height in pixels, and the text area's top and bottom
    // (`bestektop`, `bestekbottom`).
    virtual int caret_top() const { return 0; }
    virtual int line_height() const { return 15; }
    virtual std::pair<int, int> text_area() const { return {0, 600}; }
    // The caret put at that top, the screen drawn, the scroll bar placed and the caret
    // hidden.
    virtual void place_caret(int /*top*/) {}
};

// With `at` the drop point in window pixels (the ruler's height is taken off here);
// without it the explorer's OK at the caret's line.
void dragdrop(explorer_drop_window& w, explorer_source& source,
              std::optional<std::pair<int, int>> at = std::nullopt, int ruler_height = 0);

} // namespace tarnok
