#pragma once
// The program's main window: the frame that holds the menu bar, toolbars, status
// bar and the document windows.

#include <QMainWindow>

namespace tarnok {

inline constexpr const char* main_caption = "Z&P Tarnok";

class main_window : public QMainWindow
{
    Q_OBJECT
public:
    explicit main_window(QWidget* parent = nullptr);
};

} // namespace tarnok
