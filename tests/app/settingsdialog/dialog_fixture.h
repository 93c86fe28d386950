#pragma once
// The settings dialog over a real settings.dbf with the users ABCjan (logged in) and
// ABCpiet, the global settings read through it, and questions answered from a script.

#include "../app_object_fixture.h"
#include "app/settings/settings_access.h"
#include "app/settingsdialog/frmdefault.h"
#include "platform/ui/scripted_prompter.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>

namespace settingsdialog_test {

// The dialog with one page.
inline std::vector<std::unique_ptr<tarnok::settings_page>>
only(std::unique_ptr<tarnok::settings_page> page)
{
    std::vector<std::unique_ptr<tarnok::settings_page>> v;
    v.push_back(std::move(page));
    return v;
}

class dialog_test : public app_test::app_object_test
{
protected:
    void SetUp() override
    {
        app_object_test::SetUp();
        make_globals();
        app_->settings = std::make_unique<tarnok::settings_access>(
            store(), [this] { return app_->global->username; });
    }
    void TearDown() override
    {
        dialog_.reset();
        app_object_test::TearDown();
    }

    tarnok::frmdefault& open(std::vector<std::unique_ptr<tarnok::settings_page>> pages)
    {
        dialog_ = std::make_unique<tarnok::frmdefault>(*app_, std::move(pages));
        EXPECT_TRUE(dialog_->open_dialog());
        dialog_->show();
        return *dialog_;
    }

    // Runs `f` while a popup that may appear is answered: its first entry is chosen when
    // `choose`, else it is closed. True when a popup showed.
    template <class F> bool with_popup(bool choose, F f)
    {
        bool shown = false;
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            shown = true;
            if (choose && !menu->actions().isEmpty()) {
                menu->setActiveAction(menu->actions().first());
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        timer.start();
        f();
        timer.stop();
        return shown;
    }

    ui::scripted_prompter prompter_;
    ui::scoped_prompter scope_{prompter_};
    std::unique_ptr<tarnok::frmdefault> dialog_;
};

} // namespace settingsdialog_test
