// The Jet 4 writer against libmdb, through our own layers (the program's reader and the
// template reader the KPD writers start from), and MDB Tools' command-line programs on what
// jet4mk writes: every kind of column, random tables written and read back equal, and what
// it refuses with the table and column named; the header's password and creation date.

#include "platform/access/database.h"
#include "platform/access/jet4_header.h"
#include "platform/access/jet4_tables.h"
#include "platform/access/jet4_writer.h"

#include "tests/platform/access/command_output.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using jet4::kind;

// Gives a null as the empty string, which is how the program's reader hands a null over, so rows
// read through it can be compared with what was written. The price of this is that a null and an
// empty text look alike here.
std::string text_of(const jet4::value& v)
{
    return v ? *v : std::string();
}

// The letters run from a to z and start again, so lettered(28) ends in "zab". Since neighbouring
// stretches differ, a long memo that lost or swapped a piece between pages would not compare
// equal, which a run of one letter would hide.
std::string lettered(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += static_cast<char>('a' + i % 26);
    return s;
}

// Here n counts copies and not bytes: repeated("€", 250) is 250 characters but 750 bytes of UTF-8.
// The width cases below need this difference.
std::string repeated(const std::string& s, std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// Writes two tables into one file, a small one with nulls and extreme values and a long one, and
// reads them through the program's own reader, which gives every value as text.
TEST(jet4_writer, libmdb_reads_back_every_kind_of_column_and_value)
{
    // The directory is deleted with its contents when the test ends. The opened database is
    // declared later and so is destroyed first, before its file goes.
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "k.mdb";
    // Memos inline, on one long-value page and chained over three; a null in every kind.
    const std::vector<std::vector<jet4::value>> posten = {
        {"220010", "Één m² à € 5", "12", "2.5"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"x", lettered(1500), "-2147483648", "1e-3"},
        {"y", lettered(9000), "2147483647", "-40"},
    };
    // The row's number stands in both columns, so a value that strayed to another row would show.
    std::vector<std::vector<jet4::value>> many;
    for (int i = 0; i < 3000; ++i)
        many.push_back({std::to_string(i), "rij " + std::to_string(i)});
    // The third member of a column is its length, given here for the text columns only.
    jet4::write(file, {{"22Inschr",
                        {{"post", kind::text, 10},
                         {"tekst", kind::memo},
                         {"aantal", kind::long_integer},
                         {"prijs", kind::real}},
                        posten},
                       {"Veel", {{"n", kind::long_integer}, {"t", kind::text, 20}}, many}});
    // A file that cannot be opened gives a null pointer, so the check has to stop the test before
    // the first use.
    const auto db = accessdb::open_mdb(file);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->tables(), (std::vector<std::string>{"22Inschr", "Veel"}))
        << "the catalogue's own table is left out";
    // Asked for in another case than it was written in: the reader must find "22Inschr" under
    // "22inschr".
    const auto t = db->read("22inschr");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->columns.size(), 4u);
    // The reader knows one kind of number, so the long integer and the double both come back as
    // number.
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
        // The first three columns come back letter for letter. The price is left to the loop
        // below, because a double need not return in the spelling it was written in: "1e-3" is the
        // same number as "0.001".
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(t->rows[r][c], text_of(posten[r][c])) << c;
    }
    // These are the same numbers as in the rows above, in plain decimals. For the null row atof
    // makes 0 of the empty text on both sides, so the loop cannot tell a null from a zero; the
    // check after it does that.
    const std::string prices[] = {"2.5", "", "0.001", "-40"};
    for (std::size_t r = 0; r < posten.size(); ++r)
        EXPECT_DOUBLE_EQ(std::atof(t->rows[r][3].c_str()), std::atof(prices[r].c_str()));
    EXPECT_EQ(t->rows[1][3], "") << "a null double";

    const auto v = db->read("Veel");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->rows.size(), many.size()) << "rows over many pages";
    // Steps of 997 look at rows 0, 997, 1994 and 2991, which lie spread from the first row to
    // nearly the last.
    for (std::size_t r = 0; r < many.size(); r += 997) {
        EXPECT_EQ(v->rows[r][0], *many[r][0]);
        EXPECT_EQ(v->rows[r][1], *many[r][1]);
    }
}

