#pragma once
// SQL-style selections over open tables into a temporary table: columns (fields,
// expressions, C++ lambdas, aggregates), where, an inner or left join on a key, group
// by, distinct and order by, built in C++ rather than parsed from SQL text:
//
//     table& r = xbase::select(s, "tari")
//                    .column("nummer").column("prijs * 2", "dubbel")
//                    .where("calcset = 1").order_by("nummer").distinct()
//                    .into_cursor("__tmp__");
//
// What callers rely on:
// - Rows come from the source in physical order (for a join, each left record with its
//   matches in the right table's physical order); deleted records never enter; table
//   filters and orders are ignored, and positions are kept (position_guard).
// - Without columns every field of the source is taken (and of the joined table; a name
//   both have gets the suffix _a for the left one, _b for the right one).
// - Output fields: a plain field keeps its definition; an expression or lambda gets the
//   kind of its values: C as wide as its widest value (a memo past 254 characters), N
//   wide enough for its values (10 to 20) with as many decimals as they need (a sum at
//   least those of the field it adds up), L, D, T. A column that holds a null allows
//   nulls. The table is the older variant unless a field needs
//   the newer one (nulls, I Y T B G).
// - Grouping (group_by, or any aggregate): one row per distinct key, in ascending key
//   order unless order_by is given; count counts rows, sum/min/max pass over nulls; a
//   column that is neither key nor aggregate takes its value from the group's LAST row
//   in file (record-number) order. Aggregates without group_by give exactly one row.
// - distinct keeps the first of equal rows; order_by sorts stably, character values in
//   the machine collation (compare_machine), a null before every value.
// - Left join: an unmatched left record comes once with the right table at eof, so its
//   fields read blank (not null).

#include "platform/xbase/dbf_format.h"
#include "platform/xbase/query_condition.h"
#include "platform/xbase/value.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

class session;
class table;

enum class join_kind { inner, left };

class query
{
public:
    // From the table open under `alias` in `s` (`err_alias_not_found`, 13,
    // when there is none, at run time).
    query(session& s, std::string_view alias);

    // A field or an expression over the source (and joined) fields. `name` defaults to
    // the field's name, else exp_<position>. A given `def` is used as it is (its name is
    // replaced by the column's).
    query& column(std::string_view expression, std::string_view name = {});
    query& column(std::string_view expression, std::string_view name, const field_def& def);
    // A C++ value per row, computed with the tables positioned on the row.
    query& column(std::string_view name, std::function<value()> compute,
                  std::optional<field_def> def = std::nullopt);
    // Aggregates; names default to cnt, sum_<field>, min_<field>, max_<field>.
    query& count(std::string_view name = "cnt");
    query& sum(std::string_view expression, std::string_view name = {});
    query& min(std::string_view expression, std::string_view name = {});
    query& max(std::string_view expression, std::string_view name = {});

    // Conditions a row must meet (several: all of them), with the tables positioned on it.
    query& where(std::string_view expression);
    query& where(std::function<bool()> predicate);
    // Joins the table open under `alias`: rows where left_key (over the source) equals
    // right_key (over the joined table); character keys compare without trailing blanks,
    // a null key matches nothing.
    query& join(std::string_view alias, std::string_view left_key, std::string_view right_key,
                join_kind kind = join_kind::inner);

    // By output column name; `err_field_not_found` (12) at run time for a name that is
    // not a column.
    query& group_by(std::string_view column);
    query& order_by(std::string_view column, bool descending = false);
    query& distinct();
    // Where into_cursor writes; default temp_directory_path()/"tarnok" (made if missing).
    query& temp_folder(std::filesystem::path folder);

    // Writes the result to a new file in the temp folder and opens it, exclusively, under
    // `alias`, selected and at its top. A table already under `alias` is closed first
    // (and its files deleted when it was such a cursor).
    table& into_cursor(std::string_view alias = "__tmp__");
    // Writes the result to `file` (overwritten) without opening it; returns the rows.
    long into_table(const std::filesystem::path& file);

    // What a query is made of; for the implementation.
    enum class column_kind { value, count, sum, min, max };
    struct column_item
    {
        column_kind kind = column_kind::value;
        std::string expression{}; // empty for a lambda or count
        std::function<value()> compute{};
        std::string name{};
        std::optional<field_def> def{};
    };
    struct join_item
    {
        std::string alias, left_key, right_key;
        join_kind kind;
    };
    struct order_item
    {
        std::string column;
        bool descending;
    };

private:
    struct result
    {
        std::vector<field_def> fields;
        std::vector<std::vector<value>> rows;
    };
    result run();
    query& aggregate(column_kind kind, std::string_view expression, std::string_view name);

    session& session_;
    std::string alias_;
    std::vector<column_item> columns_;
    std::vector<std::string> where_texts_;
    std::vector<std::function<bool()>> where_predicates_;
    std::optional<join_item> join_;
    std::vector<std::string> group_by_;
    std::vector<order_item> order_by_;
    bool distinct_ = false;
    std::filesystem::path folder_;
};

// Starts a query on the table open under `alias`.
inline query select(session& s, std::string_view alias)
{
    return query(s, alias);
}

// Closes the cursor under `alias` and deletes its files when into_cursor made it;
// another table under that alias is only closed. Unknown aliases are ignored.
void close_cursor(session& s, std::string_view alias);

} // namespace xbase
