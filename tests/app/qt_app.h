#pragma once
// One QApplication for every test of the executable that needs widgets. It is never
// destroyed: Qt's input devices do not survive being torn down by exit handlers.

#include <QApplication>

inline QApplication& test_application()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
