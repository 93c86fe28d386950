#pragma once
// What the writers of the KPD databases share: the file filled as a copy of its template
// beside the target and renamed over it only when every table is written, and the tables
// reached through the copy's writing connection, every value bound.

#include "exchange/kpd_context.h"
#include "platform/odbc/connection.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok::kpd {

// The message for a machine whose source "oaccess" has no driver that writes Access files.
inline constexpr const char* no_writing_driver =
    "KPD-bestanden kunnen op deze computer niet worden geschreven: er is geen "
    "ODBC-stuurprogramma voor Access-bestanden ingesteld.";

// The writers' text forms: whether `s` begins with `head`; `s` without its line breaks.
bool begins(std::string_view s, std::string_view head);
std::string without_breaks(std::string_view s);
// A number field of the current row; 0 when the table has no such field.
double field_number(const xbase::table& t, const char* name);
// The plain text of a document row: its rich field's text, else `tekst`.
std::string plain_text(const xbase::table& t);

// A table that failed while it was written: the message names it.
struct table_failure
{
    std::string table, reason;
};

// The tables of the file being written. Names are found without regard to case and only
// fixed names reach a statement; a failing statement throws `table_failure`.
class kpd_tables
{
public:
    explicit kpd_tables(accessdb::database& db);
    odbc::connection& con() { return con_; }

    // The table's name as the file spells it; empty when the file has none.
    std::string table_name(std::string_view name) const;
    // The same, throwing when the file has none.
    std::string required(std::string_view name) const;

    // `f` with its driver errors named after `table`.
    void run(const std::string& table, const std::function<void()>& f);
    void empty_table(const std::string& name);
    void insert(const std::string& name, const std::vector<std::string>& columns,
                const std::vector<std::vector<odbc::value>>& rows);
    void insert(const std::string& name, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows);
    // Every value of `column`, read through the writing connection (so it sees the
    // writer's own work).
    std::vector<std::string> column_values(const std::string& name, const std::string& column);
    // The rows whose `column` holds exactly `value`.
    void remove_where(const std::string& name, const std::string& column,
                      const std::string& value);

private:
    odbc::connection& con_;
    std::vector<std::string> names_;
};

// A KPD file written: `fill` runs in one transaction on a copy of the data folder's
// `template_name` made beside `target`, which replaces the target only when `fill`
// returned; what `fill` answers is shown as a note. False, after a message under
// `title`, when nothing was written: no writing driver, no template, a failure (the copy
// removed, an earlier target kept).
bool write_from_template(const kpd_context& c, const std::string& template_name,
                         const std::string& target, const char* title,
                         const std::function<std::string(kpd_tables&)>& fill);

} // namespace tarnok::kpd
