#pragma once
// A database connection over ODBC: statements take their values only as bound
// parameters, never spliced into the text; results come back as typed columns; a
// transaction is begun explicitly and rolled back when the connection goes without a
// commit. Every failed call throws `odbc::error` with the driver's SQLSTATE.

#include "platform/base/runtime_error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace odbc {

// A failed ODBC call: the driver's first diagnostic (SQLSTATE, native code, text).
class error : public tarnok::runtime_error
{
public:
    error(std::string sqlstate, int native, const std::string& message, std::string where);
    const std::string& sqlstate() const noexcept { return sqlstate_; }
    int native() const noexcept { return native_; }

private:
    std::string sqlstate_;
    int native_;
};

// A calendar day, sent and read as an SQL date.
struct date
{
    int year = 1, month = 1, day = 1;
    bool operator==(const date&) const = default;
};

// A parameter or column value: SQL NULL, whole number, real number, text (UTF-8), date.
using value = std::variant<std::monostate, std::int64_t, double, std::string, date>;

enum class column_kind { integer, real, text, date, other };

struct column
{
    std::string name; // as the driver reports it, lower case
    column_kind kind = column_kind::text;
    long size = 0; // characters of a text column, digits of a number
    int decimals = 0;
};

struct result
{
    std::vector<column> columns;
    std::vector<std::vector<value>> rows;
    // -1 when the result has no column of that name (any case).
    int index(std::string_view name) const;
};

class connection;

// A statement prepared once and executed with fresh parameters.
class statement
{
public:
    ~statement();
    statement(statement&&) noexcept;
    statement& operator=(statement&&) noexcept;
    // Rows affected (-1 when the driver cannot tell).
    long execute(const std::vector<value>& params = {});

private:
    friend class connection;
    struct impl;
    explicit statement(std::unique_ptr<impl> d);
    std::unique_ptr<impl> d_;
};

class connection
{
public:
    // `source` is a data source name ("sqlRAW") or a connection string holding "=".
    explicit connection(const std::string& source);
    ~connection(); // an open transaction is rolled back
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;

    long execute(std::string_view sql, const std::vector<value>& params = {});
    result query(std::string_view sql, const std::vector<value>& params = {});
    statement prepare(std::string_view sql);

    // The names of the tables the source holds (views and system tables left out).
    std::vector<std::string> table_names() const;

    // Auto-commit off until commit or rollback.
    void begin();
    void commit();
    void rollback();
    bool in_transaction() const noexcept;

    // The server's product name ("SQLite", "PostgreSQL").
    std::string dbms_name() const;

private:
    struct impl;
    std::unique_ptr<impl> d_;
};

// The data source names configured for this user and machine (odbc.ini).
std::vector<std::string> data_source_names();

// The library file of the driver installed under `name` (odbcinst.ini's "Driver="), empty
// when unixODBC knows no driver of that name.
std::string driver_library(std::string_view name);

// "a-z", "0-9" and "_", starting with a letter or "_": a name that may stand as an
// identifier in a statement (names are never bound parameters).
bool plain_identifier(std::string_view name);

} // namespace odbc
