#pragma once
// The document window's two scroll bars over the window's bar states
// (`document_window::vscroll`, `hscroll`). The vertical bar maps rows to positions
// (a row's position is the number of rows before it from the first row of part "05",
// in the table's order and filter) and moves the current record; while its thumb is
// dragged it shows the part-name tooltip. The horizontal bar shifts the grid.
//
// Assigning a value through `set_value` raises `change`, as the platform control does;
// `inchange` keeps `change` and `zetpositie` from re-entering each other.

#include "grid/document_window.h"

#include <string>

class QLabel;

namespace xbase {
class table;
}

namespace tarnok {

class locals;
class sheet;
class schermmanager;

class scrollbarv
{
public:
    scrollbarv(document_window& window, sheet& grid, schermmanager& scm);

    bool continuousscroll = false;
    long realmax = 100;
    long oldvalue = 0;
    bool inchange = false;
    bool nostartedit = false;

    int min() const { return window_.vscroll.min; }
    void set_min(int v) { window_.vscroll.min = v; }
    int max() const { return window_.vscroll.max; }
    void set_max(int v) { window_.vscroll.max = v; }
    int value() const { return window_.vscroll.value; }
    // A new value raises `change`.
    void set_value(int v);

    // Sets the bar to the current record.
    void zetpositie();
    // Moves the current record to the bar's value.
    void change();
    // The control's notifications: the thumb-track notification (1000007, 5, position)
    // shows the tooltip while `continuousscroll` is off.
    void wmreflectcommand(long code, long wparam, long lparam);
    // The thumb released where the drag began: no change follows, so the tooltip goes and
    // painting resumes here.
    void thumb_released();
    bool canfocus() const { return true; }

    // The tooltip's text (one line, or two joined by a carriage return) for the current
    // row of the document table.
    static std::string tooltiptekst(xbase::table& t, const locals& l);

private:
    static long rows_before(xbase::table& t);
    static long rows_from(xbase::table& t);
    void hide_tooltip();
    QLabel* label() const;

    document_window& window_;
    sheet& sheet_;
    schermmanager& scm_;
};

class scrollbarh
{
public:
    scrollbarh(document_window& window, sheet& grid, schermmanager& scm);

    bool continuousscroll = false;
    int min() const { return window_.hscroll.min; }
    int max() const { return window_.hscroll.max; }
    int value() const { return window_.hscroll.value; }
    // A new value raises `change`.
    void set_value(int v);
    // Shifts the grid to the value: headers, window and current line drawn again.
    void change();

private:
    document_window& window_;
    sheet& sheet_;
    schermmanager& scm_;
};

} // namespace tarnok
