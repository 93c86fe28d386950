// The indexes and primary keys the Jet 4 writer writes, walked by libmdb's own index code
// (every row found once, in key order, over as many index pages as the keys take), read
// back by the template reader as they were declared, shown by mdb-schema; the file still
// read whole by MDB Tools and mdb-reader.

#include "platform/access/jet4_tables.h"
#include "platform/access/jet4_writer.h"

#include "tests/platform/access/command_output.h"

#include <gtest/gtest.h>
#include <mdbtools.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>

namespace jet4 {
void PrintTo(const index& x, std::ostream* out)
{
    *out << x.name << " (";
    for (const index_key& k : x.keys)
        *out << k.column << (k.ascending ? " " : " desc ");
    *out << ")" << (x.unique ? " unique" : "") << (x.primary ? " primary" : "")
         << (x.ignore_nulls ? " ignore-nulls" : "") << (x.required ? " required" : "");
}
} // namespace jet4

namespace {

namespace fs = std::filesystem;
using jet4::kind;

// The rows of `table` in the order libmdb's walk of index `index` reaches them, each as
// its values' texts ("" a null); nothing when libmdb finds no such index.
std::optional<std::vector<std::vector<std::string>>>
rows_through_index(const fs::path& file, const std::string& table, const std::string& index)
{
    MdbHandle* mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
    if (!mdb) return std::nullopt;
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    std::optional<std::vector<std::vector<std::string>>> out;
    MdbTableDef* t = nullptr;
    MdbHandle* walker = nullptr;
    if (mdb_read_catalog(mdb, MDB_TABLE))
        for (unsigned i = 0; i < mdb->num_catalog && !t; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (e->object_type == MDB_TABLE && table == e->object_name) t = mdb_read_table(e);
        }
    if (t) {
        mdb_read_columns(t);
        mdb_read_indices(t);
        std::vector<std::string> buffers(t->num_cols, std::string(4096, '\0'));
        std::vector<int> lens(t->num_cols, 0);
        for (unsigned c = 0; c < t->num_cols; ++c)
            mdb_bind_column(t, static_cast<int>(c + 1), buffers[c].data(), &lens[c]);
        MdbIndex* x = nullptr;
        for (unsigned i = 0; i < t->indices->len; ++i) {
            auto* candidate = static_cast<MdbIndex*>(g_ptr_array_index(t->indices, i));
            if (index == candidate->name) x = candidate;
        }
        if (x) {
            // The index pages are read through a handle of their own, as libmdb's index
            // scan does, so that reading a row does not lose the walk's page.
            walker = mdb_clone_handle(mdb);
            MdbIndexChain chain{};
            out.emplace();
            guint32 pg = 0;
            guint16 row = 0;
            while (mdb_index_find_next(walker, x, &chain, &pg, &row) && out->size() < 1000000) {
                mdb_read_pg(mdb, pg);
                if (!mdb_read_row(t, row)) {
                    out->push_back(
                        {"<no row at " + std::to_string(pg) + ":" + std::to_string(row) + ">"});
                    continue;
                }
                std::vector<std::string> values;
                for (unsigned c = 0; c < t->num_cols; ++c)
                    values.emplace_back(buffers[c].data(), lens[c] > 0 ? lens[c] : 0);
                out->push_back(std::move(values));
            }
        }
        mdb_free_tabledef(t);
    }
    if (walker) mdb_close(walker);
    mdb_close(mdb);
    return out;
}

std::string text_of(const jet4::value& v)
{
    return v ? *v : std::string();
}

// A key's values in the order an ascending index keeps them: nulls first, numbers by
// their value, dates by their text (which sorts as they do), yes before no.
bool key_before(kind k, const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return a.empty() && !b.empty();
    switch (k) {
    case kind::date_time:
        return a < b;
    case kind::yes_no:
        return a == "1" && b == "0";
    default:
        return std::stod(a) < std::stod(b);
    }
}

struct key_case
{
    const char* why;
    kind type;
    int rows;
    bool ascending;
    std::function<jet4::value(std::mt19937&, int)> value;
};

// Each kind of key over rows in random order: libmdb's walk of the index reaches every
// row once, in the order of the key (then of the rows, as Jet breaks ties by where a row
// lies), over one leaf, many leaves, and leaves under two levels of pages above them.
TEST(jet4_index, libmdb_walks_every_kind_of_key_in_order)
{
    const auto pick = [](std::mt19937& r, long long low, long long high) {
        return std::uniform_int_distribution<long long>(low, high)(r);
    };
    const auto nullable = [&](std::mt19937& r, jet4::value v) {
        return pick(r, 0, 9) == 0 ? std::nullopt : v;
    };
    const key_case cases[] = {
        {"long, extremes and negatives, many leaves", kind::long_integer, 3000, true,
         [&](std::mt19937& r, int i) -> jet4::value {
             if (i < 2) return std::to_string(i == 0 ? INT32_MIN : INT32_MAX);
             return nullable(r, std::to_string(pick(r, INT32_MIN, INT32_MAX)));
         }},
        {"long, no rows: an empty leaf", kind::long_integer, 0, true,
         [](std::mt19937&, int) -> jet4::value { return std::nullopt; }},
        {"long, three levels of pages", kind::long_integer, 120000, true,
         [&](std::mt19937& r, int) -> jet4::value {
             return std::to_string(pick(r, -100000, 100000));
         }},
        {"long, descending", kind::long_integer, 2000, false,
         [&](std::mt19937& r, int) -> jet4::value {
             return nullable(r, std::to_string(pick(r, -5000, 5000)));
         }},
        {"integer", kind::integer, 1500, true,
         [&](std::mt19937& r, int) -> jet4::value {
             return nullable(r, std::to_string(pick(r, -32768, 32767)));
         }},
        {"byte", kind::byte, 700, true,
         [&](std::mt19937& r, int) -> jet4::value {
             return nullable(r, std::to_string(pick(r, 0, 255)));
         }},
        {"double, fractions, zero and negatives", kind::real, 1500, true,
         [&](std::mt19937& r, int i) -> jet4::value {
             if (i < 3) return std::string(i == 0 ? "0" : i == 1 ? "-0.5" : "1e-300");
             char buf[64];
             std::snprintf(buf, sizeof buf, "%lld.%03llde%lld", pick(r, -9999, 9999),
                           pick(r, 0, 999), pick(r, -20, 20));
             return nullable(r, std::string(buf));
         }},
        {"currency", kind::currency, 1500, true,
         [&](std::mt19937& r, int i) -> jet4::value {
             if (i == 0) return std::string("-922337203685477.5808");
             char buf[64];
             std::snprintf(buf, sizeof buf, "%lld.%04lld", pick(r, -99999999, 99999999),
                           pick(r, 0, 9999));
             return nullable(r, std::string(buf));
         }},
        {"date and time", kind::date_time, 1500, true,
         [&](std::mt19937& r, int) -> jet4::value {
             char buf[64];
             std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld",
                           pick(r, 1900, 2150), pick(r, 1, 12), pick(r, 1, 28), pick(r, 0, 23),
                           pick(r, 0, 59), pick(r, 0, 59));
             return nullable(r, std::string(buf));
         }},
        {"yes/no", kind::yes_no, 900, true,
         [&](std::mt19937& r, int) -> jet4::value { return pick(r, 0, 1) ? "1" : "0"; }},
    };
    QTemporaryDir dir;
    std::mt19937 rng(20270102);
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.why);
        jet4::table t{"T", {{"n", kind::long_integer}, {"k", c.type}}, {}};
        for (int i = 0; i < c.rows; ++i)
            t.rows.push_back({std::to_string(i), c.value(rng, i)});
        t.indexes.push_back({"k_index", {{"k", c.ascending}}});
        const fs::path file = fs::path(dir.path().toStdString()) / "k.mdb";
        jet4::write(file, {t});
        const auto walked = rows_through_index(file, "T", "k_index");
        ASSERT_TRUE(walked) << "libmdb finds no index";
        ASSERT_EQ(walked->size(), t.rows.size());
        std::vector<bool> seen(t.rows.size());
        for (std::size_t i = 0; i < walked->size(); ++i) {
            const auto& row = (*walked)[i];
            ASSERT_EQ(row.size(), 2u) << row.front();
            const std::size_t n = std::stoul(row[0]);
            ASSERT_LT(n, seen.size());
            ASSERT_FALSE(seen[n]) << "row " << n << " twice";
            seen[n] = true;
            // libmdb gives the yes/no, not the text written.
            const std::string want =
                c.type == kind::yes_no ? *t.rows[n][1] : text_of(t.rows[n][1]);
            if (c.type == kind::long_integer || c.type == kind::integer || c.type == kind::byte ||
                c.type == kind::date_time || c.type == kind::yes_no) {
                ASSERT_EQ(row[1], want) << "row " << n << " reads otherwise than written";
            }
            if (i == 0) continue;
            const auto& before = (*walked)[i - 1];
            const std::string& a = c.ascending ? before[1] : row[1];
            const std::string& b = c.ascending ? row[1] : before[1];
            if (c.ascending || (!a.empty() && !b.empty())) {
                ASSERT_FALSE(key_before(c.type, b, a))
                    << "entry " << i << ": " << before[1] << " then " << row[1];
            } else {
                ASSERT_FALSE(b.empty() && !a.empty()) << "a null before a value, descending";
            }
            if (!key_before(c.type, a, b) && !key_before(c.type, b, a) &&
                before[1].empty() == row[1].empty()) {
                EXPECT_LT(std::stoul(before[0]), n) << "equal keys in the order of the rows";
            }
        }
    }
}

