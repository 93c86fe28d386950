#pragma once
// The content fixture's document given its administration as the administration's
// properties give it: the state stepped to in their version list (2 "definitief",
// 3 "afgesloten") and OK, the tender prices not taken over.

#include "content_fixture.h"

#include "admin/properties.h"
#include "admin/windowless_admi_view.h"
#include "platform/ui/scripted_prompter.h"

inline bool administered(content_fixture& f, int state)
{
    ui::scripted_prompter asked;
    ui::scoped_prompter installed{asked};
    // A document without an administration asks whether the tender prices come along.
    asked.answer(ui::button::no);
    tarnok::quiet_admi_view view;
    tarnok::admi_object own(f.session, f.host, *f.loc, view, f.settings);
    tarnok::admin_properties p(f.session, f.host, *f.loc, f.settings, own, {});
    if (!p.open(view)) return false;
    for (int step = p.info.state + 1; step <= state; ++step)
        if (!p.choose_state(step)) return false;
    const bool saved = p.save();
    f.session.select(f.host.alias);
    return saved;
}
