#pragma once
// What the writers of the KPD databases share: the file filled as a copy of its template
// beside the target and renamed over it only when every table is written; the copy is the
// template's tables held in memory and written as a Jet 4 file with its header, or, for a user
// whose source "oaccess" names a driver that writes Access files, the copy reached through it.

#include "exchange/kpd_context.h"
#include "platform/odbc/connection.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok::kpd {

// The message for a source "oaccess" whose driver does not write Access files.
inline constexpr const char* no_writing_driver =
    "KPD-bestanden kunnen niet worden geschreven via het ODBC-stuurprogramma van de "
    "gegevensbron oaccess: dat schrijft geen Access-bestanden.";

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

// The tables of the file being written: a copy of the template held in memory and written
// whole at the end, or reached through a writing driver's connection. Names are found
// without regard to case; a failing operation throws `table_failure`.
class kpd_tables
{
public:
    virtual ~kpd_tables() = default;

    // The table's name as the file spells it; empty when the file has none.
    std::string table_name(std::string_view name) const;
    // The same, throwing when the file has none.
    std::string required(std::string_view name) const;

    // `f` with its failures named after `table`.
    void run(const std::string& table, const std::function<void()>& f);
    virtual void empty_table(const std::string& name) = 0;
    virtual void insert(const std::string& name, const std::vector<std::string>& columns,
                        const std::vector<std::vector<odbc::value>>& rows) = 0;
    void insert(const std::string& name, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows);
    // The values of `columns` in every row, as text (a null empty), seeing the writer's own
    // work.
    virtual std::vector<std::vector<std::string>>
    rows(const std::string& name, const std::vector<std::string>& columns) = 0;
    // Every value of `column`.
    std::vector<std::string> column_values(const std::string& name, const std::string& column);
    // The rows whose `column` holds exactly `value`.
    virtual void remove_where(const std::string& name, const std::string& column,
                              const std::string& value) = 0;
    // `columns` set to `values` in the rows whose `where` holds exactly `equals`, or in
    // every row when `where` is empty.
    virtual void update(const std::string& name, const std::vector<std::string>& columns,
                        const std::vector<odbc::value>& values, const std::string& where = {},
                        const std::string& equals = {}) = 0;

protected:
    explicit kpd_tables(std::vector<std::string> names) : names_(std::move(names)) {}

private:
    std::vector<std::string> names_;
};

// A KPD file written: `fill` runs on a copy of the data folder's `template_name` made
// beside `target` (in memory, or in one transaction through the writing driver), which
// replaces the target only when `fill` returned and the copy is whole; what `fill` answers
// is shown as a note. False, after a message under `title`, when nothing was written: a
// driver that does not write Access files, no template, a failure (the copy removed, an
// earlier target kept).
bool write_from_template(const kpd_context& c, const std::string& template_name,
                         const std::string& target, const char* title,
                         const std::function<std::string(kpd_tables&)>& fill);

} // namespace tarnok::kpd
