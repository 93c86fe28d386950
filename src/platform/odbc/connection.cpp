/*
 * Wraps the ODBC C API in connections, prepared statements and results that are held in memory as
 * a whole. A query prepares a statement, binds its parameters to buffers the statement owns,
 * executes it and fetches the rows; a call that fails in `check` is thrown as an `error` with the
 * driver's own diagnostics. Handles are freed by destructors, and a connection rolls back an open
 * transaction before it disconnects. Column names are stored in lower case, which is what
 * `result::index` relies on.
 */
#include "platform/odbc/connection.h"

#include <sql.h>
#include <sqlext.h>

#include <cctype>
#include <cstring>
#include <utility>

namespace odbc {

namespace {

// The number the error handler sees for a database failure.
constexpr int err_odbc = 1526;

// The cast to unsigned char is needed: `std::tolower` is undefined for a negative char, which a
// byte above 127 is where char is signed.
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Throws the first diagnostic record of `handle`. It must run before another ODBC call on that
// handle, which would replace the records, and `type` must be the handle's own type. Without a
// handle or a record the general state HY000 is thrown instead.
[[noreturn]] void fail(SQLSMALLINT type, SQLHANDLE handle, const std::string& where)
{
    // An SQLSTATE is five characters, plus the closing nul.
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR text[1024] = {0};
    SQLSMALLINT len = 0;
    if (handle &&
        SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &len)))
        throw error(reinterpret_cast<char*>(state), native, reinterpret_cast<char*>(text), where);
    throw error("HY000", 0, "ODBC-fout zonder melding", where);
}

// SQL_NO_DATA is let through because an UPDATE or DELETE that touches no row returns it from
// SQLExecute; that is an outcome, not a failure. Success with a warning passes as well. A caller
// that needs to know about the end of the data tests for it itself, as `fetch_all` does.
void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char* where)
{
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) fail(type, handle, where);
}

// Owns one statement handle. Copying is deleted, as two owners would free the same handle twice.
// It must be gone before its connection disconnects, since SQLDisconnect frees the statements that
// are left.
struct stmt_handle
{
    SQLHSTMT h = SQL_NULL_HSTMT;
    explicit stmt_handle(SQLHDBC dbc)
    {
        // A failed allocation leaves its diagnostics on the parent, hence the connection handle in
        // the check.
        check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h), SQL_HANDLE_DBC, dbc, "SQLAllocHandle");
    }
    ~stmt_handle()
    {
        if (h) SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
    stmt_handle(const stmt_handle&) = delete;
    stmt_handle& operator=(const stmt_handle&) = delete;
};

// The buffers of bound parameters; they must outlive the execute.
struct bound
{
    std::vector<std::string> texts;
    std::vector<std::int64_t> ints;
    std::vector<double> reals;
    std::vector<SQL_DATE_STRUCT> dates;
    // One entry for each parameter, whereas the vectors above hold only the values of their own
    // type. An entry is a byte length for text, SQL_NULL_DATA for a NULL and 0 for the rest.
    std::vector<SQLLEN> lengths;
};

// The SQL type a NULL is sent as: the parameter's own, as the driver describes it, so
// that a server that types parameters strictly accepts it in a date or number column.
struct null_type
{
    // These defaults serve when the driver cannot describe a parameter: the NULL then goes as a
    // VARCHAR of size 1.
    SQLSMALLINT type = SQL_VARCHAR;
    SQLULEN size = 1;
    SQLSMALLINT digits = 0;
    // Set after the first attempt, successful or not, so the driver is asked at most once for each
    // parameter of a statement.
    bool known = false;
};

