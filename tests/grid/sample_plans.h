#pragma once
// The plan operations of a document window, on the sample data folder, their dialogs
// answered by windows where none is drawn.

#include "../quiet_content_window.h"
#include "document/document_settings.h"
#include "plans/plan_window.h"
#include "plans/plans.h"

struct window_plan_operations
{
    window_plan_operations(xbase::session& s, tarnok::document_host& host, tarnok::locals& l)
        : plan(s, host, l, view, plan_view, sample_folder())
    {
    }
    static tarnok::document_settings sample_folder()
    {
        tarnok::document_settings settings;
        settings.data_folder = SAMPLE_DATA_DIR;
        return settings;
    }
    quiet_content_window view;
    tarnok::plan_window plan_view;
    tarnok::plans plan;
};
