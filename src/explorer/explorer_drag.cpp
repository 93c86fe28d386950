#include "explorer/explorer_drag.h"

#include "platform/treeview/drag.h"

#include <QMimeData>
#include <QWidget>

namespace tarnok {

void run_explorer_drag(QWidget& source, const QPixmap& cursor)
{
    auto* data = new QMimeData;
    data->setData(explorer_drag_format, source.objectName().toUtf8());
    treeview::run_drag(source, cursor, data);
}

} // namespace tarnok
