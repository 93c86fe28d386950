#pragma once
// A KPD writer called as the save-as calls it for a typed extension (the central file
// dialog offers none), as it is registered; its template lies in `data`, the data folder
// for the length of the call only.

#include "app/settings/rawglobals.h"
#include "document/file_formats.h"
#include "platform/odbc/connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The rows of a query on a stand-in file written through `driver`, each as its values
// joined by "|", a null as "null".
inline std::vector<std::string> stand_in_rows(const std::string& driver,
                                              const std::filesystem::path& file,
                                              const std::string& sql)
{
    odbc::connection c("Driver={" + driver + "};Database=" + file.string());
    std::vector<std::string> out;
    for (const auto& row : c.query(sql).rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            const auto* s = std::get_if<std::string>(&row[i]);
            line += (i ? "|" : "") + (s ? *s : std::string("null"));
        }
        out.push_back(line);
    }
    return out;
}
