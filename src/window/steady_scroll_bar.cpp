#include "window/steady_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace tarnok {

steady_scroll_bar::look steady_scroll_bar::now() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

void steady_scroll_bar::sliderChange(SliderChange change)
{
    if (change != SliderValueChange || !has_painted_) {
        QScrollBar::sliderChange(change);
        return;
    }
    const look next = now();
    // At an end the arrow buttons may look otherwise: all of it then.
    if (next.at_minimum != painted_.at_minimum || next.at_maximum != painted_.at_maximum) {
        QScrollBar::sliderChange(change);
        return;
    }
    // With a margin for the thumb's frame and shade.
    constexpr int margin = 2;
    if (next.thumb != painted_.thumb)
        update(painted_.thumb.united(next.thumb).adjusted(-margin, -margin, margin, margin));
}

void steady_scroll_bar::paintEvent(QPaintEvent* event)
{
    painted_ = now();
    has_painted_ = true;
    QScrollBar::paintEvent(event);
}

} // namespace tarnok