// Binds `params` to the markers 1 to n. The driver stores addresses and reads the values only at
// the execute, so `b` must stay unchanged until then. `nulls` lives on between executes and saves
// asking for the same descriptions again.
void bind_all(SQLHSTMT h, const std::vector<value>& params, bound& b,
              std::vector<null_type>& nulls)
{
    if (nulls.size() < params.size()) nulls.resize(params.size());
    // The old bindings point into `b`, so they are dropped before its buffers are.
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    b = {};
    // Room for all parameters in each vector means that no push_back below moves the elements,
    // whose addresses the driver already has. For the values text, number, text the addresses
    // bound are those of texts[0], ints[0] and texts[1].
    b.texts.reserve(params.size());
    b.ints.reserve(params.size());
    b.reals.reserve(params.size());
    b.dates.reserve(params.size());
    b.lengths.assign(params.size(), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const auto n = static_cast<SQLUSMALLINT>(i + 1);
        SQLLEN* len = &b.lengths[i];
        SQLRETURN rc = SQL_SUCCESS;
        const value& v = params[i];
        if (std::holds_alternative<std::monostate>(v)) {
            null_type& t = nulls[i];
            if (!t.known) {
                SQLSMALLINT nullable = 0;
                // A failed call may have filled in part of the description, so the defaults are
                // put back as a whole.
                if (!SQL_SUCCEEDED(SQLDescribeParam(h, n, &t.type, &t.size, &t.digits, &nullable)))
                    t = {};
                // Drivers may refuse a size of 0 as an invalid precision, and some describe a
                // parameter that way.
                if (t.size == 0) t.size = 1;
                t.known = true;
            }
            *len = SQL_NULL_DATA;
            rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR, t.type, t.size, t.digits,
                                  nullptr, 0, len);
        } else if (const auto* x = std::get_if<std::int64_t>(&v)) {
            // The length entry stays 0 for numbers and dates: their size follows from the C type,
            // and anything but SQL_NULL_DATA means a value is present.
            b.ints.push_back(*x);
            rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                                  &b.ints.back(), 0, len);
        } else if (const auto* r = std::get_if<double>(&v)) {
            b.reals.push_back(*r);
            rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                  &b.reals.back(), 0, len);
        } else if (const auto* s = std::get_if<std::string>(&v)) {
            b.texts.push_back(*s);
            std::string& t = b.texts.back();
            *len = static_cast<SQLLEN>(t.size());
            // The declared size is at least 1 while the length stays 0, so an empty text arrives
            // as an empty text and not as NULL.
            const SQLULEN size = t.empty() ? 1 : t.size();
            // Up to and including 4000 bytes a text goes as VARCHAR, from 4001 as LONGVARCHAR. The
            // count is in bytes, not characters.
            rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_CHAR,
                                  t.size() > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR, size, 0,
                                  t.data(), static_cast<SQLLEN>(t.size()), len);
        } else {
            // The date is the last alternative handled; a new kind of `value` needs a branch of
            // its own above, or `std::get` throws here.
            const date& d = std::get<date>(v);
            b.dates.push_back({static_cast<SQLSMALLINT>(d.year),
                               static_cast<SQLUSMALLINT>(d.month),
                               static_cast<SQLUSMALLINT>(d.day)});
            // 10 is the column size ODBC gives a date, the length of "yyyy-mm-dd".
            rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10, 0,
                                  &b.dates.back(), 0, len);
        }
        check(rc, SQL_HANDLE_STMT, h, "SQLBindParameter");
    }
}

// -1 means the number is not known: the call failed, or the driver itself reports -1, as it may
// after a SELECT.
long affected(SQLHSTMT h)
{
    SQLLEN n = -1;
    if (!SQL_SUCCEEDED(SQLRowCount(h, &n))) return -1;
    return static_cast<long>(n);
}

// Decides how `read_value` fetches a column. NUMERIC and DECIMAL travel as double, which holds
// about 15 significant digits.
column_kind kind_of(SQLSMALLINT type)
{
    switch (type) {
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
        return column_kind::integer;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
        return column_kind::real;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return column_kind::text;
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return column_kind::date;
    // Timestamps, times and binary columns among others end here and are read as text in the
    // driver's notation.
    default:
        return column_kind::other;
    }
}

// Text of any length, read in pieces; false for NULL.
bool read_text(SQLHSTMT h, SQLUSMALLINT col, std::string& out)
{
    out.clear();
    // Each piece holds at most 4095 bytes and a nul. A text of 10000 bytes is reported as 10000,
    // then 5905, then 1810 bytes still to come: two full pieces are appended and the third ends
    // the loop.
    char buf[4096];
    for (;;) {
        SQLLEN len = 0;
        const SQLRETURN rc = SQLGetData(h, col, SQL_C_CHAR, buf, sizeof buf, &len);
        if (rc == SQL_NO_DATA) return true;
        check(rc, SQL_HANDLE_STMT, h, "SQLGetData");
        if (len == SQL_NULL_DATA) return false;
        // A length equal to the buffer size is also a cut-off piece, as the nul takes one place:
        // of 4096 bytes only 4095 have arrived. SQL_NO_TOTAL says that more follows without
        // telling how much.
        if (len == SQL_NO_TOTAL || len >= static_cast<SQLLEN>(sizeof buf)) {
            out.append(buf, sizeof buf - 1);
            continue;
        }
        out.append(buf, static_cast<std::size_t>(len));
        return true;
    }
}

