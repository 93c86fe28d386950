/*
 * Passes what the user does with the screen's bar to the grid, and shows the grid's bar state on
 * the screen.
 */
#include "window/scroll_bar_link.h"

#include <QScrollBar>

#include <algorithm>

namespace tarnok {

scroll_bar_link::scroll_bar_link(QScrollBar& bar, scroll_bar_state& state, calls c)
    : QObject(&bar), bar_(bar), state_(state), calls_(std::move(c))
{
    connect(&bar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!following_ && !bar_.isSliderDown()) user_value(v);
    });
    connect(&bar_, &QScrollBar::sliderPressed, this, [this] { drag_start_ = bar_.value(); });
    connect(&bar_, &QScrollBar::sliderMoved, this, [this](int v) {
        if (calls_.track) calls_.track(v);
    });
    connect(&bar_, &QScrollBar::sliderReleased, this, [this] {
        if (bar_.value() == drag_start_) {
            if (calls_.released) calls_.released();
        } else {
            user_value(bar_.value());
        }
    });
}

void scroll_bar_link::follow()
{
    // Setting the range or the value makes the bar emit `valueChanged`; the flag keeps that from
    // reaching the grid as a move by the user. A maximum below the minimum is shown as a range of
    // the minimum alone.
    following_ = true;
    bar_.setRange(state_.min, std::max(state_.min, state_.max));
    bar_.setPageStep(std::max(1, state_.largechange));
    bar_.setSingleStep(std::max(1, state_.smallchange));
    bar_.setValue(state_.value);
    following_ = false;
}

void scroll_bar_link::user_value(int value)
{
    if (calls_.set_value) calls_.set_value(value);
    // The grid may take the value back or change its range.
    follow();
}

} // namespace tarnok
