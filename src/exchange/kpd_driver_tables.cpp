/*
 * Carries out the KPD writers' table operations as SQL over an ODBC connection. Each operation
 * builds its statement from quoted names, binds the data values as parameters and does its work
 * inside `run`, so a driver error comes out as a `table_failure` naming the table. The object
 * borrows the database's writing connection and begins or commits nothing itself: the transaction
 * belongs to the code that creates it.
 */
#include "exchange/kpd_tables_p.h"

#include "platform/odbc/connection.h"
#include "platform/text/number.h"
#include "platform/text/strings.h"

namespace tarnok::kpd {

namespace {

using accessdb::quoted_name;

std::string text_of(const odbc::value& v)
{
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&v)) return text::alltrim(text::str(*d, 20, 0));
    // A value that is neither text, integer nor double, a date for instance, reads as empty text.
    return {};
}

class driver_tables_impl : public kpd_tables
{
public:
    // `db.writer()` is dereferenced at once, so it must not be null; `fill_through_driver` tests
    // it before it asks for these tables.
    explicit driver_tables_impl(accessdb::database& db)
        : kpd_tables(db.tables()), con_(*db.writer())
    {
    }

    void empty_table(const std::string& name) override
    {
        run(name, [&] { con_.execute("DELETE FROM " + quoted_name(name)); });
    }

    void insert(const std::string& name, const std::vector<std::string>& columns,
                const std::vector<std::vector<odbc::value>>& rows) override
    {
        // Without rows no statement is prepared, so a missing table or column goes unnoticed here.
        if (rows.empty()) return;
        run(name, [&] {
            // The column list and the parameter marks grow in step: two columns give "(?, ?)".
            std::string sql = "INSERT INTO " + quoted_name(name) + " (", marks;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                sql += (i ? ", " : "") + quoted_name(columns[i]);
                marks += i ? ", ?" : "?";
            }
            odbc::statement s = con_.prepare(sql + ") VALUES (" + marks + ")");
            for (const auto& row : rows)
                s.execute(row);
        });
    }
    using kpd_tables::insert;

    std::vector<std::vector<std::string>> rows(const std::string& name,
                                               const std::vector<std::string>& columns) override
    {
        std::vector<std::vector<std::string>> out;
        run(name, [&] {
            std::string sql = "SELECT ";
            for (std::size_t i = 0; i < columns.size(); ++i)
                sql += (i ? ", " : "") + quoted_name(columns[i]);
            const odbc::result r = con_.query(sql + " FROM " + quoted_name(name));
            for (const auto& row : r.rows) {
                std::vector<std::string> values;
                // A short row is padded with empty texts, so every row has one value per requested
                // column; `column_values` relies on that when it takes the front.
                for (std::size_t i = 0; i < columns.size(); ++i)
                    values.push_back(i < row.size() ? text_of(row[i]) : std::string());
                out.push_back(std::move(values));
            }
        });
        return out;
    }

    void remove_where(const std::string& name, const std::string& column,
                      const std::string& value) override
    {
        run(name, [&] {
            con_.execute("DELETE FROM " + quoted_name(name) + " WHERE " + quoted_name(column) +
                             " = ?",
                         {odbc::value(value)});
        });
    }

    void update(const std::string& name, const std::vector<std::string>& columns,
                const std::vector<odbc::value>& values, const std::string& where,
                const std::string& equals) override
    {
        run(name, [&] {
            std::string sql = "UPDATE " + quoted_name(name) + " SET ";
            for (std::size_t i = 0; i < columns.size(); ++i)
                sql += (i ? ", " : "") + quoted_name(columns[i]) + " = ?";
            // Parameters bind by position, so the SET values come first and the WHERE value last.
            // Two columns with a condition make three marks, and `values` must hold exactly two.
            std::vector<odbc::value> params = values;
            if (!where.empty()) {
                sql += " WHERE " + quoted_name(where) + " = ?";
                params.emplace_back(equals);
            }
            con_.execute(sql, params);
        });
    }

private:
    // Borrowed from the database object, which must outlive this one.
    odbc::connection& con_;
};

} // namespace

std::unique_ptr<kpd_tables> driver_tables(accessdb::database& db)
{
    return std::make_unique<driver_tables_impl>(db);
}

} // namespace tarnok::kpd
