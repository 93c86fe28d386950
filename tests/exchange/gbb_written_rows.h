#pragma once
// What a written KPD bestek database holds, as its tests compare it: a table's rows as texts
// of the named columns, and the one setting of a keyword.

#include "platform/access/database.h"
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gbb_written {

// The table as libmdb reads it; a missing file or table fails the test.
inline accessdb::table_data table(const std::filesystem::path& file, const std::string& name)
{
    auto db = accessdb::open_mdb(file);
    EXPECT_TRUE(db) << file;
    if (!db) return {};
    auto t = db->read(name);
    EXPECT_TRUE(t) << name;
    return t ? *t : accessdb::table_data{};
}

// The rows in the file's order as "a|b|c" of the named columns, a carriage return as "\r".
inline std::vector<std::string> rows_of(const std::filesystem::path& file, const std::string& name,
                                        const std::vector<std::string>& columns)
{
    const accessdb::table_data t = table(file, name);
    std::vector<std::string> out;
    for (const auto& r : t.rows) {
        std::string s;
        for (std::size_t i = 0; i < columns.size(); ++i)
            s += (i ? "|" : "") + accessdb::table_data::value(r, t.column_of(columns[i]));
        out.push_back(text::strtran(s, "\r", "\\r"));
    }
    return out;
}

// The setting of `Ini` under the keyword in any case; more than one row of it fails.
inline std::string setting(const std::filesystem::path& file, const std::string& keyword)
{
    std::string out;
    int found = 0;
    for (const std::string& r : rows_of(file, "Ini", {"keyword", "setting"}))
        if (text::lower(r.substr(0, r.find('|'))) == text::lower(keyword)) {
            out = r.substr(r.find('|') + 1);
            ++found;
        }
    EXPECT_LE(found, 1) << "one row per keyword: " << keyword;
    return out;
}

} // namespace gbb_written
