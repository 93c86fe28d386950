/*
 * Starts a drag from an explorer control, with the control's object name in UTF-8 as its only
 * data.
 */
#include "explorer/explorer_drag.h"

#include "platform/treeview/drag.h"

#include <QMimeData>
#include <QWidget>

namespace tarnok {

QMimeData* explorer_drag_data(const QWidget& source)
{
    auto* data = new QMimeData;
    data->setData(explorer_drag_format, source.objectName().toUtf8());
    return data;
}

void run_explorer_drag(QWidget& source, const QPixmap& cursor)
{
    treeview::run_drag(source, cursor, explorer_drag_data(source));
}

} // namespace tarnok
