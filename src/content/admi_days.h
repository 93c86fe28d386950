#pragma once
// The administration's day commands of a document window (its `admi` member): the next
// and previous report date of the administration table, the completion of the current
// item on the report date, and the caption with the administration's status line. The
// rest of the administration answers as `neutral_admi` until its subsystem lands: no
// billing period is locked.

#include "document/admi.h"
#include "document/document_host.h"
#include "document/locals.h"
#include "platform/xbase/session.h"

#include <string>

namespace tarnok {

// What the day commands need of their window beyond its document.
class admi_view
{
public:
    virtual ~admi_view() = default;
    // `testforeditobject`: true while an in-place cell editor stays open.
    virtual bool testforeditobject() = 0;
    // Cell editing ended (`sheet.startedit` with "xx").
    virtual void end_edit() = 0;
    // The current screen line, or every screen line, drawn again.
    virtual void redraw_line() = 0;
    virtual void redraw_all() = 0;
    virtual void set_caption(const std::string& caption) = 0;
    // The status label on the ruler (`lbladmi`).
    virtual void set_status(const std::string& text) = 0;
};

class admi_days : public neutral_admi
{
public:
    // The administration table is the window's companion (alias: its name and "admi").
    admi_days(xbase::session& s, document_host& host, locals& l, admi_view& view);

    void setgereed();
    void setnextday();
    void setprevday();
    void setwindowcaption();

    // `getweeknr`: the administration week of the date (the report date when empty),
    // counted from the Monday on or before the start date; at least 1.
    int getweeknr(text::date d = {}) const;
    // The status line as `setwindowcaption` shows it.
    std::string status_line() const;
    // The caption as `setwindowcaption` sets it.
    std::string caption() const;

private:
    void step_day(bool next);
    std::string admi_alias() const { return host_.name() + "admi"; }

    xbase::session& s_;
    document_host& host_;
    locals& l_;
    admi_view& view_;
};

} // namespace tarnok
