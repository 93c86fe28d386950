/*
 * Checks that a main window, once shown, is visible and carries the program's name as caption.
 */
#include "../qt_app.h"
#include "app/shell/mainwindow.h"

#include <gtest/gtest.h>

namespace {

TEST(main_window, shows_the_program_caption)
{
    test_application();
    tarnok::main_window window;
    window.show();
    EXPECT_EQ(window.windowTitle().toStdString(), "Z&P Tarnok");
    EXPECT_TRUE(window.isVisible());
}

} // namespace
