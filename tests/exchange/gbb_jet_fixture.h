#pragma once
// The KPD databases of gbb_fixture.h as Jet 4 files made by the program's own Jet 4 writer, read
// through libmdb: long texts as memos, quantities and prices as doubles, the rest text
// columns; Jet tables in the stand-in's format. And the document table as text, to hold a
// read through libmdb against one through the stand-in.

#include "gbb_fixture.h"
#include "platform/access/jet4_writer.h"
#include "platform/xbase/table.h"

#include <algorithm>
#include <array>

namespace gbb_jet_fixture {

inline jet4::kind kind_of(const std::string& column)
{
    static const std::array<const char*, 5> memos = {"romptekst", "tekst", "info", "setting",
                                                     "omschr"};
    static const std::array<const char*, 6> doubles = {"hoeveelheid",        "aantal",
                                                       "inschrijfprijspenp", "kostprijspeob",
                                                       "prijspereenheid",    "produktieaantal"};
    auto in = [&column](const auto& names) {
        return std::any_of(names.begin(), names.end(),
                           [&column](const char* n) { return column == n; });
    };
    return in(memos) ? jet4::kind::memo : in(doubles) ? jet4::kind::real : jet4::kind::text;
}

inline std::vector<jet4::table> jet_tables(const gbb_fixture::gbb_tables& tables)
{
    std::vector<jet4::table> out;
    for (const auto& [name, t] : tables) {
        jet4::table j{name, {}, {}};
        for (const std::string& c : t.columns)
            j.columns.push_back({c, kind_of(c)});
        for (const auto& row : t.rows) {
            std::vector<jet4::value> values;
            for (std::size_t i = 0; i < row.size(); ++i)
                if (j.columns[i].type == jet4::kind::real && row[i].empty())
                    values.emplace_back(std::nullopt);
                else
                    values.emplace_back(row[i]);
            j.rows.push_back(std::move(values));
        }
        out.push_back(std::move(j));
    }
    return out;
}

// Jet tables as the stand-in keeps them: every column text, a null an empty text.
inline gbb_fixture::gbb_tables text_tables(const std::vector<jet4::table>& tables)
{
    gbb_fixture::gbb_tables out;
    for (const jet4::table& j : tables) {
        gbb_fixture::gbb_table& t = out[j.name];
        for (const jet4::column& c : j.columns)
            t.columns.push_back(c.name);
        for (const auto& row : j.rows) {
            std::vector<std::string> values;
            for (const jet4::value& v : row)
                values.push_back(v.value_or(""));
            t.rows.push_back(std::move(values));
        }
    }
    return out;
}

inline void write_gbb(const std::filesystem::path& file, const gbb_fixture::gbb_tables& tables)
{
    jet4::write(file, jet_tables(tables));
}

// Every row of the table with all its fields, in file order.
inline std::vector<std::string> all_rows(xbase::table& t)
{
    std::vector<std::string> out;
    t.set_order("");
    for (t.go_top(); !t.eof(); t.skip()) {
        std::string r;
        for (int f = 0; f < t.field_count(); ++f)
            r += t.field(f).name + "=" +
                 (t.field(f).type == xbase::field_type::memo ? t.get(f).as_string()
                                                             : std::string(t.raw(f))) +
                 "|";
        out.push_back(r);
    }
    return out;
}

} // namespace gbb_jet_fixture
