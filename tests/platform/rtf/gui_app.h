#pragma once
// Layout and drawing need fonts, which need a QGuiApplication; the test main has none.

#include <QGuiApplication>

inline void ensure_gui_app()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}