// Dates with their four-digit year whatever the century, as the ODBC road gives them.
TEST(jet4_writer, dates_read_back_in_full_through_libmdb)
{
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "d.mdb";
    // The first date is day zero of Access's calendar, so its stored value of 0 must come back as
    // a date and not as a null. In 1949 and 2061 the last two digits alone would leave the century
    // in doubt.
    const std::vector<std::vector<jet4::value>> rows = {
        {"1899-12-30"}, {"1949-06-15"}, {"2026-03-01"}, {"2061-01-05"}, {std::nullopt}};
    jet4::write(file, {{"Data", {{"vgdatum", kind::date_time}}, rows}});
    const auto db = accessdb::open_mdb(file);
    ASSERT_NE(db, nullptr);
    const auto t = db->read("Data");
    ASSERT_TRUE(t);
    // The rows were written without a time and come back with midnight added; the null comes back
    // as an empty text.
    std::vector<std::string> got;
    for (const auto& r : t->rows)
        got.push_back(r[0]);
    EXPECT_EQ(got, (std::vector<std::string>{"1899-12-30 00:00:00", "1949-06-15 00:00:00",
                                             "2026-03-01 00:00:00", "2061-01-05 00:00:00", ""}));
}

// Each refusal names the table and the column at fault (none where the table is).
TEST(jet4_writer, what_it_cannot_hold_is_refused_naming_table_and_column)
{
    // Column lists that several cases share. Most cases change just the values or the index, so
    // that one thing is wrong at a time.
    const std::vector<jet4::column> two = {{"a", kind::text, 255}, {"b", kind::long_integer}};
    const std::vector<jet4::column> numbers = {{"a", kind::long_integer}, {"b", kind::date_time}};
    const std::vector<jet4::column> wide = {
        {"a", kind::text, 255}, {"b", kind::text, 255}, {"c", kind::text, 255},
        {"d", kind::text, 255}, {"e", kind::text, 255}, {"f", kind::text, 255},
        {"g", kind::text, 255}, {"h", kind::text, 255}, {"i", kind::text, 255}};
    // Column e, the fifth, gets 255 characters and the others 250, so it is the longest value of
    // the row and the one the refusal has to name. Together they are 8 × 250 + 255 = 2255
    // characters, or 4510 bytes at two bytes each, more than a page of 4096.
    std::vector<jet4::value> widest(9, repeated("€", 250));
    widest[4] = repeated("€", 255);
    struct refused
    {
        // Shown with a failure, to tell which case it was.
        const char* why;
        jet4::table table;
        // Empty where the fault lies with the table, a whole row or the index as such, and no
        // single column can be blamed.
        const char* column;
    };
    // The range cases stand just outside what the kind holds: 256 and -1 for a byte, 32768 for an
    // integer, 2147483648 for a long. An index is given as its name, its keys and flags, of which
    // the first makes it unique, the second primary, and the fourth requires a value. When a key
    // of several columns occurs twice, as (1, 2026-01-01) does in the first and third row, the
    // refusal names the key's first column.
    const refused cases[] = {
        {"text longer than its column", {"T", {{"a", kind::text, 3}}, {{"abcd"}}}, "a"},
        {"characters, not bytes, count", {"T", {{"a", kind::text, 3}}, {{"€€€€"}}}, "a"},
        {"no number", {"T", two, {{"x", "12a"}}}, "b"},
        {"a long out of range", {"T", two, {{"x", "2147483648"}}}, "b"},
        {"a byte out of range", {"T", {{"n", kind::byte}}, {{"256"}}}, "n"},
        {"a negative byte", {"T", {{"n", kind::byte}}, {{"-1"}}}, "n"},
        {"an integer out of range", {"T", {{"n", kind::integer}}, {{"32768"}}}, "n"},
        {"an amount too large", {"T", {{"m", kind::currency}}, {{"922337203685478"}}}, "m"},
        {"no amount", {"T", {{"m", kind::currency}}, {{"12,50"}}}, "m"},
        {"no yes or no", {"T", {{"j", kind::yes_no}}, {{"misschien"}}}, "j"},
        {"no date", {"T", {{"d", kind::date_time}}, {{"1-3-2026"}}}, "d"},
        {"no hour 24", {"T", {{"d", kind::date_time}}, {{"2026-03-01 24:00:00"}}}, "d"},
        {"a row short of a value", {"T", two, {{"x"}}}, ""},
        // Nine texts of 250 characters outside one byte take two bytes a character.
        {"a row wider than a page", {"T", wide, {widest}}, "e"},
        {"no columns", {"T", {}, {}}, ""},
        {"a text column of no length", {"T", {{"a", kind::text, 0}}, {}}, "a"},
        // Text sorts in an index by a collation the writer does not write.
        {"an index on text", {"T", two, {{"x", "1"}}, {{"i", {{"b"}, {"a"}}}}}, "a"},
        {"an index on a memo", {"T", {{"m", kind::memo}}, {{"x"}}, {{"i", {{"m"}}}}}, "m"},
        {"an index on no column", {"T", two, {{"x", "1"}}, {{"i", {{"z"}}}}}, "z"},
        {"an index of eleven keys",
         {"T", two, {{"x", "1"}}, {{"i", std::vector<jet4::index_key>(11, {"b"})}}},
         ""},
        {"a unique key twice",
         {"T", two, {{"x", "5"}, {"y", "6"}, {"z", "5"}}, {{"u", {{"b"}}, true}}},
         "b"},
        {"a key of two columns twice",
         {"T",
          numbers,
          {{"1", "2026-01-01"}, {"1", "2026-01-02"}, {"1", "2026-01-01"}},
          {{"u", {{"a"}, {"b"}}, true}}},
         "a"},
        {"a null where the index requires a value",
         {"T", two, {{"x", std::nullopt}}, {{"i", {{"b"}}, false, false, false, true}}},
         "b"},
        {"a null in the primary key",
         {"T", two, {{"x", "1"}, {"y", std::nullopt}}, {{"PrimaryKey", {{"b"}}, true, true}}},
         "b"},
    };
    for (const refused& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            // A table that can be written goes first, so a refusal that blamed the first table, or
            // whichever it was busy with, instead of T would be noticed. Its column is given by
            // name alone and takes a text by default.
            jet4::make({{"Goed", {{"a"}}, {{"x"}}}, c.table});
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "written";
        } catch (const jet4::refusal& r) {
            EXPECT_EQ(r.table(), "T");
            EXPECT_EQ(r.column(), c.column);
            // The message is Dutch and must hold the names too, because it is what a user gets to
            // see; the column is looked for only where the case has one.
            const std::string m = r.what();
            EXPECT_NE(m.find("tabel T"), std::string::npos) << m;
            if (*c.column) {
                EXPECT_NE(m.find(std::string("kolom ") + c.column), std::string::npos) << m;
            }
        }
    }
    // The same nine texts fit when every character takes one byte, and memos that would
    // make a row too wide go to pages of their own.
    jet4::table fits{"T", wide, {std::vector<jet4::value>(9, std::string(255, 'x'))}};
    // Starts with no columns and one empty row. The loop adds a column and its value together, so
    // the row stays as long as the list of columns.
    jet4::table memos{"M", {}, {{}}};
    for (int i = 0; i < 6; ++i) {
        memos.columns.push_back({"m" + std::to_string(i), kind::memo});
        // Six memos of 1000 letters are 6000 bytes even at one byte a letter, more than a page
        // holds, so they cannot all stay in the row.
        memos.rows[0].push_back(lettered(1000));
    }
    // Nulls do not break a unique key, and a key of two columns is unique as a pair.
    jet4::table pairs{"P",
                      numbers,
                      {{"1", "2026-01-01"},
                       {"1", "2026-01-02"},
                       {"2", "2026-01-01"},
                       {"1", std::nullopt},
                       {"1", std::nullopt}}};
    // Unique over both columns together: 1 stands four times in a, and 2026-01-01 twice in b, yet
    // no full pair is repeated. The two rows of 1 and a null are equal, and must be let through
    // because of the null.
    pairs.indexes = {{"u", {{"a"}, {"b"}}, true}};
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "f.mdb";
    jet4::write(file, {fits, memos, pairs});
    // The tables are taken by position, so they must come back in the order they were written.
    // This reader gives optional values, which keeps a null apart from an empty text, so rows can
    // be compared directly.
    const auto back = accessdb::read_tables(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(0).rows, fits.rows);
    EXPECT_EQ(back->at(1).rows, memos.rows);
    EXPECT_EQ(back->at(2).indexes, pairs.indexes);
}

