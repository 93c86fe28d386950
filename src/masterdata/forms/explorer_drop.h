#pragma once
// The drag-and-drop events of a list that takes drops from the explorer: a drag from the
// explorer's controls is accepted over it, any other is not; a drop hands its source to
// the list's handler (nullptr when it came from elsewhere).

#include <functional>

class QEvent;

namespace tarnok {

class explorer_drag_source;

// True when the event was a drag or drop event and has been handled.
bool explorer_drop_event(QEvent* event,
                         const std::function<void(const explorer_drag_source*)>& dropped);

} // namespace tarnok
