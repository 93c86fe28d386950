/*
 * Runs the ODBC wrapper against the real driver manager and the SQLite driver: values out and
 * back, transactions, and what an error carries. The fixture deletes the database file before each
 * of its tests, so a test creates its own table and may open the source a second time to see what
 * the first connection left. The identifier test stands outside the fixture, as it needs no data
 * source.
 */
#include "platform/odbc/connection.h"
#include "tests/platform/odbc/private_odbc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A private odbc.ini naming the data source "sqlRAW" on an empty SQLite file.
class odbc_connection : public ::testing::Test
{
protected:
    // The ini files are written on the first call in the process, so these tests share one name;
    // another name would have no section there.
    void SetUp() override { odbc_test::fresh_sqlite_source("sqlRAW"); }
};

TEST_F(odbc_connection, values_pass_as_bound_parameters_and_come_back_typed)
{
    odbc::connection db("sqlRAW");
    EXPECT_EQ(db.dbms_name(), "SQLite");
    db.execute("create table t (n integer, r double precision, s varchar(200), d date)");
    struct row
    {
        const char* why;
        odbc::value n, r, s, d;
    };
    // SQLite does not enforce the 200 of varchar(200), so the column takes all 10000 characters.
    const std::string long_text(10000, 'x');
    const row rows[] = {
        {"plain", std::int64_t{12}, 1.25, std::string("Weg"), odbc::date{2024, 2, 29}},
        {"quote in a name", std::int64_t{-12}, 0.0, std::string("Weg 'Noord'"), odbc::date{}},
        {"statement in a name", std::int64_t{0}, -3.5, std::string("x'); drop table t;--"),
         odbc::date{1999, 12, 31}},
        {"characters beyond ASCII", std::int64_t{1}, 2.0, std::string("financiële €"),
         odbc::value{}},
        {"text longer than a read", {}, {}, long_text, {}},
    };
    auto insert = db.prepare("insert into t values (?, ?, ?, ?)");
    for (const auto& r : rows)
        insert.execute({r.n, r.r, r.s, r.d});

    // The parameter filters nothing out, but a null in s would fail the comparison, so every row
    // needs a text. Ordering by rowid gives insertion order, which the loop below relies on.
    const odbc::result got =
        db.query("select n, r, s, d from t where s <> ? order by rowid", {std::string("nothing")});
    ASSERT_EQ(got.rows.size(), std::size(rows));
    // Selected as n and looked up as N: the lookup has to ignore case.
    EXPECT_EQ(got.columns[got.index("N")].kind, odbc::column_kind::integer);
    EXPECT_EQ(got.columns[got.index("d")].kind, odbc::column_kind::date);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].why);
        EXPECT_EQ(got.rows[i][0], rows[i].n);
        EXPECT_EQ(got.rows[i][1], rows[i].r);
        EXPECT_EQ(got.rows[i][2], rows[i].s);
        EXPECT_EQ(got.rows[i][3], rows[i].d);
    }
    EXPECT_EQ(
        db.query("select count(*) from t where s = ?", {std::string("Weg 'Noord'")}).rows[0][0],
        odbc::value{std::int64_t{1}});
}

TEST_F(odbc_connection, a_transaction_is_kept_only_by_its_commit)
{
    {
        odbc::connection db("sqlRAW");
        db.execute("create table t (n integer)");
        db.begin();
        db.execute("insert into t values (?)", {std::int64_t{1}});
        db.rollback();
        db.begin();
        db.execute("insert into t values (?)", {std::int64_t{2}});
        db.commit();
        EXPECT_FALSE(db.in_transaction());
        db.begin();
        db.execute("insert into t values (?)", {std::int64_t{3}});
        // Gone without a commit: rolled back.
    }
    // Of the values 1, 2 and 3, only 2 was committed.
    odbc::connection db("sqlRAW");
    const auto r = db.query("select n from t");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], odbc::value{std::int64_t{2}});
}

TEST_F(odbc_connection, failures_carry_the_sqlstate)
{
    try {
        odbc::connection db("geenbron");
        FAIL() << "connected to a source that is not configured";
    } catch (const odbc::error& e) {
        // IM002 is the driver manager's own state for an unknown data source.
        EXPECT_EQ(e.sqlstate(), "IM002") << e.what();
    }
    odbc::connection db("sqlRAW");
    try {
        db.query("select * from missing_table");
        FAIL() << "selected from a table that does not exist";
    } catch (const odbc::error& e) {
        // This state comes from the driver, so only its fixed length of five is checked.
        EXPECT_EQ(e.sqlstate().size(), 5u);
        EXPECT_NE(std::string(e.what()).find("missing_table"), std::string::npos) << e.what();
    }
}

TEST(odbc_identifier, only_plain_names_may_stand_in_a_statement)
{
    for (const char* ok : {"bestekdeel", "defi_inh", "_x", "tab6"})
        EXPECT_TRUE(odbc::plain_identifier(ok)) << ok;
    // A digit may follow the first character but not be it: "tab6" passes, "6tab" does not.
    for (const char* bad : {"", "6tab", "a b", "a;drop", "naam\"", "financiële"})
        EXPECT_FALSE(odbc::plain_identifier(bad)) << bad;
}

} // namespace
