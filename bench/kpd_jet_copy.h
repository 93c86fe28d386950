#pragma once
// A KPD database as the program's writer left it through the SQLite stand-in, copied
// into a Jet 4 file of the program's own Jet 4 writer with the column kinds of the tests' Jet
// files (long texts as memos, quantities and prices as doubles, the rest text), so that a bench
// reads it through libmdb as a user without a writing driver does.

#include "exchange/kpd_context.h"
#include "platform/access/database.h"
#include "tests/exchange/gbb_jet_fixture.h"

#include <filesystem>
#include <string>

// False when the written file cannot be read, or libmdb finds another number of rows in
// a table of the copy.
inline bool jet_copy(const std::filesystem::path& from, const std::string& driver,
                     const std::filesystem::path& to)
{
    const auto db = accessdb::open_odbc(tarnok::kpd::connection_string(driver, from, ""));
    if (!db) return false;
    gbb_fixture::gbb_tables tables;
    for (const std::string& name : db->tables()) {
        const auto t = db->read(name);
        if (!t) return false;
        gbb_fixture::gbb_table& out = tables[name];
        for (const accessdb::column& c : t->columns)
            out.columns.push_back(c.name);
        out.rows = t->rows;
    }
    gbb_jet_fixture::write_gbb(to, tables);
    const auto jet = accessdb::open_mdb(to);
    if (!jet) return false;
    for (const auto& [name, t] : tables) {
        const auto read = jet->read(name);
        if (!read || read->rows.size() != t.rows.size()) return false;
    }
    return true;
}
