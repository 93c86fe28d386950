#pragma once
// A document given its administration as the administration's properties give it: the
// state stepped to in their version list (2 "definitief", 3 "afgesloten") and OK, the
// tender prices not taken over.

#include "admin/properties.h"
#include "admin/windowless_admi_view.h"
#include "platform/ui/scripted_prompter.h"

inline bool administered(xbase::session& session, tarnok::document_host& host,
                         tarnok::locals& settings_of, const tarnok::document_settings& settings,
                         int state)
{
    ui::scripted_prompter asked;
    ui::scoped_prompter installed{asked};
    // A document without an administration asks whether the tender prices come along.
    asked.answer(ui::button::no);
    tarnok::quiet_admi_view view;
    tarnok::admi_object own(session, host, settings_of, view, settings);
    tarnok::admin_properties p(session, host, settings_of, settings, own, {});
    if (!p.open(view)) return false;
    for (int step = p.info.state + 1; step <= state; ++step)
        if (!p.choose_state(step)) return false;
    const bool saved = p.save();
    session.select(host.name());
    return saved;
}
