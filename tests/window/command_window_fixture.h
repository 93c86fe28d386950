#pragma once
// The open document window with the program's command handler bound, so that a test runs
// the Edit menu's commands (undo, redo) as the menus do.

#include "open_window_fixture.h"

#include "app/commands/state.h"
#include "app/shell/qt_form_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace window_test {

class command_window_test : public open_window_test
{
protected:
    void SetUp() override
    {
        open_window_test::SetUp();
        state_ = std::make_unique<tarnok::_state>(host_, [](const tarnok::runtime_error&) {});
        tarnok::gcStatehandler = state_.get();
        state_->bind(app_->commands());
    }
    void TearDown() override
    {
        open_window_test::TearDown();
        tarnok::gcStatehandler = nullptr;
        state_.reset();
    }
    void run(const char* command) { ASSERT_TRUE(app_->commands().run(command)) << command; }

    tarnok::qt_form_host host_;
    std::unique_ptr<tarnok::_state> state_;
};

} // namespace window_test