// What a template declares comes back from the file as it was (names, key columns and
// their order, unique, primary key, nulls left out, required), the file written again
// from what was read is the same to the byte, and a key of two columns sorts by the first
// and then the second.
TEST(jet4_index, declared_indexes_read_back_and_two_columns_sort_in_turn)
{
    jet4::table t{"Tarief",
                  {{"volgnr", kind::long_integer},
                   {"post", kind::integer},
                   {"datum", kind::date_time},
                   {"omschrijving", kind::text, 40},
                   {"bedrag", kind::currency}},
                  {}};
    std::mt19937 rng(7);
    for (int i = 0; i < 1200; ++i)
        t.rows.push_back({std::to_string(i + 1), std::to_string(rng() % 40),
                          i % 17 == 0 ? jet4::value()
                                      : "2026-0" + std::to_string(1 + rng() % 9) + "-1" +
                                            std::to_string(rng() % 10) + " 00:00:00",
                          "regel " + std::to_string(i), i % 5 == 0 ? jet4::value() : "1.25"});
    t.indexes = {{"PrimaryKey", {{"volgnr"}}, true, true, false, true},
                 {"post_datum", {{"post"}, {"datum", false}}},
                 {"bedrag", {{"bedrag"}}, false, false, true}};
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "t.mdb";
    jet4::write(file, {t});
    const auto back = accessdb::read_tables(file);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ(back->front().indexes, t.indexes);
    EXPECT_EQ(back->front().rows.size(), t.rows.size());
    EXPECT_EQ(jet4::make(*back), jet4::make({t}));

    const auto pairs = rows_through_index(file, "Tarief", "post_datum");
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), t.rows.size());
    for (std::size_t i = 1; i < pairs->size(); ++i) {
        const auto& a = (*pairs)[i - 1];
        const auto& b = (*pairs)[i];
        const int pa = std::stoi(a[1]), pb = std::stoi(b[1]);
        ASSERT_LE(pa, pb) << "by post first";
        // Then by date descending, nulls last.
        if (pa != pb) continue;
        ASSERT_FALSE(a[2].empty() && !b[2].empty()) << i;
        if (!a[2].empty() && !b[2].empty()) {
            ASSERT_GE(a[2], b[2]) << i;
        }
    }
    const auto keys = rows_through_index(file, "Tarief", "PrimaryKey");
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->size(), t.rows.size());
    for (std::size_t i = 0; i < keys->size(); ++i)
        ASSERT_EQ((*keys)[i][0], std::to_string(i + 1));
    const auto amounts = rows_through_index(file, "Tarief", "bedrag");
    ASSERT_TRUE(amounts);
    EXPECT_EQ(amounts->size(), t.rows.size() - 240) << "rows with no amount stay out";
}

