#pragma once
// The one application object of the dialog tests, made on first use and kept to the end
// of the process: a second one, or one destroyed at exit, brings the run down.

#include <QApplication>

inline QApplication& app()
{
    static int argc = 1;
    static char name[] = "rawexchange_forms_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}