// Reads one column of the current row. A NULL is known only by the length indicator, the variable
// then keeping its initial value, so each branch tests `len` before using what it read.
value read_value(SQLHSTMT h, SQLUSMALLINT col, column_kind kind)
{
    SQLLEN len = 0;
    switch (kind) {
    case column_kind::integer: {
        std::int64_t v = 0;
        check(SQLGetData(h, col, SQL_C_SBIGINT, &v, 0, &len), SQL_HANDLE_STMT, h, "SQLGetData");
        return len == SQL_NULL_DATA ? value{} : value{v};
    }
    case column_kind::real: {
        double v = 0;
        check(SQLGetData(h, col, SQL_C_DOUBLE, &v, 0, &len), SQL_HANDLE_STMT, h, "SQLGetData");
        return len == SQL_NULL_DATA ? value{} : value{v};
    }
    case column_kind::date: {
        SQL_DATE_STRUCT d{};
        check(SQLGetData(h, col, SQL_C_TYPE_DATE, &d, sizeof d, &len), SQL_HANDLE_STMT, h,
              "SQLGetData");
        return len == SQL_NULL_DATA ? value{} : value{date{d.year, d.month, d.day}};
    }
    default: {
        std::string s;
        return read_text(h, col, s) ? value{std::move(s)} : value{};
    }
    }
}

// Describes the columns once and then copies row after row, so the result stays valid after the
// statement is gone. `h` must have been executed and have an open result set.
result fetch_all(SQLHSTMT h)
{
    result r;
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(h, &count), SQL_HANDLE_STMT, h, "SQLNumResultCols");
    // ODBC counts columns from 1, the vectors from 0.
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLCHAR name[256] = {0};
        SQLSMALLINT name_len = 0, type = 0, decimals = 0, nullable = 0;
        SQLULEN size = 0;
        check(SQLDescribeCol(h, static_cast<SQLUSMALLINT>(i), name, sizeof name, &name_len, &type,
                             &size, &decimals, &nullable),
              SQL_HANDLE_STMT, h, "SQLDescribeCol");
        r.columns.push_back({lower(reinterpret_cast<char*>(name)), kind_of(type),
                             static_cast<long>(size), decimals});
    }
    for (;;) {
        const SQLRETURN rc = SQLFetch(h);
        if (rc == SQL_NO_DATA) break;
        check(rc, SQL_HANDLE_STMT, h, "SQLFetch");
        std::vector<value> row;
        row.reserve(r.columns.size());
        // The columns are read from left to right because many drivers allow SQLGetData only in
        // rising column order.
        for (std::size_t i = 0; i < r.columns.size(); ++i)
            row.push_back(read_value(h, static_cast<SQLUSMALLINT>(i + 1), r.columns[i].kind));
        r.rows.push_back(std::move(row));
    }
    return r;
}

} // namespace

// The base class is initialised before the members, so `sqlstate` is still whole when the message
// is built and is moved only afterwards.
error::error(std::string sqlstate, int native, const std::string& message, std::string where)
    : tarnok::runtime_error(err_odbc, "[" + sqlstate + "] " + message, std::move(where)),
      sqlstate_(std::move(sqlstate)), native_(native)
{
}

// Ignores case by lowering the wanted name, as the stored names are lower already. Of two columns
// with the same name the first is found; -1 means there is none.
int result::index(std::string_view name) const
{
    const std::string want = lower(std::string(name));
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == want) return static_cast<int>(i);
    return -1;
}

// Asks the driver manager, without connecting to a database. Failures are not thrown: without an
// environment the list is empty, and the loop ends at the first call that does not succeed, the
// normal end of the data included.
std::vector<std::string> data_source_names()
{
    std::vector<std::string> names;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return names;
    // The ODBC version has to be set before the environment is used for anything else; the driver
    // manager refuses other calls until then.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[256], description[256];
    SQLSMALLINT name_len = 0, description_len = 0;
    for (SQLUSMALLINT dir = SQL_FETCH_FIRST;
         SQL_SUCCEEDED(SQLDataSources(env, dir, name, sizeof name, &name_len, description,
                                      sizeof description, &description_len));
         dir = SQL_FETCH_NEXT)
        names.emplace_back(reinterpret_cast<char*>(name));
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return names;
}

