#pragma once
// A KPD writer called as the save-as calls it for a typed extension (the central file
// dialog offers none), as it is registered; its template lies in `data`, the data folder
// for the length of the call only.

#include "app/settings/rawglobals.h"
#include "document/file_formats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline bool call_kpd_writer(tarnok::rawglobals& g, tarnok::backup_host& window,
                            const std::string& format, const std::filesystem::path& data,
                            const std::filesystem::path& target)
{
    const tarnok::format_call* writer = tarnok::find_format(format);
    EXPECT_NE(writer, nullptr) << format;
    if (!writer) return false;
    const std::string before = g.datadirectory;
    g.datadirectory = data.string();
    const bool written = (*writer)(window, target.string());
    g.datadirectory = before;
    return written;
}
