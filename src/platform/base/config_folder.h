#pragma once
// The user's configuration folder of the program: $XDG_CONFIG_HOME/tarnokv8, else
// ~/.config/tarnokv8. Files that belong to one user and installation live there.

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace tarnok {

inline std::filesystem::path config_folder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config && *config == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::geteuid());
            home = pw ? pw->pw_dir : "/";
        }
        base = std::filesystem::path(home) / ".config";
    }
    return base / "tarnokv8";
}

} // namespace tarnok
