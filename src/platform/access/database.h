#pragma once
// The desktop-database files of other packages (Access/Jet), table by table. Two ways in:
// libmdb, which reads any Jet file but writes nothing, and an ODBC driver named by the
// caller, which also takes statements with bound parameters. Table and column names are
// found without regard to case; every value comes back as text, a null as an empty text.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace odbc {
class connection;
}

namespace accessdb {

enum class column_kind { text, memo, number, other };

struct column
{
    std::string name; // as the file spells it
    column_kind kind = column_kind::text;
};

// A table read whole, in the order the database returns its rows.
struct table_data
{
    std::vector<column> columns;
    std::vector<std::vector<std::string>> rows;
    // Index of the column of that name (any case), -1 when there is none.
    int column_of(std::string_view name) const;
    // Index of the first column whose name begins with `prefix` (any case), -1 when none.
    int column_beginning(std::string_view prefix) const;
    // The value of a row's column; empty when the column is -1.
    static const std::string& value(const std::vector<std::string>& row, int column);
};

class database
{
public:
    virtual ~database() = default;
    virtual std::vector<std::string> tables() const = 0;
    bool has_table(std::string_view name) const;
    // The whole table; nothing when the database has no table of that name or it cannot
    // be read.
    virtual std::optional<table_data> read(std::string_view table) const = 0;
    // The connection for writing; none for a database opened read-only.
    virtual odbc::connection* writer() { return nullptr; }
};

// Opens a Jet file read-only through libmdb; nothing when libmdb cannot take it as a
// database (not one, damaged, truncated, encrypted). A table that yields other rows than its
// definition counts makes the file damaged, so no caller goes on with rows missing.
std::unique_ptr<database> open_mdb(const std::filesystem::path& file);

// Connects through an ODBC driver by connection string; nothing when the connection fails
// or the file behind it holds no table. Names are never bound parameters, so `read` only
// takes names of letters, digits and "_".
std::unique_ptr<database> open_odbc(const std::string& connection_string);

// Double-quoted for a statement; only names of letters, digits and "_" are taken, others
// throw `std::invalid_argument`.
std::string quoted_name(std::string_view name);

} // namespace accessdb