// Every kind of column and its limits, read back through the template reader with its
// kind and length, and written again from what it read to the same bytes: what a KPD
// writer keeps of a template stays as it was.
TEST(jet4_writer, every_kind_reads_back_as_written_and_writes_again_the_same)
{
    // The first row holds the lowest value of the whole-number kinds and the amount, the second
    // the highest, the third a null in every column. An amount is a 64-bit count of
    // ten-thousandths, hence the ends at -922337203685477.5808 and 922337203685477.5807. The first
    // text has only characters that fit in one byte, the second has some that do not, and the
    // second memo, of 5001 characters, is longer than a page.
    const jet4::table t{"Soorten",
                        {{"tekst", kind::text, 12},
                         {"memo", kind::memo},
                         {"byte", kind::byte},
                         {"geheel", kind::integer},
                         {"lang", kind::long_integer},
                         {"bedrag", kind::currency},
                         {"getal", kind::real},
                         {"datum", kind::date_time},
                         {"ja", kind::yes_no}},
                        {{"Één m² à", "financiële\rregel", "0", "-32768", "-2147483648",
                          "-922337203685477.5808", "0.1", "1900-01-01 00:00:00", "1"},
                         {"€ 5 Ω", lettered(5000) + "€", "255", "32767", "2147483647",
                          "922337203685477.5807", "1234567.123456789", "2026-03-01 13:45:10", "0"},
                         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, std::nullopt, std::nullopt, std::nullopt}}};
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "s.mdb";
    jet4::write(file, {t});
    const auto back = accessdb::read_tables(file);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    const jet4::table& r = back->front();
    EXPECT_EQ(r.name, t.name);
    ASSERT_EQ(r.columns.size(), t.columns.size());
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
        EXPECT_EQ(r.columns[i].name, t.columns[i].name);
        EXPECT_EQ(r.columns[i].type, t.columns[i].type) << t.columns[i].name;
    }
    // The length comes back in characters, as it was given, and not in the bytes it takes on the
    // page.
    EXPECT_EQ(r.columns[0].length, 12);
    ASSERT_EQ(r.rows.size(), 3u);
    // Compared as text, since these amounts have 19 digits and a double keeps about 16: read by
    // way of a double, the last decimals would be lost.
    const std::vector<std::string> bedragen = {"-922337203685477.5808", "922337203685477.5807"};
    for (std::size_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        // Columns 5 and 6, the amount and the double, are left to the two checks below. The double
        // is compared as a number, as its spelling may differ.
        for (std::size_t c : {0u, 1u, 2u, 3u, 4u, 7u, 8u})
            EXPECT_EQ(r.rows[row][c], t.rows[row][c]) << t.columns[c].name;
        EXPECT_EQ(r.rows[row][5], bedragen[row]);
        EXPECT_EQ(std::stod(*r.rows[row][6]), std::stod(*t.rows[row][6]));
    }
    EXPECT_EQ(r.rows[2][8], "0") << "a yes/no holds no null";
    // Stops before column 8, the yes/no, which was written as a null and comes back as "0".
    for (std::size_t c = 0; c < 8; ++c)
        EXPECT_EQ(r.rows[2][c], std::nullopt) << t.columns[c].name;
    // Makes both files in memory and compares them byte for byte. The tables read back hold "0"
    // where the original has a null yes/no, so both must be written alike. It also means that the
    // bytes may depend on the tables alone, and not on the moment of writing.
    EXPECT_EQ(jet4::make(*back), jet4::make({t}));
}

