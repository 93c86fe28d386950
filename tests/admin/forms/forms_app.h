#pragma once
// The one application object of the dialog tests, made on first use and kept to the end
// of the process.

#include <QApplication>

inline QApplication& forms_app()
{
    static int argc = 1;
    static char name[] = "admin_forms_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}
