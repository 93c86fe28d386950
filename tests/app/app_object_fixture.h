#pragma once
// An application object without its initialisation: a settings store on settings.dbf in a
// temp folder with the users ABCjan (the running one) and ABCpiet, the global settings read
// through it, and the main window. Enough for the code that reaches oapp's members.

#include "../settings_store/settings_fixture.h"
#include "app/shell/application.h"
#include "app/shell/mainwindow.h"
#include "qt_app.h"

#include <memory>

namespace app_test {

class app_object_test : public settings_test::temp_folder_test
{
protected:
    void SetUp() override
    {
        test_application();
        temp_folder_test::SetUp();
        window_ = std::make_unique<tarnok::main_window>();
        app_ = std::make_unique<tarnok::application>(*window_, root_);
        tarnok::default_store_options o;
        o.start_folder = root_;
        app_->default_ = std::make_unique<tarnok::default_store>(app_->session(), o);
        for (const char* u : {"ABCjan", "ABCpiet"})
            store().setkey(u, "algemeen", "Username", xbase::value(u));
    }
    void TearDown() override
    {
        app_.reset();
        window_.reset();
        temp_folder_test::TearDown();
    }

    // The global settings as they read the store now.
    tarnok::rawglobals& make_globals()
    {
        app_->global = std::make_unique<tarnok::rawglobals>(
            "ABCjan", tarnok::rawglobals_env{app_->default_.get(), {}, root_, {}});
        return *app_->global;
    }

    tarnok::default_store& store() { return *app_->default_; }
    xbase::value stored(const std::string& user, const std::string& key, const char* type)
    {
        return store().getkey(user, "algemeen", key, xbase::value(), type);
    }

    std::unique_ptr<tarnok::main_window> window_;
    std::unique_ptr<tarnok::application> app_;
};

} // namespace app_test
