// The Jet 4 maker of tools/ against the readers it is made for: libmdb through our own
// layer, and MDB Tools' command-line programs on what the command-line maker writes.

#include "jet4_maker.h"
#include "platform/access/database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using jet4::kind;

// Maps a null to the empty string, which is also how the reader hands a null back, so written and
// read values compare directly. The comparison therefore cannot tell a null from an empty text.
std::string text_of(const jet4::value& v)
{
    return v ? *v : std::string();
}

// Cycles through a to z, so 28 gives the alphabet followed by "ab". A long value cut short, or
// joined with a piece out of step, then differs from what was written.
std::string lettered(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

// Collects raw bytes until end of file. A command that cannot be started gives an empty string,
// and the exit status is dropped, so callers can judge only by the text.
std::string output_of(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Writes two tables into one file and reads both through libmdb: a small one for column kinds,
// nulls and limits, and a long one for rows that spill over pages.
TEST(jet4_maker, libmdb_reads_back_every_kind_of_column_and_value)
{
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "k.mdb";
    // Memos inline, on one long-value page and chained over three; a null in every kind.
    const std::vector<std::vector<jet4::value>> posten = {
        {"220010", "Één m² à € 5", "12", "2.5"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"x", lettered(1500), "-2147483648", "1e-3"},
        {"y", lettered(9000), "2147483647", "-40"},
    };
    std::vector<std::vector<jet4::value>> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back({std::to_string(i), "rij " + std::to_string(i)});
    jet4::write(file, {{"22Inschr",
                        {{"post", kind::text, 10},
                         {"tekst", kind::memo},
                         {"aantal", kind::long_integer},
                         {"prijs", kind::real}},
                        posten},
                       {"Veel", {{"n", kind::long_integer}, {"t", kind::text, 20}}, many}});
    const auto db = accessdb::open_mdb(file);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->tables(), (std::vector<std::string>{"22Inschr", "Veel"}))
        << "the catalogue's own table is left out";
    // Asked for in another case than the "22Inschr" it was written under, so this also covers the
    // lookup by any case.
    const auto t = db->read("22inschr");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->columns.size(), 4u);
    // The long and the double both come back as plain numbers; the reader's kinds do not keep them
    // apart.
    const std::pair<const char*, accessdb::column_kind> columns[] = {
        {"post", accessdb::column_kind::text},
        {"tekst", accessdb::column_kind::memo},
        {"aantal", accessdb::column_kind::number},
        {"prijs", accessdb::column_kind::number}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(t->columns[i].name, columns[i].first);
        EXPECT_EQ(t->columns[i].kind, columns[i].second) << columns[i].first;
    }
    ASSERT_EQ(t->rows.size(), posten.size());
    for (std::size_t r = 0; r < posten.size(); ++r) {
        SCOPED_TRACE(r);
        // Stops before the double in column 3, whose text may come back in another form than
        // written: "1e-3" may return as "0.001".
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(t->rows[r][c], text_of(posten[r][c])) << c;
    }
    const std::string prices[] = {"2.5", "", "0.001", "-40"};
    // Compares by value. atof turns an empty text into 0, so row 1 would pass here with "0" as
    // well; the exact check that follows settles that the null stayed a null.
    for (std::size_t r = 0; r < posten.size(); ++r)
        EXPECT_DOUBLE_EQ(std::atof(t->rows[r][3].c_str()), std::atof(prices[r].c_str()));
    EXPECT_EQ(t->rows[1][3], "") << "a null double";

    const auto v = db->read("Veel");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->rows.size(), many.size()) << "rows over many pages";
    // Samples rows 0, 997, 1994 and 2991, which lie far apart; the size check before it covers the
    // count.
    for (std::size_t r = 0; r < many.size(); r += 997) {
        EXPECT_EQ(v->rows[r][0], *many[r][0]);
        EXPECT_EQ(v->rows[r][1], *many[r][1]);
    }
}

// Dates with their four-digit year whatever the century, as the ODBC road gives them.
TEST(jet4_maker, dates_read_back_in_full_through_libmdb)
{
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "d.mdb";
    // Two digits would leave 1949 and 2061 open to the wrong century. 1899-12-30 is day zero of
    // Access dates, so its stored value of 0 must stay distinct from the null in the last row.
    const std::vector<std::vector<jet4::value>> rows = {
        {"1899-12-30"}, {"1949-06-15"}, {"2026-03-01"}, {"2061-01-05"}, {std::nullopt}};
    jet4::write(file, {{"Data", {{"vgdatum", kind::date_time}}, rows}});
    const auto db = accessdb::open_mdb(file);
    ASSERT_NE(db, nullptr);
    const auto t = db->read("Data");
    ASSERT_TRUE(t);
    std::vector<std::string> got;
    for (const auto& r : t->rows)
        got.push_back(r[0]);
    EXPECT_EQ(got, (std::vector<std::string>{"1899-12-30 00:00:00", "1949-06-15 00:00:00",
                                             "2026-03-01 00:00:00", "2061-01-05 00:00:00", ""}));
}

