#pragma once
// What a master-data window of a test gets from the program around it: a menu builder
// that translates nothing and finds no icons, and the data folder its tables open from.

#include "masterdata/forms/frmstamgegevens.h"
#include "menus/kelm.h"

#include <filesystem>
#include <string>

inline tarnok::kelm_env master_menus_env()
{
    tarnok::kelm_env e;
    e.vertaal = [](const std::string& t) { return t; };
    e.icons_folder = "/nowhere/icons";
    return e;
}

inline tarnok::stam_env master_env(const std::filesystem::path& data)
{
    tarnok::stam_env e;
    e.data_folder = data;
    return e;
}