// Looks up an installed driver by its exact name, case included. An entry "Driver=libx.so" yields
// "libx.so"; a driver that lists no such entry yields its own name, and an unknown one an empty
// string.
std::string driver_library(std::string_view name)
{
    if (name.empty()) return {};
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return {};
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR driver[256] = {}, attributes[2048] = {};
    SQLSMALLINT driver_len = 0, attributes_len = 0;
    std::string library;
    // The attribute list ends with an empty string. Offering two bytes less than the buffer and
    // zeroing it before each next driver keeps nuls at the end, so the walk below stops even when
    // the list was cut off.
    for (SQLUSMALLINT dir = SQL_FETCH_FIRST;
         SQL_SUCCEEDED(SQLDrivers(env, dir, driver, sizeof driver, &driver_len, attributes,
                                  sizeof attributes - 2, &attributes_len));
         dir = SQL_FETCH_NEXT, std::memset(attributes, 0, sizeof attributes)) {
        if (reinterpret_cast<char*>(driver) != name) continue;
        // The attributes are "key=value" pairs, each ended by a nul.
        for (const char* a = reinterpret_cast<char*>(attributes); *a; a += std::strlen(a) + 1)
            if (std::string_view(a).starts_with("Driver=")) library = a + 7;
        if (library.empty()) library = std::string(name);
        break;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return library;
}

// Accepts "tab_1" and refuses an empty name, "1tab" and "a b".
bool plain_identifier(std::string_view name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) return false;
    // `std::isalnum` follows the locale and may accept letters above 127, so these are refused
    // apart.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') ||
            static_cast<unsigned char>(c) > 127)
            return false;
    return true;
}

// Lives on the heap behind a pointer, so moving a `statement` leaves the buffers at the addresses
// the driver was given.
struct statement::impl
{
    explicit impl(SQLHDBC dbc) : stmt(dbc) {}
    stmt_handle stmt;
    bound buffers;
    std::vector<null_type> nulls;
};

statement::statement(std::unique_ptr<impl> d) : d_(std::move(d)) {}
// Defined here, where `impl` is complete, as the unique_ptr needs that to delete it.
statement::~statement() = default;
statement::statement(statement&&) noexcept = default;
statement& statement::operator=(statement&&) noexcept = default;

long statement::execute(const std::vector<value>& params)
{
    SQLHSTMT h = d_->stmt.h;
    // Closes the result set of an earlier execute, without which a second SQLExecute fails with an
    // invalid cursor state. With nothing open it does nothing, and the prepared text is kept.
    SQLFreeStmt(h, SQL_CLOSE);
    bind_all(h, params, d_->buffers, d_->nulls);
    check(SQLExecute(h), SQL_HANDLE_STMT, h, "SQLExecute");
    return affected(h);
}

struct connection::impl
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    bool transaction = false;

    // Also runs when the constructor of `connection` throws, since `d_` exists by then; the tests
    // make it undo only the steps that were reached. The order is fixed: SQLDisconnect fails while
    // a transaction is open, and the environment can be freed only after the connection. Results
    // are ignored, as a destructor should not throw.
    ~impl()
    {
        if (connected) {
            if (transaction) SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
            SQLDisconnect(dbc);
        }
        if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
    }

    void autocommit(bool on)
    {
        // ODBC takes an integer attribute as the pointer's value itself, not as an address.
        check(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                                reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(
                                    on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
                                SQL_IS_UINTEGER),
              SQL_HANDLE_DBC, dbc, "SQLSetConnectAttr");
    }
    // Does nothing without an open transaction. Autocommit comes back on only after SQLEndTran,
    // because switching it on commits whatever is still open, which would turn a rollback into a
    // commit.
    void end(SQLSMALLINT how, const char* where)
    {
        if (!transaction) return;
        transaction = false;
        check(SQLEndTran(SQL_HANDLE_DBC, dbc, how), SQL_HANDLE_DBC, dbc, where);
        autocommit(true);
    }
};

