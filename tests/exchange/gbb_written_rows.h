#pragma once
// What a written KPD bestek database holds, as its tests compare it: a table's rows as texts
// of the named columns, the one setting of a keyword, and the settings and item texts of the
// 2015 sample.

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

// The settings of the 2015 sample written into the shipped template whose `Ini` holds a
// keyword of the other package's own, which stays, and "eurobestek", which the writer
// replaces whatever the case of its keyword.
inline void expect_sample_settings(const std::filesystem::path& file)
{
    EXPECT_EQ(setting(file, "Extra"), "blijft");
    EXPECT_EQ(setting(file, "EuroBestek"), "1");
    EXPECT_EQ(setting(file, "Jaarversie"), "200510");
    EXPECT_EQ(setting(file, "Releaseversie"), "201507");
    EXPECT_EQ(setting(file, "FontSizeOverig"), "         9");
    EXPECT_EQ(setting(file, "Besteksvorm"), "Bestek");
    EXPECT_EQ(setting(file, "Besteknummer"), "2026-014");
    EXPECT_EQ(setting(file, "Kolom_22"), "1,13,25,42,134,142,162,166,187,191");
    EXPECT_EQ(setting(file, "RAWnummer"), "") << "only before catalogue 2005";
}

// The item texts of the 2015 sample as the writer writes them from the reader's line layout,
// as `text_columns`: a heading's own line not repeated; the lines of 50 of a text, which go
// on in kind "9", one run again, closed with a blank for the line feed that ends the last;
// each chosen content a run of its own.
inline const std::vector<std::string> text_columns = {"post",   "deficode", "regelnr",
                                                      "selekt", "vrij",     "tekst"};
inline const std::vector<std::string> sample_texts_again = {
    "010|0000|010||0150|",
    "010010|1009|010||0150|.....",
    "010010|1001|010||0000|grondsoort: klei",
    "010010|2009|010||0150|.....",
    "010010|2002|010||0000|ontgraven grond afvoeren; de grond wordt eigendom van de aannemer",
    "010010|0000|010||0000|Ontgraven van grond in den droge, volgens ",
    "010010|0000|020||1115|tekening  RI-01 . ",
    "010010|0000|030||0000|Verrekening naar het profiel van ontgraving. ",
    "010010|1002|010|T|0000|grondsoort: zand ",
    "010010|2001|010|T|0000|ontgraven grond in depot zetten binnen het werk ",
    "010020|0000|010||0150|Aanvullen van de sleuf met de in depot gezette grond, in lagen van ten "
    "hoogste dertig centimeter, elke laag verdicht tot de dichtheid die de directie "
    "voorschrijft. ",
    "010030|0000|010||0150|Proefsleuven graven ",
    "9|0000|010||0150|",
};

} // namespace gbb_written