// Random tables of every kind, with nulls, memos of any length and many rows, come back
// from libmdb as they were written.
TEST(jet4_writer, random_tables_come_back_equal)
{
    // A fixed seed, so that a failure can be repeated. That holds for one build: the standard
    // library chooses how a distribution uses the generator, and the compiler the order in which
    // several picks in one argument list are made.
    std::mt19937 rng(20270101);
    // Both ends are included: pick(0, 9) has ten outcomes.
    const auto pick = [&rng](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(rng);
    };
    // The order matters. The first nine, up to the carriage return, fit in one byte each, and text
    // below draws from them by their index; among the rest are characters that do not fit. A
    // letter added in front of the return moves that border.
    const std::vector<std::string> letters = {"a",  "Z", "7", " ", "é",  "ë", "ï",  "ß",
                                              "\r", "€", "Ω", "–", "中", "ü", "\"", ","};
    // The limit counts characters, like a column's length, and not bytes. There is at least one
    // character, so an empty text is never drawn. For each character a coin decides between the
    // first nine letters and all sixteen, so short texts often stay within one byte a character
    // while long ones mix both.
    const auto text = [&](int most) {
        std::string s;
        const int n = pick(1, most);
        for (int i = 0; i < n; ++i)
            s += letters[static_cast<std::size_t>(pick(0, pick(0, 1) ? 8 : 15))];
        return s;
    };
    const kind kinds[] = {kind::text,    kind::memo,         kind::byte,
                          kind::integer, kind::long_integer, kind::currency,
                          kind::real,    kind::date_time,    kind::yes_no};
    // One value in ten is a null, except in a yes/no, which cannot hold one and would come back as
    // "0". The other values are spelled the way the reader gives them back, save amounts and
    // doubles, which are compared as numbers.
    const auto value_of = [&](const jet4::column& c) -> jet4::value {
        if (c.type != kind::yes_no && pick(0, 9) == 0) return std::nullopt;
        char buf[64];
        switch (c.type) {
        case kind::text:
            return text(c.length);
        case kind::memo:
            // About one memo in 21 may run to 12000 characters and so over several pages; the
            // others stay at 300 or less.
            return text(pick(0, 20) == 0 ? 12000 : 300);
        case kind::byte:
            return std::to_string(pick(0, 255));
        case kind::integer:
            return std::to_string(pick(-32768, 32767));
        case kind::long_integer:
            return std::to_string(pick(INT32_MIN, INT32_MAX));
        case kind::currency:
            // The whole part carries the sign and the decimals are filled up to four digits: -5
            // and 42 give "-5.0042". Without the padding 42 would be read as 0.42.
            std::snprintf(buf, sizeof buf, "%d.%04d", pick(-99999999, 99999999), pick(0, 9999));
            return std::string(buf);
        case kind::real:
            std::snprintf(buf, sizeof buf, "%d.%03de%d", pick(-9999, 9999), pick(0, 999),
                          pick(-30, 30));
            return std::string(buf);
        case kind::date_time:
            // The day stops at 28 so that it exists in every month. The time is always written
            // out, because the text read back has it and is compared letter for letter.
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", pick(1900, 2199),
                          pick(1, 12), pick(1, 28), pick(0, 23), pick(0, 59), pick(0, 59));
            return std::string(buf);
        case kind::yes_no:
            return pick(0, 1) ? "1" : "0";
        }
        return std::nullopt;
    };
    QTemporaryDir dir;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        std::vector<jet4::table> tables;
        const int count = pick(1, 4);
        for (int n = 0; n < count; ++n) {
            jet4::table t{"T" + std::to_string(n), {}, {}};
            // At most twelve columns of sixty characters: at two bytes each their text takes 1440
            // bytes, well within a page, so no row drawn here is refused for its width. The length
            // is drawn for every column but only a text uses it.
            const int columns = pick(1, 12);
            for (int c = 0; c < columns; ++c)
                t.columns.push_back({"k" + std::to_string(c),
                                     kinds[static_cast<std::size_t>(pick(0, 8))], pick(1, 60)});
            // Half the tables are small and may have no rows at all; the other half have enough to
            // spread over many pages.
            const int rows = pick(0, 1) ? pick(0, 40) : pick(500, 3000);
            for (int r = 0; r < rows; ++r) {
                std::vector<jet4::value> row;
                for (const jet4::column& c : t.columns)
                    row.push_back(value_of(c));
                t.rows.push_back(std::move(row));
            }
            tables.push_back(std::move(t));
        }
        const fs::path file = fs::path(dir.path().toStdString()) / ("r" + std::to_string(round));
        jet4::write(file, tables);
        const auto back = accessdb::read_tables(file);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->size(), tables.size());
        for (std::size_t n = 0; n < tables.size(); ++n) {
            const jet4::table& w = tables[n];
            const jet4::table& r = (*back)[n];
            ASSERT_EQ(r.rows.size(), w.rows.size()) << w.name;
            for (std::size_t row = 0; row < w.rows.size(); ++row)
                for (std::size_t c = 0; c < w.columns.size(); ++c) {
                    const jet4::value& want = w.rows[row][c];
                    const jet4::value& got = r.rows[row][c];
                    const kind k = w.columns[c].type;
                    // Must come before the values are used: once both are known to be present or
                    // absent together, passing over an absent want also keeps an absent got from
                    // being read.
                    ASSERT_EQ(got.has_value(), want.has_value())
                        << w.name << " row " << row << " " << w.columns[c].name;
                    if (!want) continue;
                    // Doubles are compared as numbers, and amounts as whole ten-thousandths, so
                    // "-5.0042" becomes -50042 on both sides and trailing zeros do not count.
                    if (k == kind::real)
                        ASSERT_DOUBLE_EQ(std::stod(*got), std::stod(*want));
                    else if (k == kind::currency)
                        ASSERT_EQ(std::llround(std::stod(*got) * 10000),
                                  std::llround(std::stod(*want) * 10000));
                    else
                        ASSERT_EQ(*got, *want)
                            << w.name << " row " << row << " " << w.columns[c].name;
                }
        }
    }
}

