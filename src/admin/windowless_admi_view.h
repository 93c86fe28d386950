#pragma once
// The administration's view where no window shows it: no cell editor open, nothing to
// redraw, no caption or status to show, and the clock at `clock` (today when empty).

#include "admin/admi_object.h"
#include "platform/text/date.h"

#include <string>

namespace tarnok {

class quiet_admi_view : public admi_view
{
public:
    bool testforeditobject() override { return false; }
    void end_edit() override {}
    void redraw_line() override {}
    void redraw_all() override {}
    void set_caption(const std::string&) override {}
    void set_status(const std::string&) override {}
    text::date today() const override { return clock.empty() ? text::date::today() : clock; }

    text::date clock;
};

} // namespace tarnok
