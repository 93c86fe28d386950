#pragma once
// `lstzoeken`, the list of the explorer's search results: a mouse move with the left
// button (or the right one on the catalogue) empties the drag text between document
// windows and drags the list with the explorer's drag cursor, so that the document's drop
// reads the chosen result from it.

#include "masterdata/explorer_drag_source.h"

#include <QListWidget>
#include <QPixmap>

#include <functional>
#include <string>
#include <vector>

namespace tarnok {

// Also what the element window reads of a dragged result: its first selected row.
class lstzoeken : public QListWidget, public explorer_drag_source
{
    Q_OBJECT

public:
    explicit lstzoeken(QWidget* parent = nullptr);

    std::string currentalias;
    QPixmap drag_cursor;
    // Empties `oapp.global.dragdata`; set by the host.
    std::function<void()> clear_dragdata;
    // Runs the drag; the host may replace it (tests record it).
    std::function<void()> start_drag;

    // The rule of the mouse move: whether these held buttons start a drag.
    bool drags_with(Qt::MouseButtons buttons) const;

    // A result row: the first two columns shown (the first in `width` characters), the
    // others kept hidden.
    void add_result(const std::vector<std::string>& columns, int width);
    // Column `c` (1-based) of row `r` (0-based); empty when absent.
    std::string column(int r, int c) const;
    // Of the current row.
    std::string column(int c) const { return column(currentRow(), c); }

    std::string source_alias() const override { return currentalias; }
    bool dragging_node() const override { return false; }
    std::string node_tag() const override { return {}; }
    std::string node_level() const override { return {}; }
    // Columns 3 (number), 4 (calculation set) and 5 (level) of the first selected row.
    std::string result_number() const override;
    double result_set() const override;
    std::string result_level() const override;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace tarnok
