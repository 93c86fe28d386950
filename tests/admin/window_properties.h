#pragma once
// The administration's properties as the document window makes them: with the window's
// engine over the master tables of `data_folder`, with which they compute the contract sum.

#include "admin/admi_object.h"
#include "admin/properties.h"
#include "calc/calc.h"
#include "masterdata/data.h"

#include <filesystem>
#include <functional>

inline void in_window_properties(xbase::session& s, tarnok::document_host& host, tarnok::locals& l,
                                 const tarnok::document_settings& settings,
                                 tarnok::admi_object& own,
                                 const std::filesystem::path& data_folder,
                                 const std::function<void(tarnok::admin_properties&)>& run)
{
    tarnok::data master(s, data_folder);
    tarnok::calc_settings engine_settings;
    engine_settings.data_folder = data_folder;
    tarnok::calc engine(s, host.name(), l, master, engine_settings);
    tarnok::properties_env env;
    env.calc = &engine;
    tarnok::admin_properties p(s, host, l, settings, own, env);
    run(p);
}
