#pragma once
// `startbestekservice`: starts a manufacturer's bestek-service program, named by
// the catalogue tree or by the manufacturer's row of gwwindex.dbf. Only a program that
// lies inside the bestek-service folder is started, by its resolved path, with
// its parameters as separate arguments and never through a shell.

#include <filesystem>
#include <string_view>

namespace tarnok {

struct bestekservice_folders
{
    std::filesystem::path service; // `bestekservicedirectory`
    std::filesystem::path data;    // where gwwindex.dbf lies
};

// The start command ("\prg\bestekservice\x.exe params") or, when it is empty, the
// manufacturer's start command from gwwindex. True when the program was started; a
// program that is missing or lies outside the service folder starts nothing.
bool startbestekservice(const bestekservice_folders& folders, std::string_view fabr_code,
                        std::string_view start_command);

} // namespace tarnok
