#pragma once
// One QApplication for the widget tests of this executable, never destroyed.

#include <QApplication>

inline QApplication& gui_application()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "menubar_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct with_gui
{
    with_gui() { gui_application(); }
};
