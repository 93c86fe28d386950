#pragma once
// One QApplication for the widget tests of this executable. It is never destroyed: Qt's
// input devices do not survive being torn down by exit handlers.

#include <QApplication>

inline QApplication& application()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
