#include "app/mainwindow.h"

namespace tarnok {

main_window::main_window(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QString::fromUtf8(main_caption));
    setObjectName("mainwindow");
}

} // namespace tarnok
