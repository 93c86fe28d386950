#pragma once
// The bottom buttons of the help windows keep one size, taken with their font, so that
// their placement at the bottom right holds once they show.

#include <QPushButton>

namespace tarnok {

inline void fix_size(QPushButton& b)
{
    b.setFixedSize(b.sizeHint().expandedTo(QSize(75, 23)));
}

} // namespace tarnok
