#pragma once
// The drag of an explorer control onto a document window: the drop finds the control as the
// drag's source and reads what it needs from it; the data only says it is the explorer's.

#include "platform/ui/clipboard/drag.h"

#include <QPixmap>

class QMimeData;
class QWidget;

namespace tarnok {

inline constexpr const char* explorer_drag_format = ui::drag::explorer_format;

// The data of a drag from that control: the explorer's format with the control's name.
QMimeData* explorer_drag_data(const QWidget& source);
// Runs the drag with the cursor picture until it is dropped or cancelled.
void run_explorer_drag(QWidget& source, const QPixmap& cursor);

} // namespace tarnok
