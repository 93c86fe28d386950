#pragma once
// The start of a drag from a control: runs with the given cursor picture until the drop or
// the cancel; the drop finds the control as the drag's source.

#include <QPixmap>

class QMimeData;
class QWidget;

namespace treeview {

// Takes the data (a new empty one when none is given).
Qt::DropAction run_drag(QWidget& source, const QPixmap& cursor, QMimeData* data = nullptr);

} // namespace treeview
