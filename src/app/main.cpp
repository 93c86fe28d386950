#include "app/mainwindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    tarnok::main_window window;
    window.showMaximized();
    return app.exec();
}
