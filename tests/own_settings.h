#pragma once
// A settings table of a test's own for the programs it starts. The program folder's table
// holds every user's rows and is written at each end: programs started side by side on it
// would read each other's settings and recent files.

#include "platform/xbase/session.h"
#include "settings_store/settings_store.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A new user's settings table in `folder`, made by the program's own store. Not a copy of
// the program folder's: programs started on that folder in place write it meanwhile.
inline void new_settings_table(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    if (fs::exists(folder / "settings.dbf")) return;
    // The store makes the table in its start folder's rawdata when it finds none.
    const fs::path start = folder / "new";
    {
        xbase::session s;
        tarnok::default_store_options o;
        o.start_folder = start;
        tarnok::default_store store(s, o);
    }
    for (const char* file : {"settings.dbf", "settings.fpt", "settings.cdx"})
        if (fs::exists(start / "rawdata" / file))
            fs::rename(start / "rawdata" / file, folder / file);
    fs::remove_all(start);
}

// An INI file naming no settings folder of its own gets one under `root`, with a new table;
// a folder it names that holds no table gets one: the program would look further, in the
// program folder.
inline void own_settings_table(const std::filesystem::path& ini, const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    if (!fs::exists(ini)) return;
    std::ifstream in(ini);
    std::ostringstream out;
    std::string line;
    bool in_paths = false, placed = false;
    const fs::path settings = root / "settings_table";
    while (std::getline(in, line)) {
        if (line.starts_with("[")) in_paths = line == "[zoekpaden]";
        if (in_paths && line.starts_with("default=")) {
            new_settings_table(line.substr(8));
            return;
        }
        out << line << '\n';
        if (line == "[zoekpaden]" && !placed) {
            out << "default=" << settings.string() << '\n';
            placed = true;
        }
    }
    in.close();
    if (!placed) out << "[zoekpaden]\ndefault=" << settings.string() << '\n';
    new_settings_table(settings);
    std::ofstream(ini) << out.str();
}

// For a test's helper program beside the program: the INI file a command line names gets a
// settings table of the home folder's own, which the test handed the program; a command
// line that names none gets the program folder's INI file, copied into that home. Two
// processes a test starts with one home share the table.
inline std::vector<std::string> with_own_settings(std::vector<std::string> args,
                                                  const std::filesystem::path& program_folder)
{
    namespace fs = std::filesystem;
    const char* home = std::getenv("HOME");
    if (!home || !*home) return args;
    bool named = false;
    for (const auto& a : args)
        if (a.starts_with("INI=")) {
            own_settings_table(a.substr(4), home);
            named = true;
        }
    // The program reads two arguments at most: a document, then an INI file.
    if (named || args.size() >= 2) return args;
    const fs::path ini = fs::path(home) / "tarnok.ini";
    if (!fs::exists(ini)) {
        std::error_code ec;
        fs::copy_file(program_folder / "tarnok.ini", ini, ec);
        if (ec) return args;
    }
    own_settings_table(ini, home);
    args.push_back("INI=" + ini.string());
    return args;
}
