#pragma once
// A real document window with the program's own menus and toolbars, in place of the
// open-window fixture's bare builder, without the site-hut switch: the command dispatcher
// bound, the builder with the calculation and administration modules on.

#include "open_window_fixture.h"

#include "app/commands/state.h"
#include "app/shell/qt_form_host.h"
#include "program/parts/window.h"

#include <memory>
#include <optional>
#include <string>

namespace window_test {

class program_menus_test : public open_window_test
{
protected:
    void SetUp() override
    {
        open_window_test::SetUp();
        gcStatehandler_ =
            std::make_unique<tarnok::_state>(host_, [](const tarnok::runtime_error&) {});
        tarnok::gcStatehandler = gcStatehandler_.get();
        gcStatehandler_->bind(app_->commands());
        app_->global->iskeet = false;
        tarnok::kelm_env env;
        env.run = [this](const std::string& c) { app_->commands().run(c); };
        env.active_module = [this]() -> std::optional<std::string> {
            if (tarnok::frmbestek* w = active()) return w->window_locals().fold_mode;
            return std::nullopt;
        };
        env.switches = [] {
            tarnok::kelm_switches on;
            on.iscalc = on.isadmin = true;
            return on;
        };
        menus_ = std::make_unique<tarnok::kelm>(*window_, env);
        tarnok::goKelm = menus_.get();
        tarnok::add_document_menus(*app_, *menus_);
        menus_->initmenu();
    }
    void TearDown() override
    {
        open_window_test::TearDown();
        tarnok::gcStatehandler = nullptr;
    }

    tarnok::qt_form_host host_;
    std::unique_ptr<tarnok::_state> gcStatehandler_;
};

} // namespace window_test
