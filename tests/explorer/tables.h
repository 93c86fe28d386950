#pragma once
// Tables for the explorer's searches and panes, built with the table engine in a temp
// folder and opened under their aliases: a 2015 catalogue with deficodes (main codes with
// positions 1 and 3, a two-position code 12, one with position 3 alone, one without
// deficodes, one with a 230-character text), and helpers for the rest. The catalogue is laid
// by hand: its publisher delivers it and the program only reads it.

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/session.h"
#include "platform/xbase/table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace explorer_test {

using cells = std::vector<xbase::value>;

// A table with its tags and rows in `folder`, open under `alias`.
inline xbase::table& make_table(xbase::session& s, const std::filesystem::path& folder,
                                const std::string& stem, const std::string& fields,
                                std::vector<xbase::tag_def> tags, std::vector<cells> rows,
                                const std::string& alias)
{
    if (s.used(alias)) s.close(alias);
    const std::filesystem::path file = folder / (stem + ".dbf");
    xbase::table::create(file, xbase::parse_field_list(fields),
                         xbase::table_variant::visual_foxpro);
    xbase::table& t = s.open(file, alias);
    for (const auto& def : tags)
        t.add_tag(def);
    for (const cells& row : rows) {
        t.append_blank();
        for (std::size_t i = 0; i < row.size(); ++i)
            if (!row[i].is_null()) t.set(static_cast<int>(i), row[i]);
    }
    t.flush();
    return t;
}

class tables
{
public:
    tables() { EXPECT_TRUE(dir_.isValid()); }

    xbase::table& make(const std::string& stem, const std::string& fields,
                       std::vector<xbase::tag_def> tags, std::vector<cells> rows,
                       const std::string& alias = {})
    {
        return make_table(s, folder, stem, fields, std::move(tags), std::move(rows),
                          alias.empty() ? stem : alias);
    }

    // 230 characters with a fill-in at 190 whose closing brace lies beyond the cut.
    static std::string long_text()
    {
        return std::string(189, 'a') + "{" + std::string(20, 'b') + "}" + std::string(19, 'c');
    }

    xbase::table& make_catalogue(const std::string& header = "2015 Testcatalogus")
    {
        const auto r = [](const char* kind, const char* code, const char* pos, const char* inh,
                          double line, std::string text, const char* aanw = "",
                          const char* unit = "") {
            return cells{
                std::string(kind), std::string(code), std::string(pos), std::string(inh), line,
                std::move(text),   std::string(aanw), std::string(unit)};
        };
        return make("cat",
                    "soortregel C(2); hoofdcode C(6); defi_pos C(2); defi_inh C(2); "
                    "regelnr N(6,2); tekst M; code_aanw C(1); eenheid C(4) null",
                    {{"cat_h", "hoofdcode", "soortregel=\"43\""}, {"cat_d", "hoofdcode+defi_pos"}},
                    {r("40", "", "", "", 0, header),
                     r("41", "22", "", "", 0, "Grondwerk"),
                     r("42", "2210", "", "", 0, "Ontgraven en aanvullen"),
                     r("43", "221010", "00", "00", 0, "Ontgraven van grond", "", "m3"),
                     r("44", "221010", "00", "00", 1, "Ontgraven van grond in den droge"),
                     r("45", "221010", "10", "01", 1, "grondsoort: klei"),
                     r("45", "221010", "10", "01", 2, "met keien"),
                     r("45", "221010", "10", "02", 1, "grondsoort: zand"),
                     r("45", "221010", "10", "0-", 1.01, "Kies de grondsoort.", "A"),
                     r("45", "221010", "10", "11", 1, "grondsoort: veen"),
                     r("45", "221010", "30", "01", 1, "in depot"),
                     r("45", "221010", "30", "03", 1, "afvoeren over {...} km"),
                     r("45", "221010", "30", "03", 2, "naar een erkende verwerker {"),
                     r("43", "221020", "00", "00", 0, "Afvoeren", "", "gld"),
                     r("45", "221020", "12", "34", 1, "klei naar stort"),
                     r("45", "221020", "12", "34", 2, "met bon"),
                     r("43", "221030", "00", "00", 0, "Alleen positie drie", "", "m2"),
                     r("45", "221030", "30", "01", 1, "drie een"),
                     r("43", "221040", "00", "00", 0, "Zonder deficodes"),
                     r("44", "221040", "00", "00", 1, "alleen de eigen tekst met klei"),
                     r("43", "221050", "00", "00", 0, "Lange regel"),
                     r("45", "221050", "10", "01", 1, long_text())});
    }

    QTemporaryDir dir_;
    const std::filesystem::path folder = std::filesystem::path(dir_.path().toStdString());
    xbase::session s;
};

} // namespace explorer_test
