#include "explorer/lstzoeken.h"

#include "explorer/explorer_drag.h"

#include <QMouseEvent>

namespace tarnok {

lstzoeken::lstzoeken(QWidget* parent) : QListWidget(parent)
{
    start_drag = [this] { run_explorer_drag(*this, drag_cursor); };
}

bool lstzoeken::drags_with(Qt::MouseButtons buttons) const
{
    return (buttons & Qt::LeftButton) || ((buttons & Qt::RightButton) && currentalias == "CAT");
}

void lstzoeken::mouseMoveEvent(QMouseEvent* event)
{
    if (!drags_with(event->buttons())) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    if (clear_dragdata) clear_dragdata();
    if (start_drag) start_drag();
}

} // namespace tarnok
