#pragma once
// A KPD writer called as the save-as calls it for a typed extension (the central file
// dialog offers none), as it is registered; its template lies in `data`, the data folder
// for the length of the call only.

#include "app/settings/rawglobals.h"
#include "document/file_formats.h"
#include "platform/access/jet4_tables.h"
#include "platform/odbc/connection.h"
#include "platform/registry/registry.h"
#include "platform/ui/scripted_prompter.h"
#include "window/frmbestek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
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
inline std::vector<std::string>
stand_in_rows(const std::string& driver, const std::filesystem::path& file, const std::string& sql)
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

// The rows of a query on a Jet file as libmdb reads it, each as its values joined by "|", a
// null (or an empty text, which libmdb does not tell from one) as "null": its tables copied
// into a scratch SQLite database beside the temp folder's others, numbers as numbers, and
// the query run there. Nothing when libmdb cannot read the file.
inline std::vector<std::string> jet_rows(const std::filesystem::path& file, const std::string& sql)
{
    const auto tables = accessdb::read_tables(file);
    if (!tables) return {};
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() /
        ("jet_rows_" + std::to_string(::getpid()) + "_" + file.filename().string() + ".sqlite");
    std::filesystem::remove(scratch);
    std::vector<std::string> out;
    {
        odbc::connection c("Driver={" ODBC_DRIVER_DIR "/libsqlite3odbc.so};Database=" +
                           scratch.string());
        for (const jet4::table& t : *tables) {
            std::string create = "CREATE TABLE \"" + t.name + "\" (",
                        insert = "INSERT INTO \"" + t.name + "\" VALUES (";
            for (std::size_t i = 0; i < t.columns.size(); ++i) {
                const jet4::kind k = t.columns[i].type;
                const char* type =
                    k == jet4::kind::real || k == jet4::kind::currency ? " REAL"
                    : k == jet4::kind::text || k == jet4::kind::memo || k == jet4::kind::date_time
                        ? " TEXT"
                        : " INTEGER";
                create += (i ? ", \"" : "\"") + t.columns[i].name + "\"" + type;
                insert += i ? ", ?" : "?";
            }
            c.execute(create + ")");
            for (const auto& row : t.rows) {
                std::vector<odbc::value> values;
                for (const jet4::value& v : row)
                    values.push_back(v ? odbc::value(*v) : odbc::value(std::monostate{}));
                c.execute(insert + ")", values);
            }
        }
    }
    {
        odbc::connection c("Driver={" ODBC_DRIVER_DIR "/libsqlite3odbc.so};Database=" +
                           scratch.string());
        // Numbers as SQLite writes them as text: a double with at least one decimal.
        const auto shown = [](const odbc::value& v) -> std::string {
            if (const auto* s = std::get_if<std::string>(&v)) return *s;
            if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
            if (const auto* d = std::get_if<double>(&v)) {
                char b[32];
                std::snprintf(b, sizeof b, "%.15g", *d);
                std::string t = b;
                return t.find_first_of(".e") == std::string::npos ? t + ".0" : t;
            }
            return "null";
        };
        for (const auto& row : c.query(sql).rows) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i)
                line += (i ? "|" : "") + shown(row[i]);
            out.push_back(line);
        }
    }
    std::filesystem::remove(scratch);
    return out;
}

// "Opslaan als..." on `window` with `out` typed: `entry` offered, the file written and read
// back by `written`, no ".bst" beside it, the window's name and changed state kept; then,
// with PostgreSQL's driver in "oaccess" and `any_driver` (the INI switch that lets the
// stand-in's driver write) off, `entry` no longer offered.
inline void save_as_offers_and_writes(tarnok::frmbestek& window, bool& any_driver,
                                      ui::scripted_prompter& prompts, const std::string& entry,
                                      const std::filesystem::path& out,
                                      const std::function<bool()>& written)
{
    const std::string name = window.originalfilename();
    const bool changed = window.ischanged();
    const auto offered = [&] {
        std::vector<std::string> listed;
        for (const auto& f : prompts.file_requests.at(0).filters)
            listed.push_back(f.first + "|" + f.second);
        return listed;
    };
    prompts.file_requests.clear();
    prompts.answer_file(ui::file_choice{out.string(), 1});
    ASSERT_TRUE(window.methods().run("savebestekas").has_value());
    ASSERT_EQ(prompts.file_requests.size(), 1u);
    const std::vector<std::string> listed = offered();
    EXPECT_NE(std::find(listed.begin(), listed.end(), entry), listed.end())
        << ::testing::PrintToString(listed);
    EXPECT_TRUE(prompts.questions.empty()) << prompts.questions.front().text;
    EXPECT_TRUE(written()) << out;
    EXPECT_FALSE(std::filesystem::exists(out.parent_path() / (out.stem().string() + ".bst")));
    EXPECT_EQ(window.originalfilename(), name);
    EXPECT_EQ(window.ischanged(), changed);

    registry::store().write_string(registry::hive::current_user,
                                   "Software\\ODBC\\ODBC.INI\\oaccess", "Driver",
                                   "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so");
    any_driver = false;
    prompts.file_requests.clear();
    prompts.answer_file(std::nullopt);
    ASSERT_TRUE(window.methods().run("savebestekas").has_value());
    ASSERT_EQ(prompts.file_requests.size(), 1u);
    const std::vector<std::string> without = offered();
    EXPECT_EQ(std::find(without.begin(), without.end(), entry), without.end());
}
