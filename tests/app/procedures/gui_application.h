#pragma once
// One QGuiApplication for the tests that reach the desktop services; the procedures make
// no widgets, so their tests make no QApplication. Never destroyed, as in the widget tests.

#include <QGuiApplication>

inline QGuiApplication& test_gui_application()
{
    if (auto* existing = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "app_procedures_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}
