/*
 * Starts a Qt drag from a widget, waits in exec until it ends and answers the action carried out.
 */
#include "platform/treeview/drag.h"

#include <QDrag>
#include <QMimeData>
#include <QWidget>

namespace treeview {

Qt::DropAction run_drag(QWidget& source, const QPixmap& cursor, QMimeData* data)
{
    auto* drag = new QDrag(&source);
    // QDrag takes ownership of the data and does not start without any.
    drag->setMimeData(data ? data : new QMimeData);
    if (!cursor.isNull()) {
        drag->setDragCursor(cursor, Qt::CopyAction);
        drag->setDragCursor(cursor, Qt::MoveAction);
    }
    return drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

} // namespace treeview
