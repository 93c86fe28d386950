#pragma once
// The report window answered without its widgets, for the doubles of the document window:
// opened where the window opens (the user setting `openlaatsteweekpluseen` off), `entered`
// typed in its date field when given, `typed` in its pages, and closed with OK when `ok`,
// else cancelled. True when confirmed; the document is then marked changed.

#include "admin/admi_object.h"
#include "admin/day_report.h"
#include "document/document_host.h"
#include "document/locals.h"
#include "platform/text/date.h"
#include "platform/xbase/table.h"

#include <optional>
#include <string>

inline bool report_window_answer(tarnok::locals& l, xbase::table& admi,
                                 tarnok::admi_object& object, tarnok::document_host& host,
                                 const std::string& keuze, text::date today,
                                 std::optional<text::date> entered, bool ok,
                                 const tarnok::dagrapport& typed = {})
{
    const std::optional<tarnok::report_opening> opened =
        tarnok::open_report(l, admi, keuze, today, false);
    if (!opened) return false;
    text::date datum = opened->datum;
    if (entered) datum = tarnok::entered_date(*entered, opened->startdatum, today).datum;
    if (!ok) return false;
    tarnok::confirm_report(l, admi, datum, typed, [&object](text::date d) {
        return object.istermijnlocked(d.dtos(), "notalk");
    });
    host.set_ischanged(true);
    return true;
}
