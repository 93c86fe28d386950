#include "platform/access/database.h"

#include "platform/odbc/connection.h"
#include "platform/text/number.h"

#include <cstdio>
#include <variant>

namespace accessdb {

namespace {

std::string as_text(const odbc::value& v)
{
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", *d);
        return buf;
    }
    if (const auto* d = std::get_if<odbc::date>(&v)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d->year, d->month, d->day);
        return buf;
    }
    return {};
}

column_kind kind_of(const odbc::column& c)
{
    switch (c.kind) {
    case odbc::column_kind::text:
        return c.size > 255 || c.size <= 0 ? column_kind::memo : column_kind::text;
    case odbc::column_kind::integer:
    case odbc::column_kind::real:
        return column_kind::number;
    default:
        return column_kind::other;
    }
}

class odbc_database : public database
{
public:
    explicit odbc_database(std::unique_ptr<odbc::connection> c) : c_(std::move(c)) {}

    std::vector<std::string> tables() const override { return c_->table_names(); }

    std::optional<table_data> read(std::string_view table) const override
    {
        // The name as the file spells it: some drivers match quoted names by case.
        std::string name;
        for (const std::string& t : tables())
            if (text_equal(t, table)) name = t;
        if (name.empty()) return std::nullopt;
        try {
            const odbc::result r = c_->query("SELECT * FROM " + quoted_name(name));
            table_data out;
            for (const odbc::column& c : r.columns)
                out.columns.push_back({c.name, kind_of(c)});
            out.rows.reserve(r.rows.size());
            for (const auto& row : r.rows) {
                std::vector<std::string> values;
                values.reserve(row.size());
                for (const odbc::value& v : row)
                    values.push_back(as_text(v));
                out.rows.push_back(std::move(values));
            }
            return out;
        } catch (const odbc::error&) {
            return std::nullopt;
        } catch (const std::invalid_argument&) {
            return std::nullopt;
        }
    }

    odbc::connection* writer() override { return c_.get(); }

private:
    static bool text_equal(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    std::unique_ptr<odbc::connection> c_;
};

} // namespace

std::unique_ptr<database> open_odbc(const std::string& connection_string)
{
    try {
        auto c = std::make_unique<odbc::connection>(connection_string);
        auto db = std::make_unique<odbc_database>(std::move(c));
        if (db->tables().empty()) return nullptr;
        return db;
    } catch (const odbc::error&) {
        return nullptr;
    }
}

} // namespace accessdb
