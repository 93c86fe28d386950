#pragma once
// The always-on-top window that shows how far a long operation is: a band across
// the top, the operation's title and a smooth progress bar. It does not take the
// focus and the user cannot close it.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace ui {

class progress_window : public QWidget
{
    Q_OBJECT
public:
    progress_window(const QString& title, int maximum);

    QString title() const;
    int maximum() const;
    int value() const;
    // Moves the bar and paints at once, and has the window system show it: the work runs
    // on this thread, so no event loop would paint it before the work ends.
    void set_value(int value);
    // Centres the window on the screen and shows it.
    void show_centred();
    // The only way to close it.
    void dismiss();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* label_;
    QProgressBar* bar_;
    bool dismissing_ = false;
    int synced_step_ = -1;
};

} // namespace ui