// The password and creation date that a copy of a template keeps: read back as written,
// nowhere in the file in the clear, and the tables still read by libmdb (which skips a
// Jet 4 file's password) and MDB Tools.
TEST(jet4_writer, the_header_carries_the_password_hidden)
{
    // The creation date is a number of days with the time of day as its fraction, and may be
    // negative. The longest password is twenty characters.
    const struct
    {
        const char* why;
        jet4::header header;
    } cases[] = {
        {"none", {"", 0}},
        {"none, with a creation date", {"", 45292.5}},
        {"twelve letters", {"KpdGeheimpje", 45292.75}},
        {"beyond one byte a character", {"één€Ω", 36526}},
        {"the longest, no date to hide it under", {"abcdefghijklmnopqrst", 0}},
        {"a creation date before 1900", {"oud", -5.25}},
    };
    QTemporaryDir dir;
    const jet4::table t{"Ini", {{"keyword", kind::text, 50}}, {{"Jaarversie"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case writes over the file of the one before, so whatever an earlier header left
        // behind would show up in the next case.
        const fs::path file = fs::path(dir.path().toStdString()) / "h.mdb";
        jet4::write(file, {t}, c.header);
        const auto back = jet4::read_header(file);
        ASSERT_TRUE(back);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both passwords when they
        // differ.
        EXPECT_TRUE(back->password == c.header.password) << "the password read back differs";
        // Exact equality is right here: the fractions .5, .75 and .25 are stored in a double
        // without rounding.
        EXPECT_EQ(back->created, c.header.created);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // An empty password has to be passed over, as find gives position 0 for an empty text and
        // the check would fail.
        if (!c.header.password.empty()) {
            EXPECT_EQ(bytes.find(c.header.password), std::string::npos) << "in the clear";
            // Nor as UCS-2, as the header holds it once shown.
            std::string wide;
            // Puts a zero byte after each byte, so "oud" becomes o, 0, u, 0, d, 0. The braces make
            // a string of those two characters; with parentheses ch would be taken as a count.
            for (char ch : c.header.password)
                wide += std::string{ch, '\0'};
            EXPECT_EQ(bytes.find(wide), std::string::npos) << "in the clear as UCS-2";
        }
        // No password is handed over, and the table must be readable all the same.
        const auto db = accessdb::open_mdb(file);
        ASSERT_NE(db, nullptr);
        const auto rows = db->read("Ini");
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->rows, (std::vector<std::vector<std::string>>{{"Jaarversie"}}));
        EXPECT_EQ(output_of("mdb-export " + file.string() + " Ini"), "keyword\n\"Jaarversie\"\n");
    }
    // This form takes the bytes themselves. A text that names the format but ends long before a
    // header would must give an empty result.
    EXPECT_FALSE(jet4::read_header(std::string_view("Standard Jet DB, but only its name")));
    const fs::path other = fs::path(dir.path().toStdString()) / "ander.mdb";
    // As long as a full page, but without a header in it. The stream is a temporary that closes at
    // the end of the statement, so the file is complete when it is read.
    std::ofstream(other, std::ios::binary) << std::string(4096, 'x');
    EXPECT_FALSE(jet4::read_header(other));

    // A password the header cannot hold is refused, and the message does not show it.
    for (const std::string& bad : {std::string("geheimgeheimgeheimgeh"),
                                   std::string("geheim\U0001F600"), std::string("geheim\xff")}) {
        // Three ways not to fit: 21 characters, one more than the longest; a character that UCS-2
        // has no single unit for; and a byte that is not valid UTF-8. Each contains "geheim", so
        // one search finds any of them in the message.
        try {
            jet4::make({t}, {bad, 0});
            ADD_FAILURE() << "written";
        } catch (const jet4::refusal& r) {
            // No table is at fault here, so none is named.
            EXPECT_EQ(r.table(), "");
            EXPECT_EQ(std::string(r.what()).find("geheim"), std::string::npos);
            EXPECT_NE(std::string(r.what()).find("wachtwoord"), std::string::npos) << r.what();
        }
    }
}

// Runs jet4mk as a program of its own, at the path the build passes in, and reads its file with
// MDB Tools, so neither side shares a process with the test.
TEST(jet4_writer, mdb_tools_list_and_export_what_the_command_writes)
{
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    // The first line gives each column as name:type, with a length for a text; the rows follow,
    // divided by tabs. The two characters \n in a value stand for a line break and \N for a null.
    std::ofstream(folder / "Ini.tsv", std::ios::binary)
        << "keyword:text(50)\tsetting:memo\tn:long\tf:double\n"
        << "Jaarversie\t200510\t1\t0.5\n"
        << "Regels\teen\\ntwee\t\\N\t\\N\n";
    // Only a heading, so a table with a column and no rows; its text column leaves out the length.
    std::ofstream(folder / "Leeg.tsv", std::ios::binary) << "a:text\n";
    const std::string mdb = (folder / "k.mdb").string();
    ASSERT_EQ(std::system((std::string(JET4MK_PATH) + " " + mdb + " " +
                           (folder / "Ini.tsv").string() + " " + (folder / "Leeg.tsv").string())
                              .c_str()),
              0);
    // The tables take their names from the input files and keep the order of the command line.
    EXPECT_EQ(output_of("mdb-tables -1 " + mdb), "Ini\nLeeg\n");
    // Texts stand in quotes and numbers do not. The line break in the memo is a real one in the
    // output, and the two nulls leave nothing after their commas.
    EXPECT_EQ(
        output_of("mdb-export " + mdb + " Ini"),
        "keyword,setting,n,f\n\"Jaarversie\",\"200510\",1,0.5\n\"Regels\",\"een\ntwee\",,\n");
    EXPECT_EQ(output_of("mdb-export " + mdb + " Leeg"), "a\n");
    // A bad input file: a message and no database.
    std::ofstream(folder / "Fout.tsv", std::ios::binary) << "a:datum\n";
    // "datum" is not a type the command accepts, so it must end with another status than 0.
    const std::string bad = (folder / "fout.mdb").string();
    EXPECT_NE(std::system((std::string(JET4MK_PATH) + " " + bad + " " +
                           (folder / "Fout.tsv").string() + " 2>/dev/null")
                              .c_str()),
              0);
    EXPECT_FALSE(fs::exists(bad));
}

} // namespace
