#pragma once
// Real document windows whose copy and paste go through the program's clipboard table in
// the test's temp folder; the table is gone after each test, and the paths go back to what
// they were, so that a later test does not write into this test's removed folder.

#include "command_window_fixture.h"
#include "temp_paths_fixture.h"

#include "app/datafolder/temp_tables.h"

#include <optional>

namespace window_test {

class clipboard_window_test : public command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        paths_.emplace();
    }
    void TearDown() override
    {
        tarnok::delrawcopytemp(&app_->session());
        command_window_test::TearDown();
        paths_.reset();
    }
    // The windows of a case closed without their question.
    void close_all()
    {
        for (auto& row : app_->forms)
            delete row.form.data();
        app_->forms.clear();
    }

private:
    std::optional<temp_table_paths> paths_;
};

} // namespace window_test
