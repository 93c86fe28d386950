#include "app/mainwindow.h"
#include "ui/qt_prompter.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ui::qt_prompter prompter;
    ui::scoped_prompter installed(prompter);
    tarnok::main_window window;
    window.showMaximized();
    return app.exec();
}
