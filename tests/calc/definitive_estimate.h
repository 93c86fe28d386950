#pragma once
// A priced document made definitive as the administration's properties make it: the
// administration made with the tender prices of the calculation taken over, "definitief"
// chosen in the version list and OK.

#include "admin/properties.h"
#include "admin/windowless_admi_view.h"
#include "calc/calc.h"
#include "platform/ui/scripted_prompter.h"

#include <filesystem>

inline bool made_definitive(xbase::session& s, tarnok::document_host& host, tarnok::locals& l,
                            tarnok::calc& engine, const std::filesystem::path& data)
{
    ui::scripted_prompter asked;
    ui::scoped_prompter installed{asked};
    asked.answer(ui::button::yes);
    tarnok::document_settings settings;
    settings.data_folder = data;
    tarnok::quiet_admi_view view;
    tarnok::admi_object own(s, host, l, view, settings);
    tarnok::properties_env env;
    env.calc = &engine;
    tarnok::admin_properties p(s, host, l, settings, own, env);
    const bool made = p.open(view) && p.choose_state(2) && p.save();
    s.select(host.name());
    return made;
}