// The readers that share no code with the writer on a file with indexes over many pages:
// mdb-schema names the primary key and the indexes on their columns, mdb-export and the npm
// library mdb-reader (which reads the definitions around the indexes' entries, not their
// pages) read every row as written. (MDB Tools' mdb-sql seeks through an index only when
// libmdb is built with a text collation library, which Debian's is not.)
TEST(jet4_index, outside_readers_show_the_indexes_and_read_every_row)
{
    jet4::table t{"Post",
                  {{"nr", kind::long_integer}, {"code", kind::long_integer}, {"ja", kind::yes_no}},
                  {}};
    for (int i = 0; i < 5000; ++i)
        t.rows.push_back(
            {std::to_string((i * 7919) % 5000 + 1), std::to_string(i % 100), i % 3 ? "1" : "0"});
    t.indexes = {{"PrimaryKey", {{"nr"}}, true, true, false, true},
                 {"code", {{"code"}, {"ja", false}}},
                 {"uniek", {{"code"}, {"nr"}}, true}};
    QTemporaryDir dir;
    const std::string file = (fs::path(dir.path().toStdString()) / "p.mdb").string();
    jet4::write(file, {t});
    // Its MySQL form names the primary key and the indexes on their columns.
    const std::string schema = output_of("mdb-schema --indexes " + file + " mysql 2>&1");
    for (const char* line : {"ALTER TABLE `Post` ADD PRIMARY KEY (`nr`);",
                             "ALTER TABLE `Post` ADD INDEX `code` (`code`, `ja` DESC);",
                             "ALTER TABLE `Post` ADD UNIQUE INDEX `uniek` (`code`, `nr`);"})
        EXPECT_NE(schema.find(line), std::string::npos) << line << "\n" << schema;
    std::string exported = "nr,code,ja\n";
    for (const auto& row : t.rows)
        exported += *row[0] + "," + *row[1] + "," + *row[2] + "\n";
    EXPECT_EQ(output_of("mdb-export " + file + " Post"), exported);

    const bool ci = std::getenv("CI") && std::string(std::getenv("CI")) == "true";
    if (std::system("command -v node >/dev/null") != 0 ||
        !fs::exists(fs::path(MDB_READER_DIR) / "node_modules" / "mdb-reader")) {
        if (ci) FAIL() << "no mdb-reader under " << MDB_READER_DIR;
        GTEST_SKIP() << "no Node.js or mdb-reader (tools/scripts/install-mdb-reader.sh)";
    }
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(
        output_of(std::string("node ") + MDB_READER_SCRIPT + " " + MDB_READER_DIR + " " + file)));
    ASSERT_TRUE(json.isArray());
    ASSERT_EQ(json.array().size(), 1);
    const QJsonArray rows = json.array()[0].toObject()["rows"].toArray();
    ASSERT_EQ(static_cast<std::size_t>(rows.size()), t.rows.size());
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const QJsonArray r = rows[static_cast<qsizetype>(i)].toArray();
        ASSERT_EQ(r[0].toInteger(), std::stoi(*t.rows[i][0])) << i;
        ASSERT_EQ(r[1].toInteger(), std::stoi(*t.rows[i][1])) << i;
        ASSERT_EQ(r[2].toBool(), *t.rows[i][2] == "1") << i;
    }
}

} // namespace
