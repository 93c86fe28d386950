/*
 * Builds the frame around the document area and hands close and resize events to callbacks that
 * the owner sets.
 */
#include "app/shell/mainwindow.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QScreen>

namespace tarnok {

main_window::main_window(QWidget* parent) : QMainWindow(parent), area_(new QMdiArea(this))
{
    setWindowTitle(QString::fromUtf8(main_caption));
    setObjectName("mainwindow");
    area_->setObjectName("documentarea");
    setCentralWidget(area_);
}

void main_window::show_maximised()
{
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());
    showMaximized();
}

void main_window::closeEvent(QCloseEvent* event)
{
    if (!on_close_request) {
        QMainWindow::closeEvent(event);
        return;
    }
    // Ignoring the event keeps the window open while the callback starts the program's own ending.
    event->ignore();
    on_close_request();
}

void main_window::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (on_resize) on_resize();
}

} // namespace tarnok
