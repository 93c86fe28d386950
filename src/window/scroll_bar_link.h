#pragma once
// The link between a scroll bar on the screen and the bar state the grid keeps
// (`document_window::vscroll`, `hscroll`): `follow` shows the grid's range, page and
// value on the screen's bar; what the user does with the bar reaches the grid's bar
// class. A value the grid assigned raises nothing back.
//
// While the thumb is dragged, only `track` hears of the positions (the grid's bars
// change on release, their `continuousscroll` being off); the release gives the value,
// or `released` when the thumb ends where it began.

#include "grid/document_window.h"

#include <QObject>

#include <functional>

class QScrollBar;

namespace tarnok {

class scroll_bar_link : public QObject
{
public:
    struct calls
    {
        std::function<void(int)> set_value;
        std::function<void(int)> track{};
        std::function<void()> released{};
    };

    scroll_bar_link(QScrollBar& bar, scroll_bar_state& state, calls c);
    void follow();

private:
    void user_value(int value);

    QScrollBar& bar_;
    scroll_bar_state& state_;
    calls calls_;
    bool following_ = false;
    int drag_start_ = 0;
};

} // namespace tarnok
