#pragma once
// The grid's inputs that keys and clicks of a document window reach: the rich-text line
// input of the text column, the cell input of the other columns, the step to the next
// editable column, and the caret's moves and text selection. The grid's typing and caret
// fill it; until then the window's own moves the current line through the screen
// manager and types nothing.

#include <string>

namespace tarnok {

class grid_input
{
public:
    virtual ~grid_input() = default;
    // `scm.invoer`: a key into the text column's line.
    virtual void scm_invoer(int key) = 0;
    // `scm.invoer` of a whole text (plain or rich) at the caret, as a paste puts it.
    virtual void scm_invoer_text(const std::string& text) = 0;
    // `sheet.invoer`: a key into the cell being entered; false when it was refused.
    virtual bool sheet_invoer(int key) = 0;
    // `sheet.volgendekolom`: 1 next, -1 previous editable column, 2 and -2 the same column
    // on the line below or above.
    virtual void volgendekolom(int step) = 0;
    // `cursor.verplaatscursor`: a caret move by key code and shift state.
    virtual void verplaatscursor(int code, int shift) = 0;
    // `cursor.verplaatsen`: the caret to the screen line at pixel row y (and column x).
    virtual void verplaatsen(int y, int x) = 0;
    // `cursor.selecteren`: 0 start a mouse selection, 1 clear, 2 extend to (y, x),
    // 3 extend by a key code.
    virtual void selecteren(int mode, int code = 0, int y = 0, int x = 0) = 0;
};

} // namespace tarnok
