#pragma once
// libxml2's own words on a refused RAW XML file go to the program log; the user reads the
// Dutch reason.

#include "platform/base/program_log.h"

#include <filesystem>
#include <string>

namespace tarnok::raw {

inline void log_xml_detail(const std::filesystem::path& file, int line, const std::string& detail)
{
    if (!detail.empty())
        program_log("RAW XML " + file.string() + ", regel " + std::to_string(line) + ": " +
                    detail);
}

} // namespace tarnok::raw
