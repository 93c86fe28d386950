#pragma once
// The program settings a window takes from the installation's INI file: the installer
// writes that file, the program only reads it.

#include "app/settings/ini_file.h"
#include "app/settings/rawglobals.h"
#include "grid/document_window.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// `calc_keys` ("kolominkoopprijs=1\n", ...) written as the INI file's [calc] section in
// `folder`, read by the program's INI reader and taken into the window's settings.
inline void take_installation_settings(tarnok::grid_globals& global,
                                       const std::filesystem::path& folder,
                                       const std::string& calc_keys)
{
    const std::filesystem::path ini = folder / "tarnok.ini";
    std::ofstream(ini) << "[calc]\n" << calc_keys;
    tarnok::rawglobals_env env;
    env.ini = [ini](std::string_view section, std::string_view key) {
        return tarnok::leesrawini(ini, section, key);
    };
    tarnok::take_program_settings(global, tarnok::rawglobals("", env));
}
