// Desktop-database files through both ways in: what libmdb refuses, and a database
// reached through an ODBC driver (SQLite here), its tables and values found by any case.

#include "platform/access/database.h"
#include "platform/odbc/connection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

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
