/*
 * Shows progress from within work that blocks the event loop. show_centred puts the window on the
 * screen, set_value moves the bar and repaints directly, and dismiss closes it. dismissing_ ties
 * dismiss to closeEvent, which turns down a close request made without it.
 */
#include "platform/widgets/progress_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace ui {

progress_window::progress_window(const QString& title, int maximum)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName("voortgang");
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The title bar stays blank; the title given is shown in label_, from where title() reads it
    // back.
    setWindowTitle(QString());
    setFixedSize(360, 90);

    auto* band = new QFrame(this);
    band->setObjectName("shape");
    band->setFixedHeight(6);
    band->setAutoFillBackground(true);
    QPalette band_palette = band->palette();
    band_palette.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    band->setPalette(band_palette);

    label_ = new QLabel(title, this);
    label_->setObjectName("label");
    bar_ = new QProgressBar(this);
    bar_->setObjectName("progressbar");
    bar_->setRange(0, maximum);
    bar_->setValue(0);
    bar_->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 0);
    body->addWidget(label_);
    body->addWidget(bar_);
    layout->addLayout(body);
}

QString progress_window::title() const
{
    return label_->text();
}

int progress_window::maximum() const
{
    return bar_->maximum();
}

int progress_window::value() const
{
    return bar_->value();
}

void progress_window::set_value(int value)
{
    bar_->setValue(value);
    // A hidden window keeps the new value but is neither painted nor synced.
    if (!isVisible()) return;
    repaint();
    // The work runs outside the event loop: the window system sees the bar only when it
    // is asked to, which is done once per thousandth of the way.
    const int step = bar_->maximum() > 0 ? static_cast<int>(1000.0 * value / bar_->maximum()) : 0;
    // With a maximum of 5000, values 0 to 4 give step 0 and 5 gives step 1, so one sync serves
    // five values. synced_step_ starts at -1, which lets the first visible call through even at
    // step 0.
    if (step != synced_step_) {
        synced_step_ = step;
        QGuiApplication::sync();
    }
}

void progress_window::show_centred()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    repaint();
    QGuiApplication::sync();
}

void progress_window::dismiss()
{
    // Set before close(), which calls closeEvent at once; the other way round the event would be
    // ignored and the window would stay.
    dismissing_ = true;
    close();
}

void progress_window::closeEvent(QCloseEvent* event)
{
    if (dismissing_)
        event->accept();
    else
        event->ignore();
}

void progress_window::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) repaint();
    QWidget::changeEvent(event);
}

} // namespace ui
