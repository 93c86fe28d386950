// The document window's scroll bar draws only where its thumb moved: what the screen shows
// after each step is what drawing the whole bar gives.
#include "../app/qt_app.h"

#include "window/steady_scroll_bar.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QImage on_screen(QWidget& top, const QRect& area)
{
    return top.screen()
        ->grabWindow(top.winId(), area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

TEST(steady_scroll_bar, the_screen_shows_the_whole_drawing_after_every_step)
{
    test_application();
    for (const Qt::Orientation way : {Qt::Vertical, Qt::Horizontal}) {
        QWidget top;
        top.resize(600, 600);
        auto* bar = new tarnok::steady_scroll_bar(way, &top);
        bar->setGeometry(way == Qt::Vertical ? QRect(0, 0, 17, 600) : QRect(0, 0, 600, 17));
        // Steps of one row on a short range move the thumb; on a long one mostly not.
        for (const int maximum : {400, 50000}) {
            bar->setRange(0, maximum);
            bar->setPageStep(60);
            bar->setValue(0);
            top.show();
            QApplication::processEvents();
            for (const int v : {1, 2, 3, 40, 41, maximum / 2, maximum / 2 + 1, maximum - 1,
                                maximum, maximum - 1, 7, 1, 0}) {
                bar->setValue(v);
                QApplication::processEvents();
                const QImage drawn = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
                EXPECT_EQ(on_screen(top, bar->geometry()), drawn)
                    << (way == Qt::Vertical ? "vertical" : "horizontal") << ", range " << maximum
                    << ", value " << v;
            }
        }
    }
}

} // namespace
