// Desktop-database files through both ways in: what libmdb refuses, and a database
// reached through an ODBC driver (SQLite here), its tables and values found by any case.

#include "platform/access/database.h"
#include "platform/access/jet4_writer.h"
#include "platform/odbc/connection.h"
#include "tests/bounded_child.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

const std::string sqlite = ODBC_DRIVER_DIR "/libsqlite3odbc.so";

TEST(access, libmdb_refuses_what_is_no_jet_file)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    struct refused
    {
        const char* why;
        std::string content;
    };
    const refused cases[] = {
        {"text", "Dit is geen database.\r\n"},
        {"empty", ""},
        {"a Jet signature and nothing after it",
         std::string("\x00\x01\x00\x00Standard Jet DB\x00", 20)},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.why);
        const fs::path p = folder / "x.mdb";
        std::ofstream(p, std::ios::binary) << c.content;
        EXPECT_EQ(accessdb::open_mdb(p), nullptr);
    }
    EXPECT_EQ(accessdb::open_mdb(folder / "absent.mdb"), nullptr);
}

// Damaged copies of one table: each is refused at the opening or read whole, never short
// (libmdb passes over a row or page it cannot read with at most a warning).
TEST(access, a_damaged_jet_file_is_refused_or_read_whole)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    constexpr std::size_t rows = 3050, page = 4096;
    jet4::table t{"Posten", {{"nummer", jet4::kind::long_integer, 0}, {"tekst"}}, {}};
    for (std::size_t i = 0; i < rows; ++i)
        t.rows.push_back({std::to_string(i), "post " + std::to_string(i)});
    const std::string sound = jet4::make({t});
    {
        const fs::path p = folder / "heel.mdb";
        std::ofstream(p, std::ios::binary) << sound;
        const auto db = accessdb::open_mdb(p);
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->read("posten")->rows.size(), rows);
    }
    std::mt19937 random(110);
    const auto below = [&](std::size_t n) { return std::size_t(random() % n); };
    int refused = 0;
    for (int copy = 0; copy < 60; ++copy) {
        std::string bytes = sound;
        std::string how;
        if (copy % 2 == 0) {
            const std::size_t at = page + below(bytes.size() - page - 16);
            for (std::size_t i = 0; i < 16; ++i)
                bytes[at + i] = static_cast<char>(random());
            how = "16 bytes at " + std::to_string(at);
        } else {
            // The page type, its free space, table and row count: the header's first bytes.
            const std::size_t at = page * (1 + below(bytes.size() / page - 1)) + below(14);
            bytes[at] = static_cast<char>(bytes[at] ^ (1 + below(255)));
            how = "one byte of the page header at " + std::to_string(at);
        }
        SCOPED_TRACE(how);
        const fs::path p = folder / "beschadigd.mdb";
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        const auto db = accessdb::open_mdb(p);
        if (!db) {
            ++refused;
            continue;
        }
        const auto read = db->read("Posten");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->rows.size(), rows);
    }
    EXPECT_GT(refused, 0) << "some copies are damaged where it matters";

    // A usage map libmdb cannot find leaves it a null map that its row fetch follows (found
    // by the fuzz target): the first user table's definition (page 3) points to a row its
    // page lacks.
    std::string lost = sound;
    const std::uint32_t no_such_row = (4u << 8) | 200u;
    lost.replace(3 * page + 55, 4, reinterpret_cast<const char*>(&no_such_row), 4);
    const fs::path p = folder / "kaartloos.mdb";
    std::ofstream(p, std::ios::binary | std::ios::trunc) << lost;
    EXPECT_EQ(accessdb::open_mdb(p), nullptr);
}

// A table of `columns` text columns "k1"... and three rows, as jet4mk writes it.
std::string wide_table(int columns)
{
    jet4::table t{"Breed", {}, {}};
    for (int i = 1; i <= columns; ++i)
        t.columns.push_back({"k" + std::to_string(i), jet4::kind::text, 8});
    for (int r = 1; r <= 3; ++r) {
        std::vector<jet4::value> row;
        for (int i = 1; i <= columns; ++i)
            row.push_back("r" + std::to_string(r) + "k" + std::to_string(i));
        t.rows.push_back(std::move(row));
    }
    return jet4::make({t});
}

// The table's definition page in `bytes`: the one that names its column "k1".
std::size_t definition_of_wide_table(const std::string& bytes)
{
    constexpr std::size_t page = 4096;
    const std::string name("k\0"
                           "1\0",
                           4);
    for (std::size_t at = 0; at + page <= bytes.size(); at += page)
        if (bytes[at] == 2 && bytes[at + 1] == 1 &&
            bytes.substr(at, page).find(name) != std::string::npos)
            return at;
    return std::string::npos;
}

