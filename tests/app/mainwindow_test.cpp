#include "app/mainwindow.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TEST(main_window, shows_the_program_caption)
{
    application();
    tarnok::main_window window;
    window.show();
    EXPECT_EQ(window.windowTitle().toStdString(), "Z&P Tarnok");
    EXPECT_TRUE(window.isVisible());
}

} // namespace
