#pragma once
// A document given its administration as the administration's properties give it: the
// state stepped to in their version list (2 "definitief", 3 "afgesloten") and OK.

#include "admin/properties.h"
#include "admin/windowless_admi_view.h"
#include "platform/ui/scripted_prompter.h"
#include "window_properties.h"

// The tender prices are not taken over unless `prices` is given: then the properties'
// question is answered yes and that calculation's prices come along.
inline bool administered(xbase::session& session, tarnok::document_host& host,
                         tarnok::locals& settings_of, const tarnok::document_settings& settings,
                         int state, tarnok::calc_interface* prices = nullptr)
{
    ui::scripted_prompter asked;
    ui::scoped_prompter installed{asked};
    // A document without an administration asks whether the tender prices come along.
    asked.answer(prices ? ui::button::yes : ui::button::no);
    tarnok::quiet_admi_view view;
    tarnok::admi_object own(session, host, settings_of, view, settings);
    bool saved = false;
    auto given = [&](tarnok::admin_properties& p) {
        if (!p.open(view)) return;
        for (int step = p.info.state + 1; step <= state; ++step)
            if (!p.choose_state(step)) return;
        saved = p.save();
    };
    // The window always hands its own engine on; the prices' calculation is that engine.
    if (prices) {
        tarnok::properties_env env;
        env.calc = prices;
        tarnok::admin_properties p(session, host, settings_of, settings, own, env);
        given(p);
    } else {
        in_window_properties(session, host, settings_of, settings, own, settings.data_folder,
                             given);
    }
    session.select(host.name());
    return saved;
}
