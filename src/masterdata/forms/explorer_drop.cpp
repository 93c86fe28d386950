/*
 * Sorts a list's drag and drop events by their source, so that hovering is accepted only for an
 * explorer_drag_source while a drop is passed on from anyone.
 */
#include "masterdata/forms/explorer_drop.h"

#include "masterdata/explorer_drag_source.h"

#include <QDropEvent>

namespace tarnok {

bool explorer_drop_event(QEvent* event,
                         const std::function<void(const explorer_drag_source*)>& dropped)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (dynamic_cast<explorer_drag_source*>(drag->source())) drag->acceptProposedAction();
        return true;
    }
    // DragLeave ends here too and is left to the caller.
    if (event->type() != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    dropped(dynamic_cast<explorer_drag_source*>(drop->source()));
    drop->acceptProposedAction();
    return true;
}

} // namespace tarnok
