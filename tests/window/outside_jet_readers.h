#pragma once
// A Jet file as two readers that share no code with the program's writer see it: MDB
// Tools' command-line programs (mdb-tables, mdb-schema, mdb-export) and the npm library
// mdb-reader run with Node.js; both compared with what libmdb reads through the program's
// own template reader, table by table: columns, kinds, row counts and every value; and the
// database password in the header as mdb-reader sees it.

#include "platform/access/jet4_tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace outside_readers {

namespace fs = std::filesystem;

// A table as a reader gives it: column names and kinds in the reader's words, values as
// text (none a null).
struct seen_table
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;
};

inline std::string shell_word(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::optional<std::string> output_of(const std::string& command)
{
    FILE* p = popen(command.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[65536];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    if (pclose(p) != 0) return std::nullopt;
    return out;
}

// Whether the readers can run here; where one cannot, the test says so and fails in CI
// (CI=true), else it is skipped with the reason.
inline std::string missing_reader()
{
    if (std::system("command -v mdb-export >/dev/null && command -v mdb-schema >/dev/null && "
                    "command -v mdb-tables >/dev/null") != 0)
        return "MDB Tools' mdb-tables, mdb-schema and mdb-export (Debian mdbtools)";
    if (std::system("command -v node >/dev/null") != 0) return "Node.js (Debian nodejs)";
    if (!fs::exists(fs::path(MDB_READER_DIR) / "node_modules" / "mdb-reader" / "package.json"))
        return std::string("mdb-reader under ") + MDB_READER_DIR +
               " (tools/scripts/install-mdb-reader.sh)";
    return {};
}

#define REQUIRE_OUTSIDE_READERS()                                                                 \
    do {                                                                                          \
        const std::string missing = outside_readers::missing_reader();                            \
        if (!missing.empty()) {                                                                   \
            const char* ci = std::getenv("CI");                                                   \
            if (ci && std::string(ci) == "true") FAIL() << "no reader: " << missing;              \
            GTEST_SKIP() << "no reader: " << missing;                                             \
        }                                                                                         \
    } while (0)

// RFC 4180 records as mdb-export writes them: quoted fields with doubled quotes and line
// breaks inside; an empty field is a null.
inline std::vector<std::vector<std::optional<std::string>>> csv_records(const std::string& text)
{
    std::vector<std::vector<std::optional<std::string>>> out;
    std::vector<std::optional<std::string>> row;
    std::string field;
    bool quoted_field = false, in_quotes = false;
    const auto end_field = [&] {
        row.push_back(field.empty() && !quoted_field ? std::nullopt
                                                     : std::optional<std::string>(field));
        field.clear();
        quoted_field = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_quotes) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                in_quotes = false;
            else
                field += c;
        } else if (c == '"') {
            in_quotes = quoted_field = true;
        } else if (c == ',') {
            end_field();
        } else if (c == '\n') {
            end_field();
            out.push_back(std::move(row));
            row.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty() || !row.empty()) {
        end_field();
        out.push_back(std::move(row));
    }
    return out;
}

inline std::vector<seen_table> through_mdb_tools(const fs::path& file)
{
    std::vector<seen_table> out;
    const auto names = output_of("mdb-tables -1 " + shell_word(file.string()));
    if (!names) return out;
    const auto schema = output_of("mdb-schema " + shell_word(file.string()));
    if (!schema) return out;
    std::size_t from = 0;
    for (std::size_t at; (at = names->find('\n', from)) != std::string::npos; from = at + 1) {
        seen_table t{names->substr(from, at - from), {}, {}};
        // "\t[name]\t\t\tKind (n), " lines between "CREATE TABLE [name]" and ");".
        const std::size_t head = schema->find("CREATE TABLE [" + t.name + "]");
        const std::size_t end = schema->find(");", head);
        std::size_t line = schema->find('\n', head);
        while (head != std::string::npos && line < end) {
            const std::size_t next = schema->find('\n', line + 1);
            const std::string l = schema->substr(line + 1, next - line - 1);
            const std::size_t open = l.find('['), close = l.find(']');
            if (open != std::string::npos && close != std::string::npos) {
                std::string kind = l.substr(l.find_first_not_of('\t', close + 1));
                while (!kind.empty() && (kind.back() == ' ' || kind.back() == ','))
                    kind.pop_back();
                t.columns.emplace_back(l.substr(open + 1, close - open - 1), kind);
            }
            line = next;
        }
        const auto csv = output_of("mdb-export -D '%Y-%m-%d %H:%M:%S' " +
                                   shell_word(file.string()) + " " + shell_word(t.name));
        if (csv) {
            auto records = csv_records(*csv);
            if (!records.empty()) records.erase(records.begin()); // the column names
            t.rows = std::move(records);
        }
        out.push_back(std::move(t));
    }
    return out;
}

inline std::vector<seen_table> through_mdb_reader(const fs::path& file)
{
    std::vector<seen_table> out;
    const auto json = output_of("node " + shell_word(MDB_READER_SCRIPT) + " " +
                                shell_word(MDB_READER_DIR) + " " + shell_word(file.string()));
    if (!json) return out;
    for (const QJsonValue& tv :
         QJsonDocument::fromJson(QByteArray::fromStdString(*json)).array()) {
        const QJsonObject o = tv.toObject();
        seen_table t{o["name"].toString().toStdString(), {}, {}};
        for (const QJsonValue& c : o["columns"].toArray())
            t.columns.emplace_back(c.toObject()["name"].toString().toStdString(),
                                   c.toObject()["type"].toString().toStdString() + " " +
                                       std::to_string(c.toObject()["size"].toInt()));
        for (const QJsonValue& rv : o["rows"].toArray()) {
            std::vector<std::optional<std::string>> row;
            for (const QJsonValue& v : rv.toArray()) {
                if (v.isNull())
                    row.emplace_back();
                else if (v.isBool())
                    row.emplace_back(v.toBool() ? "1" : "0");
                else if (v.isDouble())
                    row.emplace_back(QString::number(v.toDouble(), 'g', 17).toStdString());
                else
                    row.emplace_back(v.toString().toStdString());
            }
            t.rows.push_back(std::move(row));
        }
        out.push_back(std::move(t));
    }
    return out;
}

// Whether the database password that mdb-reader finds in the header of `file` is
// `expected`: "same", "other" or "none". The password goes to the script in its
// environment, never on a command line or in the output.
inline std::string password_as_mdb_reader_sees(const fs::path& file, const std::string& expected)
{
    ::setenv("EXPECTED_PASSWORD", expected.c_str(), 1);
    const auto answer = output_of("node " + shell_word(MDB_READER_PASSWORD_SCRIPT) + " " +
                                  shell_word(MDB_READER_DIR) + " " + shell_word(file.string()));
    ::unsetenv("EXPECTED_PASSWORD");
    return answer.value_or("unreadable");
}

// The kind of a column in each reader's words.
inline std::string mdb_tools_kind(const jet4::column& c)
{
    switch (c.type) {
    case jet4::kind::text:
        return "Text (" + std::to_string(c.length) + ")";
    case jet4::kind::memo:
        return "Memo/Hyperlink (255)";
    case jet4::kind::byte:
        return "Byte";
    case jet4::kind::integer:
        return "Integer";
    case jet4::kind::long_integer:
        return "Long Integer";
    case jet4::kind::currency:
        return "Currency";
    case jet4::kind::real:
        return "Double";
    case jet4::kind::date_time:
        return "DateTime";
    case jet4::kind::yes_no:
        return "Boolean NOT NULL";
    }
    return {};
}

inline std::string mdb_reader_kind(const jet4::column& c)
{
    switch (c.type) {
    case jet4::kind::text:
        return "text " + std::to_string(2 * c.length);
    case jet4::kind::memo:
        return "memo 0";
    case jet4::kind::byte:
        return "byte 1";
    case jet4::kind::integer:
        return "integer 2";
    case jet4::kind::long_integer:
        return "long 4";
    case jet4::kind::currency:
        return "currency 8";
    case jet4::kind::real:
        return "double 8";
    case jet4::kind::date_time:
        return "datetime 8";
    case jet4::kind::yes_no:
        return "boolean 0";
    }
    return {};
}

// Two texts of one value of kind `k` equal: numbers by their value (a double to its
// sixteenth digit, which libmdb prints no further), the rest letter for letter.
inline bool same_value(jet4::kind k, const std::optional<std::string>& a,
                       const std::optional<std::string>& b)
{
    const auto empty = [](const std::optional<std::string>& v) { return !v || v->empty(); };
    if (empty(a) || empty(b)) return empty(a) && empty(b);
    switch (k) {
    case jet4::kind::real: {
        const double x = std::stod(*a), y = std::stod(*b);
        return std::fabs(x - y) <= 1e-15 * std::max(std::fabs(x), std::fabs(y));
    }
    case jet4::kind::currency:
        return std::llround(std::stod(*a) * 10000) == std::llround(std::stod(*b) * 10000);
    case jet4::kind::byte:
    case jet4::kind::integer:
    case jet4::kind::long_integer:
        return std::stoll(*a) == std::stoll(*b);
    default:
        return *a == *b;
    }
}

// Each reader's view of `file` against libmdb's through the program: the same tables in
// the same order, each column with its kind, the row count, every value.
inline void expect_readers_agree(const fs::path& file, const std::vector<jet4::table>& own)
{
    const struct
    {
        const char* reader;
        std::vector<seen_table> tables;
        std::string (*kind)(const jet4::column&);
    } readers[] = {{"MDB Tools", through_mdb_tools(file), mdb_tools_kind},
                   {"mdb-reader", through_mdb_reader(file), mdb_reader_kind}};
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        ASSERT_EQ(r.tables.size(), own.size()) << "tables";
        for (std::size_t t = 0; t < own.size(); ++t) {
            const jet4::table& want = own[t];
            const seen_table& got = r.tables[t];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(got.name, want.name);
            ASSERT_EQ(got.columns.size(), want.columns.size());
            for (std::size_t c = 0; c < want.columns.size(); ++c) {
                EXPECT_EQ(got.columns[c].first, want.columns[c].name);
                EXPECT_EQ(got.columns[c].second, r.kind(want.columns[c])) << want.columns[c].name;
            }
            ASSERT_EQ(got.rows.size(), want.rows.size()) << "rows";
            for (std::size_t row = 0; row < want.rows.size(); ++row) {
                ASSERT_EQ(got.rows[row].size(), want.columns.size()) << "row " << row;
                for (std::size_t c = 0; c < want.columns.size(); ++c)
                    EXPECT_TRUE(
                        same_value(want.columns[c].type, got.rows[row][c], want.rows[row][c]))
                        << "row " << row << " " << want.columns[c].name << ": "
                        << got.rows[row][c].value_or("null") << " for "
                        << want.rows[row][c].value_or("null");
            }
        }
    }
}

} // namespace outside_readers
