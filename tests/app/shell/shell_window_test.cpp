// The main window drawn on a real X server: menu bar, toolbars and status bar exist and
// are on screen after the start-up's menu build. Not a pixel comparison.

#include "../../settings_store/settings_fixture.h"
#include "app/settings/ini_file.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"
#include "menus/kelm.h"
#include "menus/statusbar.h"

#include "../sample_data_lock.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

QApplication& window_application()
{
    static int argc = 1;
    static char name[] = "app_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class shell_window_test : public settings_test::temp_folder_test
{
protected:
    void SetUp() override
    {
        window_application();
        temp_folder_test::SetUp();
        std::ofstream(root_ / "tarnok.ini") << "[zoekpaden]\ndata=" << SAMPLE_DATA_DIR << "\n";
        tarnok::set_rawini_file(root_ / "tarnok.ini");
        // The temp folder lies in the user's cache folder.
        ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
    }
    void TearDown() override
    {
        tarnok::set_rawini_file({});
        ::unsetenv("XDG_CACHE_HOME");
        temp_folder_test::TearDown();
    }

    sample_data_lock lock_;
};

TEST_F(shell_window_test, the_main_window_shows_its_bars_and_closing_it_ends_the_loop_clean)
{
    // The picture goes beside the test executable, to be looked at after the run.
    const fs::path picture =
        fs::path(QCoreApplication::applicationDirPath().toStdString()) / "shell_window.png";
    tarnok::main_window window;
    tarnok::application_hooks hooks;
    hooks.login_name = [] { return std::string("jan"); };
    hooks.program_version = [] { return std::string("8.0.0"); };
    tarnok::application app(window, root_, hooks);
    ASSERT_TRUE(app.init());
    app.domenu(true);
    window.on_close_request = [&] { app.end_wait(); };
    window.show_maximised();

    bool looked = false;
    QTimer::singleShot(0, &window, [&] {
        looked = true;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), window.size() * window.devicePixelRatio());
        shot.save(QString::fromStdString(picture.string()));

        EXPECT_EQ(window.windowTitle(), "Z&P Tarnok 8.0");
        tarnok::statusbar* bar = tarnok::goKelm->status();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->panel_count(), 7);
        EXPECT_TRUE(bar->panel(7)->isVisible());
        // Along the bottom edge of the window.
        EXPECT_EQ(bar->mapTo(&window, QPoint(0, bar->height())).y(), window.height());
        ASSERT_NE(window.menuBar(), nullptr);
        EXPECT_TRUE(window.menuBar()->isVisible());
        EXPECT_GT(window.menuBar()->height(), 0);
        window.close();
    });
    // The event loop builds the menus, shows the window and waits until it is closed.
    app.do_loop();
    EXPECT_TRUE(looked);
    EXPECT_TRUE(app.isclean);
    EXPECT_EQ(tarnok::goKelm, nullptr);
}

} // namespace
