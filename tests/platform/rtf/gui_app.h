#pragma once
// Layout and drawing need fonts, which need a QGuiApplication; the test main has none. An
// executable that links the widgets gets a QApplication, so that its widget tests can
// share the one application whichever test makes it first.

#ifdef QT_WIDGETS_LIB
#include <QApplication>
#else
#include <QGuiApplication>
#endif

inline void ensure_gui_app()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
#ifdef QT_WIDGETS_LIB
    new QApplication(argc, argv);
#else
    new QGuiApplication(argc, argv);
#endif
}
