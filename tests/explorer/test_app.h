/*
 * Creates one shared QApplication on the first call.
 */
#pragma once

#include <QApplication>

inline QApplication& test_app()
{
    /* Static because QApplication keeps referring to argc and argv. */
    static int argc = 1;
    static char name[] = "explorer_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}
