/*
 * Performs the same table operations on a template's tables held in memory, so that a KPD file can
 * be filled without a driver and written out afterwards from `tables()`. Each operation finds its
 * table by name, turns column names into positions through `places`, and then works on the rows
 * directly. Values go in through `stored`, which gives them the writer's text form, and a null
 * comes back out as empty text. Changes take effect at once and there is no rollback: a caller
 * that fails halfway has to drop the whole object.
 */
#include "exchange/kpd_tables_p.h"

#include "platform/text/strings.h"

#include <charconv>
#include <cstdio>

namespace tarnok::kpd {

namespace {

std::vector<std::string> names_of(const std::vector<jet4::table>& tables)
{
    std::vector<std::string> out;
    for (const jet4::table& t : tables)
        out.push_back(t.name);
    return out;
}

bool textual(jet4::kind k)
{
    return k == jet4::kind::text || k == jet4::kind::memo;
}

// A value in the writer's text form for a column of kind `k`.
jet4::value stored(const odbc::value& v, jet4::kind k)
{
    if (const auto* s = std::get_if<std::string>(&v)) {
        // Empty text has no meaning as a number or date, so outside text and memo columns it
        // becomes a null.
        if (s->empty() && !textual(k)) return std::nullopt;
        return *s;
    }
    if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[32];
        // `to_chars` gives the shortest text that reads back as the same double, whatever the
        // locale: 0.1 becomes "0.1". It writes no terminator, so the end comes from `r.ptr`.
        const auto r = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, r.ptr);
    }
    if (const auto* d = std::get_if<odbc::date>(&v)) {
        char buf[16];
        // Zero padding keeps the form fixed: 5 March 2024 becomes "2024-03-05", ten characters and
        // a terminator in the 16 bytes.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d->year, d->month, d->day);
        return std::string(buf);
    }
    return std::nullopt;
}

} // namespace

// The base class is initialised before the members, so the names are copied out before `tables` is
// moved from.
memory_tables::memory_tables(std::vector<jet4::table> tables)
    : kpd_tables(names_of(tables)), tables_(std::move(tables))
{
}

jet4::table& memory_tables::table(const std::string& name)
{
    for (jet4::table& t : tables_)
        if (text::same_nocase_ascii(t.name, name)) return t;
    throw table_failure{name, "de tabel ontbreekt"};
}

// The positions come back in the order of `columns`, not of the table, so position `i` belongs to
// value `i` of a row.
std::vector<std::size_t> memory_tables::places(const jet4::table& t,
                                               const std::vector<std::string>& columns)
{
    std::vector<std::size_t> out;
    for (const std::string& c : columns) {
        std::size_t i = 0;
        while (i < t.columns.size() && !text::same_nocase_ascii(t.columns[i].name, c))
            ++i;
        if (i == t.columns.size()) throw table_failure{t.name, "de kolom " + c + " ontbreekt"};
        out.push_back(i);
    }
    return out;
}

void memory_tables::empty_table(const std::string& name)
{
    table(name).rows.clear();
}

void memory_tables::insert(const std::string& name, const std::vector<std::string>& columns,
                           const std::vector<std::vector<odbc::value>>& rows)
{
    jet4::table& t = table(name);
    // Table and columns are looked up before the rows, so an unknown name throws even when `rows`
    // is empty.
    const auto at = places(t, columns);
    for (const auto& row : rows) {
        // A new row is as wide as the table and starts as all nulls; columns not named stay null.
        // In a table A, B, C, inserting {C, A} gives the positions {2, 0}, and the values {x, y}
        // become the row {y, null, x}.
        std::vector<jet4::value> r(t.columns.size());
        for (std::size_t i = 0; i < at.size() && i < row.size(); ++i)
            r[at[i]] = stored(row[i], t.columns[at[i]].type);
        t.rows.push_back(std::move(r));
    }
}

std::vector<std::vector<std::string>> memory_tables::rows(const std::string& name,
                                                          const std::vector<std::string>& columns)
{
    const jet4::table& t = table(name);
    const auto at = places(t, columns);
    std::vector<std::vector<std::string>> out;
    out.reserve(t.rows.size());
    for (const auto& row : t.rows) {
        std::vector<std::string> r;
        for (std::size_t i : at)
            r.push_back(row[i].value_or(std::string()));
        out.push_back(std::move(r));
    }
    return out;
}

void memory_tables::remove_where(const std::string& name, const std::string& column,
                                 const std::string& value)
{
    jet4::table& t = table(name);
    const std::size_t c = places(t, {column}).front();
    // A null equals no text, not even an empty one, so rows with a null in this column stay.
    std::erase_if(t.rows, [&](const std::vector<jet4::value>& r) { return r[c] == value; });
}

void memory_tables::update(const std::string& name, const std::vector<std::string>& columns,
                           const std::vector<odbc::value>& values, const std::string& where,
                           const std::string& equals)
{
    jet4::table& t = table(name);
    const auto at = places(t, columns);
    const bool every_row = where.empty();
    // All names are resolved before a row changes, so a missing column leaves the table as it was.
    // The 0 is a filler that is not read when every row is updated.
    const std::size_t key = every_row ? 0 : places(t, {where}).front();
    for (auto& row : t.rows) {
        if (!every_row && row[key].value_or(std::string()) != equals) continue;
        for (std::size_t i = 0; i < at.size() && i < values.size(); ++i)
            row[at[i]] = stored(values[i], t.columns[at[i]].type);
    }
}

} // namespace tarnok::kpd
