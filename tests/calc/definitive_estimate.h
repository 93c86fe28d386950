#pragma once
// A priced document made definitive as the administration's properties make it: the
// administration made with the tender prices of the calculation taken over, "definitief"
// chosen in the version list and OK.

#include "../admin/administered_by_properties.h"
#include "calc/calc.h"

#include <filesystem>

inline bool made_definitive(xbase::session& s, tarnok::document_host& host, tarnok::locals& l,
                            tarnok::calc& engine, const std::filesystem::path& data)
{
    tarnok::document_settings settings;
    settings.data_folder = data;
    return administered(s, host, l, settings, 2, &engine);
}
