#pragma once
// A scroll bar that draws again for a new value only the pixels the thumb leaves and takes:
// on a long document a step of one row mostly leaves the thumb where it was, and a small
// area is drawn without the raster engine handing the bar's lines to other threads.

#include <QScrollBar>

namespace tarnok {

class steady_scroll_bar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What of the value the picture shows.
    struct look
    {
        QRect thumb;
        bool at_minimum = false;
        bool at_maximum = false;
    };
    look now() const;

    look painted_;
    bool has_painted_ = false;
};

} // namespace tarnok
