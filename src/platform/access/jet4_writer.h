#pragma once
// Jet 4 (Access 2000-2003) files written whole from tables held in memory: user tables of
// text, memo, number, currency, date and yes/no columns, nulls, any number of rows, the
// indexes and primary keys a table declares on its number, date and yes/no columns, and the
// catalogue MSysObjects that readers find the tables by. A file it cannot hold (an index on
// text, whose sort order it does not write, or rows that break a unique index) is refused
// before a byte is written, with a Dutch message that names the table and the column. The
// first page carries a password and creation date where the caller gives them
// (jet4_header.h).

#include "platform/access/jet4_header.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace jet4 {

enum class kind { text, memo, byte, integer, long_integer, currency, real, date_time, yes_no };

struct column
{
    std::string name;
    kind type = kind::text;
    int length = 255; // characters, for text
};

// Values as text (UTF-8; numbers as the C locale writes them; dates as yyyy-mm-dd, with
// " hh:mm:ss" when they carry a time; yes/no as 1/0 or true/false); none is a null, which
// a yes/no column holds as no.
using value = std::optional<std::string>;

struct index_key
{
    std::string column;
    bool ascending = true;
    friend bool operator==(const index_key&, const index_key&) = default;
};

// An index as a table declares it: its key columns (at most ten), and whether its keys are
// unique, it is the primary key (whose keys are never null), rows whose key is wholly null
// stay out of it, or a key may not be null.
struct index
{
    std::string name;
    std::vector<index_key> keys;
    bool unique = false;
    bool primary = false;
    bool ignore_nulls = false;
    bool required = false;
    friend bool operator==(const index&, const index&) = default;
};

struct table
{
    std::string name;
    std::vector<column> columns;
    std::vector<std::vector<value>> rows;
    std::vector<index> indexes{};
};

// What a file cannot hold: the message (Dutch) names the table and, where one is at
// fault, the column.
class refusal : public std::invalid_argument
{
public:
    refusal(std::string table, std::string column, const std::string& message)
        : std::invalid_argument(message), table_(std::move(table)), column_(std::move(column))
    {
    }
    const std::string& table() const { return table_; }
    const std::string& column() const { return column_; }

private:
    std::string table_, column_;
};

// The file's bytes. Throws `refusal` for a table it cannot lay out (a row wider than a
// page, a value its column cannot hold, too many columns or pages, an index it cannot
// write or whose keys the rows break) or a password the header cannot hold.
std::string make(const std::vector<table>& tables, const header& h = {});
// `make` written to `file`; throws std::runtime_error when the file cannot be written.
void write(const std::filesystem::path& file, const std::vector<table>& tables,
           const header& h = {});

} // namespace jet4