connection::connection(const std::string& source) : d_(std::make_unique<impl>())
{
    // There is no handle yet to ask for diagnostics, so the error is written out here.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &d_->env)))
        throw error("HY001", 0, "ODBC-omgeving niet beschikbaar", "SQLAllocHandle");
    SQLSetEnvAttr(d_->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    check(SQLAllocHandle(SQL_HANDLE_DBC, d_->env, &d_->dbc), SQL_HANDLE_ENV, d_->env,
          "SQLAllocHandle");
    // A source without "=" is taken as the name of a data source: "books" becomes "DSN=books;",
    // while "Driver=x;Server=y" goes through as it is.
    const std::string text =
        source.find('=') == std::string::npos ? "DSN=" + source + ";" : source;
    SQLCHAR out[1024];
    SQLSMALLINT out_len = 0;
    // SQL_DRIVER_NOPROMPT makes the driver fail instead of showing a dialog when something is
    // missing. The completed connection string in `out` is not used.
    check(SQLDriverConnect(d_->dbc, nullptr,
                           reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                           static_cast<SQLSMALLINT>(text.size()), out, sizeof out, &out_len,
                           SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, d_->dbc, "SQLDriverConnect");
    // From here on the destructor has to disconnect.
    d_->connected = true;
}

connection::~connection() = default;

// Prepares the text anew at each call; for a statement that runs many times, keeping the result of
// `prepare` saves that work.
long connection::execute(std::string_view sql, const std::vector<value>& params)
{
    return prepare(sql).execute(params);
}

result connection::query(std::string_view sql, const std::vector<value>& params)
{
    // The cursor belongs to the handle of `s`, so `s` has to live until all rows have been
    // fetched.
    statement s = prepare(sql);
    s.execute(params);
    return fetch_all(s.d_->stmt.h);
}

// Should SQLPrepare fail, `d` frees the handle while the error is thrown. The statement uses this
// connection's handle and must not outlive it.
statement connection::prepare(std::string_view sql)
{
    auto d = std::make_unique<statement::impl>(d_->dbc);
    const std::string text(sql);
    check(SQLPrepare(d->stmt.h, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())),
                     static_cast<SQLINTEGER>(text.size())),
          SQL_HANDLE_STMT, d->stmt.h, "SQLPrepare");
    return statement(std::move(d));
}

// Lists ordinary tables only: the type filter leaves out views and system tables, and the null
// arguments put no limit on catalog, schema or name.
std::vector<std::string> connection::table_names() const
{
    statement::impl d(d_->dbc);
    static const char kind[] = "TABLE";
    check(SQLTables(d.stmt.h, nullptr, 0, nullptr, 0, nullptr, 0,
                    reinterpret_cast<SQLCHAR*>(const_cast<char*>(kind)), SQL_NTS),
          SQL_HANDLE_STMT, d.stmt.h, "SQLTables");
    const result r = fetch_all(d.stmt.h);
    // The position is looked up by name; a driver that calls the column otherwise gives an empty
    // list. Rows with a NULL name are skipped.
    const int col = r.index("table_name");
    std::vector<std::string> out;
    if (col < 0) return out;
    for (const auto& row : r.rows)
        if (const auto* name = std::get_if<std::string>(&row[static_cast<std::size_t>(col)]))
            out.push_back(*name);
    return out;
}

// ODBC has no call to begin: with autocommit off the next statement opens the transaction. A
// second `begin` is ignored, so transactions do not nest and one `commit` ends them.
void connection::begin()
{
    if (d_->transaction) return;
    d_->autocommit(false);
    // Set last, so a failure to switch autocommit off leaves no transaction marked as open.
    d_->transaction = true;
}

void connection::commit()
{
    d_->end(SQL_COMMIT, "SQLEndTran");
}

void connection::rollback()
{
    d_->end(SQL_ROLLBACK, "SQLEndTran");
}

bool connection::in_transaction() const noexcept
{
    return d_->transaction;
}

// The name as the driver reports it; one longer than 127 bytes arrives cut off, as `check` lets
// that warning pass.
std::string connection::dbms_name() const
{
    SQLCHAR name[128] = {0};
    SQLSMALLINT len = 0;
    check(SQLGetInfo(d_->dbc, SQL_DBMS_NAME, name, sizeof name, &len), SQL_HANDLE_DBC, d_->dbc,
          "SQLGetInfo");
    return reinterpret_cast<char*>(name);
}

} // namespace odbc
