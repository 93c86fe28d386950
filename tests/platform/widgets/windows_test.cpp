// Runs under Xvfb with the xcb platform: the progress window and the splash are
// real windows on an X server.

#include "app/procedures/progress.h"
#include "app/procedures/questions.h"
#include "app/windows/frmsplash.h"
#include "platform/widgets/progress_window.h"
#include "platform/widgets/qt_prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

namespace {

QApplication& application()
{
    // QApplication keeps referring to argc and argv, so they are static like the application
    // itself.
    static int argc = 1;
    static char name[] = "ui_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TEST(real_windows, progress_and_splash_are_shown_and_updated)
{
    application();
    // On another platform the exposure checks below would say nothing about an X server, so the
    // test stops here.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb")
        << "run on an X server (tests/x11/own_display.sh)";

    auto* splash = new tarnok::frmsplash(2);
    tarnok::varsplash = splash;
    splash->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    splash->bezig("Initialiseren...");
    // Starting a step marks the one before it as ok.
    EXPECT_TRUE(splash->steps().startsWith("Applicatie starten... ok\nInitialiseren..."));

    ui::qt_prompter prompter;
    // tarnok::progress reaches this prompter because it is the installed one.
    ui::scoped_prompter installed(prompter);
    tarnok::progress(0, 4, "Bestek openen");
    ASSERT_TRUE(prompter.progress_showing());
    ui::progress_window* window = prompter.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->windowHandle()->isExposed());
    EXPECT_EQ(window->title(), "Bestek openen");
    // 3 of 4 moves the window that is already open.
    tarnok::progress(3, 4, "");
    EXPECT_EQ(window->value(), 3);
    // The progress window takes no focus, so the splash stays.
    QTest::qWait(50);
    EXPECT_FALSE(tarnok::varsplash.isNull());

    // A value equal to its maximum ends the progress and closes the window.
    tarnok::progress(1, 1);
    EXPECT_FALSE(prompter.progress_showing());
    tarnok::splashweg();
    EXPECT_TRUE(tarnok::varsplash.isNull());
}

} // namespace
