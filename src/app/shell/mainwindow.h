#pragma once
// The program's main window: the frame that holds the menu bar, toolbars, status
// bar and the document windows.

#include <QMainWindow>

#include <functional>

class QMdiArea;

namespace tarnok {

inline constexpr const char* main_caption = "Z&P Tarnok";

class main_window : public QMainWindow
{
    Q_OBJECT
public:
    explicit main_window(QWidget* parent = nullptr);

    // While set, the close box (and a shutdown request) only calls it: the application
    // decides in its clean-up whether the program ends.
    std::function<void()> on_close_request;
    std::function<void()> on_resize;

    // Maximised; also where no window manager acts on the request.
    void show_maximised();

    // The area that holds the document windows (the central widget).
    QMdiArea* mdi_area() const noexcept { return area_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QMdiArea* area_;
};

} // namespace tarnok
