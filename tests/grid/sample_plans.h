#pragma once
// The plan operations of a document window, on the sample data folder, their dialogs
// answered by windows where none is drawn: the new-provision dialog with `provision`
// (cancelled while empty), the titles above a new provision completed as the window
// completes them.

#include "../quiet_content_window.h"
#include "../titling_plan_window.h"
#include "document/document_settings.h"
#include "plans/plan_window.h"
#include "plans/plans.h"

struct window_plan_operations
{
    struct answering_plan_window : titling_plan_window
    {
        using titling_plan_window::titling_plan_window;
        std::string frmnieuwebepaling() override { return provision; }
        std::string provision;
    };

    window_plan_operations(xbase::session& s, tarnok::document_host& host, tarnok::locals& l)
        : plan_view(s, host, view), plan(s, host, l, view, plan_view, sample_folder())
    {
    }
    static tarnok::document_settings sample_folder()
    {
        tarnok::document_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        return settings;
    }
    quiet_content_window view;
    answering_plan_window plan_view;
    tarnok::plans plan;
};