// Each column's value is bound to a buffer of what its type can hold: a table of a hundred
// text columns costs no hundred memo-sized buffers.
TEST(access, a_wide_table_reads_with_buffers_sized_to_its_columns)
{
    QTemporaryDir dir;
    const fs::path p = fs::path(dir.path().toStdString()) / "breed.mdb";
    std::ofstream(p, std::ios::binary) << wide_table(100);
    const bounded_child::outcome o = bounded_child::run([&] {
        const auto db = accessdb::open_mdb(p);
        const auto t = db ? db->read("breed") : std::nullopt;
        if (!t) return std::string("niet gelezen");
        return std::to_string(t->rows.size()) + " " + t->rows[2][99];
    });
    EXPECT_EQ(o.answer, "3 r3k100");
    // Memo-sized buffers would add 25 MB to the reader's own some 20 MB (the sanitizers'
    // allocator included).
    EXPECT_LT(o.peak_kb, 32 * 1024);
}

// A definition counting more columns than Jet's 255 is damage, refused before a buffer is
// asked for any of them.
TEST(access, a_table_past_jets_columns_is_refused_as_damaged)
{
    QTemporaryDir dir;
    const std::string sound = wide_table(3);
    const std::size_t definition = definition_of_wide_table(sound);
    ASSERT_NE(definition, std::string::npos);
    for (const std::uint16_t count : {std::uint16_t(256), std::uint16_t(65535)}) {
        SCOPED_TRACE(count);
        std::string bytes = sound;
        // The column count and the largest column number of the definition.
        for (const std::size_t at : {std::size_t(41), std::size_t(45)}) {
            bytes[definition + at] = static_cast<char>(count & 0xff);
            bytes[definition + at + 1] = static_cast<char>(count >> 8);
        }
        const fs::path p = fs::path(dir.path().toStdString()) / "te-breed.mdb";
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        const bounded_child::outcome o = bounded_child::run([&] {
            return accessdb::open_mdb(p) ? std::string("geopend") : std::string("geweigerd");
        });
        EXPECT_EQ(o.answer, "geweigerd");
        EXPECT_LT(o.peak_kb, 64 * 1024);
    }
}

TEST(access, an_odbc_database_reads_tables_whole_by_any_case)
{
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/k.db";
    const std::string cs = "Driver={" + sqlite + "};Database=" + file;
    {
        odbc::connection c(cs);
        c.execute("CREATE TABLE \"22Inschr\" (\"Post\" TEXT, romptekst TEXT, aantal REAL)");
        c.execute("INSERT INTO \"22Inschr\" VALUES (?, ?, ?)",
                  {std::string("220010"), std::string("Graven"), 2.5});
        c.execute("INSERT INTO \"22Inschr\" VALUES (?, NULL, NULL)", {std::string("22")});
    }
    const auto db = accessdb::open_odbc(cs);
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->has_table("22INSCHR"));
    EXPECT_FALSE(db->has_table("Ini"));
    EXPECT_FALSE(db->read("Ini"));
    const auto t = db->read("22inschr");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rows.size(), 2u);
    const int post = t->column_of("POST"), text = t->column_of("RompTekst");
    ASSERT_GE(post, 0);
    EXPECT_EQ(accessdb::table_data::value(t->rows[0], post), "220010");
    EXPECT_EQ(accessdb::table_data::value(t->rows[0], text), "Graven");
    EXPECT_EQ(accessdb::table_data::value(t->rows[0], t->column_of("aantal")), "2.5");
    EXPECT_EQ(accessdb::table_data::value(t->rows[1], text), "") << "a null reads as empty";
    EXPECT_EQ(t->column_beginning("romp"), text);
    EXPECT_EQ(accessdb::table_data::value(t->rows[0], -1), "");
    EXPECT_NE(db->writer(), nullptr);
}

TEST(access, an_odbc_source_without_tables_is_no_database)
{
    QTemporaryDir dir;
    const std::string text_file = dir.path().toStdString() + "/tekst.db";
    std::ofstream(text_file) << "Dit is geen database.\r\n";
    EXPECT_EQ(accessdb::open_odbc("Driver={" + sqlite + "};Database=" + text_file), nullptr);
    EXPECT_EQ(accessdb::open_odbc("Driver={/geen/driver.so};Database=" + text_file), nullptr);
}

TEST(access, only_plain_names_are_quoted)
{
    EXPECT_EQ(accessdb::quoted_name("22Result"), "\"22Result\"");
    EXPECT_THROW(accessdb::quoted_name("a\"; DROP"), std::invalid_argument);
    EXPECT_THROW(accessdb::quoted_name(""), std::invalid_argument);
}

} // namespace
