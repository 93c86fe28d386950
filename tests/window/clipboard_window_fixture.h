#pragma once
// Real document windows whose copy and paste go through the program's clipboard table in
// the test's temp folder; the table is gone after each test.

#include "command_window_fixture.h"

#include "app/datafolder/temp_tables.h"

namespace window_test {

class clipboard_window_test : public command_window_test
{
protected:
    void SetUp() override
    {
        command_window_test::SetUp();
        tarnok::set_temp_table_paths(files::temp_folder().string());
    }
    void TearDown() override
    {
        tarnok::delrawcopytemp(&app_->session());
        command_window_test::TearDown();
    }
    // The windows of a case closed without their question.
    void close_all()
    {
        for (auto& row : app_->forms)
            delete row.form.data();
        app_->forms.clear();
    }
};

} // namespace window_test