TEST(jet4_maker, what_it_cannot_lay_out_is_refused)
{
    // Despite the name, the second column is a long; the number cases put their bad value there.
    const std::vector<jet4::column> two_texts = {{"a", kind::text, 255},
                                                 {"b", kind::long_integer}};
    // Each table breaks one rule. 2147483648 is one past the largest long. In the wide row each
    // text fits its own column, but nine of 255 make 2295 characters, or 4590 bytes at two bytes
    // each, against a 4096-byte page. The last two have no rows, so the definition alone must be
    // refused.
    const std::pair<const char*, jet4::table> cases[] = {
        {"text longer than its column", {"T", {{"a", kind::text, 3}}, {{"abcd"}}}},
        {"no number", {"T", two_texts, {{"x", "12a"}}}},
        {"a long out of range", {"T", two_texts, {{"x", "2147483648"}}}},
        {"no date", {"T", {{"d", kind::date_time}}, {{"1-3-2026"}}}},
        {"a row short of a value", {"T", two_texts, {{"x"}}}},
        {"a row wider than a page",
         {"T",
          {{"a", kind::text, 255},
           {"b", kind::text, 255},
           {"c", kind::text, 255},
           {"d", kind::text, 255},
           {"e", kind::text, 255},
           {"f", kind::text, 255},
           {"g", kind::text, 255},
           {"h", kind::text, 255},
           {"i", kind::text, 255}},
          {std::vector<jet4::value>(9, std::string(255, 'x'))}}},
        {"no columns", {"T", {}, {}}},
        {"a text column of no length", {"T", {{"a", kind::text, 0}}, {}}},
    };
    for (const auto& [why, table] : cases)
        EXPECT_THROW(jet4::make({table}), std::invalid_argument) << why;
}

TEST(jet4_maker, mdb_tools_list_and_export_what_the_command_writes)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // The first line declares name:type pairs and the rest are tab-separated rows. The doubled
    // backslashes put a literal \n and \N in the file: the first becomes a line break inside the
    // value, the second a null.
    std::ofstream(folder / "Ini.tsv", std::ios::binary)
        << "keyword:text(50)\tsetting:memo\tn:long\tf:double\n"
        << "Jaarversie\t200510\t1\t0.5\n"
        << "Regels\teen\\ntwee\t\\N\t\\N\n";
    std::ofstream(folder / "Leeg.tsv", std::ios::binary) << "a:text\n";
    const std::string mdb = (folder / "k.mdb").string();
    // The output file comes first, then one input per table; each table is named after its file,
    // as the listing below shows.
    ASSERT_EQ(std::system((std::string(JET4MK_PATH) + " " + mdb + " " +
                           (folder / "Ini.tsv").string() + " " + (folder / "Leeg.tsv").string())
                              .c_str()),
              0);
    EXPECT_EQ(output_of("mdb-tables -1 " + mdb), "Ini\nLeeg\n");
    // Nulls export as nothing between the commas, and the line break in "een\ntwee" appears as a
    // real one inside the quotes.
    EXPECT_EQ(
        output_of("mdb-export " + mdb + " Ini"),
        "keyword,setting,n,f\n\"Jaarversie\",\"200510\",1,0.5\n\"Regels\",\"een\ntwee\",,\n");
    EXPECT_EQ(output_of("mdb-export " + mdb + " Leeg"), "a\n");
    // A bad input file: a message and no database.
    std::ofstream(folder / "Fout.tsv", std::ios::binary) << "a:datum\n";
    const std::string bad = (folder / "fout.mdb").string();
    // The expected complaint goes to /dev/null to keep it out of the test's own output; only the
    // non-zero status counts.
    EXPECT_NE(std::system((std::string(JET4MK_PATH) + " " + bad + " " +
                           (folder / "Fout.tsv").string() + " 2>/dev/null")
                              .c_str()),
              0);
    EXPECT_FALSE(fs::exists(bad));
}

} // namespace
